// SPDX-License-Identifier: MIT
#pragma once

// Where Qt finds its fonts through fontconfig (Linux and the other Unix
// desktops), fontconfig first reads its configuration and its font caches:
// some ten milliseconds, in which the program can show nothing. The
// application object spends about as long connecting to the display and
// loading its platform, and needs no fonts for it; so the configuration is
// read on a thread of its own meanwhile, and the first use of fonts waits for
// it. What fontconfig ends up with is what Qt would have loaded itself: this
// only moves the work.

#include <thread>

namespace ombrafot {

class FontConfigPreload {
public:
    // Starts reading the configuration, before the application object is
    // made; without fontconfig, or without a thread to spare, does nothing and
    // Qt reads it when it first needs it.
    FontConfigPreload();
    ~FontConfigPreload();
    FontConfigPreload(const FontConfigPreload &) = delete;
    FontConfigPreload &operator=(const FontConfigPreload &) = delete;

    // Returns once the configuration is read; call it before the first use of
    // fonts (InstallFonts()).
    void Wait();

    // Whether the configuration is being (or was) read ahead: false where Qt
    // does not use fontconfig, or no thread could be made.
    bool Started() const { return started_; }

private:
    std::thread loader_;
    bool started_ = false;
};

}  // namespace ombrafot
