// SPDX-License-Identifier: MIT
#include "platform.h"

#include <QGuiApplication>
#include <QLatin1String>
#include <QWidget>

#ifdef Q_OS_WASM
#include <emscripten.h>
#endif

namespace ombrafot {

// Compares only the platform name's prefix, so "wayland-egl" matches and "xcb" does not.
bool RunsOnWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

void ShowAtItsPlace(QWidget *window)
{
#ifdef Q_OS_WASM
    // Qt for WebAssembly shows every top-level window that is not a dialog
    // full screen, covering the page and the other window. Shown normally
    // it floats on the page with a title bar Qt draws, where it was placed.
    window->showNormal();
#else
    window->show();
#endif
}

void TellPageProgramEnded()
{
#ifdef Q_OS_WASM
    // The page listens for this event (web/index.html). Qt's event loop on a
    // page never returns from exec(), so nothing after it in main() runs.
    emscripten_run_script("window.dispatchEvent(new Event('ombrafot-ended'))");
#endif
}

}  // namespace ombrafot
