// SPDX-License-Identifier: MIT
#include "fontconfigpreload.h"

#include <QLibraryInfo>
#include <QVersionNumber>

#include <system_error>

// Emscripten defines __unix__ too, but a page has no fontconfig to find, and
// a dlsym() there aborts the program unless it was linked for dynamic
// loading.
#if defined(__unix__) && !defined(__EMSCRIPTEN__)
#define OMBRAFOT_FIND_FONTCONFIG 1
#include <dlfcn.h>
#endif

namespace ombrafot {

namespace {

// fontconfig's FcInit(), as Qt's platform code loaded it into the process:
// the very library and configuration Qt will use, or none where Qt finds its
// fonts some other way (Windows, macOS, a Qt built without fontconfig).
FontConfigPreload::ReadFunction FindFcInit()
{
#ifdef OMBRAFOT_FIND_FONTCONFIG
    return reinterpret_cast<FontConfigPreload::ReadFunction>(dlsym(RTLD_DEFAULT, "FcInit"));
#else
    return nullptr;
#endif
}

}  // namespace

std::chrono::milliseconds FontConfigPreload::DefaultPause()
{
    // Measured with Qt 6.4 (Debian 12), whose application object loads its
    // platform plugin within its first 2 ms and then waits for the display:
    // a pause of 1.5 to 5 ms gave the same start, 3 ms faster than none. On
    // another Qt, whose start-up was not measured here, the reading begins at
    // once as it always did.
    const QVersionNumber running = QLibraryInfo::version();
    const bool measured = running.majorVersion() == 6 && running.minorVersion() == 4;
    return measured ? std::chrono::milliseconds(3) : std::chrono::milliseconds(0);
}

FontConfigPreload::FontConfigPreload() : FontConfigPreload(FindFcInit(), DefaultPause()) {}

FontConfigPreload::FontConfigPreload(ReadFunction read, std::chrono::milliseconds pause)
{
    if (read == nullptr) {
        return;
    }
    try {
        // fontconfig makes its configuration once per process, safely from
        // any thread: Qt's own FcInit() later finds it made.
        loader_ = std::thread([this, read, pause] {
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wanted_.wait_for(lock, pause, [this] { return isWanted_; });
            }
            read();
        });
        started_ = true;
    } catch (const std::system_error &) {
        // No thread: Qt reads the configuration itself, as it always can.
    }
}

FontConfigPreload::~FontConfigPreload() { Wait(); }

void FontConfigPreload::Wait()
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        isWanted_ = true;
    }
    wanted_.notify_one();
    if (loader_.joinable()) {
        loader_.join();
    }
}

}  // namespace ombrafot
