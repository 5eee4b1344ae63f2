#include "fontconfigpreload.h"

#include <system_error>

#ifdef OMBRAFOT_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace ombrafot {

FontConfigPreload::FontConfigPreload()
{
#ifdef OMBRAFOT_HAVE_FONTCONFIG
    try {
        // fontconfig makes its configuration once per process, safely from
        // any thread: Qt's own FcInit() later finds it made.
        loader_ = std::thread([] { FcInit(); });
    } catch (const std::system_error &) {
        // No thread: Qt reads the configuration itself, as it always can.
    }
#endif
}

FontConfigPreload::~FontConfigPreload() { Wait(); }

void FontConfigPreload::Wait()
{
    if (loader_.joinable()) {
        loader_.join();
    }
}

}  // namespace ombrafot
