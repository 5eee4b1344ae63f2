#pragma once

// Screen readers find a program's windows by their role: a frame for a main
// window, a dialog for a dialog. Qt reports a window built on a plain QWidget
// (the main window) as a mere client area, which AT-SPI shows as a "filler"
// inside the application, so that Orca announces no window when it comes to
// the front.

namespace ombrafot {

// Makes every window built directly on QWidget report itself as a window;
// call once, after the application object exists.
void InstallAccessibility();

}  // namespace ombrafot
