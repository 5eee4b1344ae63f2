// SPDX-License-Identifier: MIT
#pragma once

// Which windowing platform the program runs on, where the windows behave
// otherwise: a Wayland compositor sizes, raises and restores windows by its
// own rules, where X11 and Windows let the program ask.

namespace ombrafot {

// True once the application object runs on Qt's Wayland platform (its
// plugins are named wayland, wayland-egl, ...).
bool RunsOnWayland();

}  // namespace ombrafot
