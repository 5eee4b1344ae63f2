#include "fontconfigpreload.h"

#include <system_error>

#ifdef __unix__
#include <dlfcn.h>
#endif

#ifdef __linux__
#include <pthread.h>
#include <sched.h>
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

#ifdef __linux__
// A new thread starts on the processor of the thread that made it, and Linux
// may leave the two sharing it for several milliseconds before moving one:
// time the window's thread would spend waiting. So the loader is sent
// elsewhere from the start, where the process may run elsewhere at all.
void KeepOffThisProcessor(std::thread &thread)
{
    const int here = sched_getcpu();
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (here < 0 || here >= CPU_SETSIZE || sched_getaffinity(0, sizeof allowed, &allowed) != 0 ||
        CPU_COUNT(&allowed) < 2) {
        return;
    }
    CPU_CLR(here, &allowed);
    pthread_setaffinity_np(thread.native_handle(), sizeof allowed, &allowed);
}
#else
void KeepOffThisProcessor(std::thread &) {}
#endif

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
        KeepOffThisProcessor(loader_);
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
