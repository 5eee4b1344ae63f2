// SPDX-License-Identifier: MIT
#pragma once

// Which windowing platform the program runs on, where the windows behave
// otherwise: a Wayland compositor sizes, raises and restores windows by its
// own rules, where X11 and Windows let the program ask; a web page shows
// windows full screen unless asked otherwise, and has no process to end.

class QWidget;

namespace ombrafot {

// True once the application object runs on Qt's Wayland platform (its
// plugins are named wayland, wayland-egl, ...).
bool RunsOnWayland();

// Shows a top-level window at its own place and size, framed by its title
// bar, as a desktop shows it.
void ShowAtItsPlace(QWidget *window);

// Tells the page the program runs in that the program has ended: the page
// then says so and how to start it again. Nothing outside a web page.
void TellPageProgramEnded();

}  // namespace ombrafot
