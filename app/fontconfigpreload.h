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
//
// The reading begins a few milliseconds after the thread is made, not at
// once. In its first milliseconds the application object loads its platform
// plugin and the plugin's libraries: every mapping the dynamic loader changes
// then must be flushed from the address translations of each processor that
// runs a thread of the process, which a virtual machine makes dear (each
// flush an interrupt to the other processor, each interrupt an exit to the
// host). Read at once, the configuration cost the application object 2 to 4
// ms so; begun after the loading, while the application object waits for
// the display's replies, it costs nothing there. Asked for the configuration
// earlier (Wait()), the thread reads it at once.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace ombrafot {

class FontConfigPreload {
public:
    // What reads the configuration: fontconfig's FcInit().
    using ReadFunction = int (*)();

    // Starts the read-ahead, before the application object is made; without
    // fontconfig, or without a thread to spare, does nothing and Qt reads the
    // configuration when it first needs it.
    FontConfigPreload();
    // The same with another reading and pause before it, for the tests.
    FontConfigPreload(ReadFunction read, std::chrono::milliseconds pause);
    ~FontConfigPreload();
    FontConfigPreload(const FontConfigPreload &) = delete;
    FontConfigPreload &operator=(const FontConfigPreload &) = delete;

    // Returns once the configuration is read, reading it at once if the
    // pause has not run out; call it before the first use of fonts
    // (InstallFonts()).
    void Wait();

    // Whether the configuration is being (or was) read ahead: false where Qt
    // does not use fontconfig, or no thread could be made.
    bool Started() const { return started_; }

    // The pause before the reading begins, as measured for this Qt.
    static std::chrono::milliseconds DefaultPause();

private:
    std::mutex mutex_;
    std::condition_variable wanted_;
    bool isWanted_ = false;
    std::thread loader_;
    bool started_ = false;
};

}  // namespace ombrafot
