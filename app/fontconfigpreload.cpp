// SPDX-License-Identifier: MIT
#include "fontconfigpreload.h"

#include <system_error>

#ifdef __unix__
#include <dlfcn.h>
#endif

namespace ombrafot {

namespace {

// fontconfig's FcInit(), as Qt's platform code loaded it into the process:
// the very library and configuration Qt will use, or none where Qt finds its
// fonts some other way (Windows, macOS, a Qt built without fontconfig).
using FcInitFunction = int (*)();

FcInitFunction FindFcInit()
{
#ifdef __unix__
    return reinterpret_cast<FcInitFunction>(dlsym(RTLD_DEFAULT, "FcInit"));
#else
    return nullptr;
#endif
}

}  // namespace

FontConfigPreload::FontConfigPreload()
{
    const FcInitFunction fcInit = FindFcInit();
    if (fcInit == nullptr) {
        return;
    }
    try {
        // fontconfig makes its configuration once per process, safely from
        // any thread: Qt's own FcInit() later finds it made.
        loader_ = std::thread([fcInit] { fcInit(); });
        started_ = true;
    } catch (const std::system_error &) {
        // No thread: Qt reads the configuration itself, as it always can.
    }
}

FontConfigPreload::~FontConfigPreload() { Wait(); }

void FontConfigPreload::Wait()
{
    if (loader_.joinable()) {
        loader_.join();
    }
}

}  // namespace ombrafot
