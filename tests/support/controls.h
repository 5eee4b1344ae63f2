// SPDX-License-Identifier: MIT
#pragma once

// Finding the windows and their controls by name, and the layout's twips in
// pixels.

#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>

namespace ombrafot::testing {

// Ends the test program: a control or window the tests name is missing.
[[noreturn]] void MissingControl(const QWidget *window, const QString &name);

// The control of that type and name that belongs to the window itself. The
// multi-filter window is a child of the main window and shares names with it
// (LblErrore, CmdEsci, Frame6), so a plain findChild on the main window could
// answer with the other window's control.
template <typename T> T *FindControl(const QWidget *window, const QString &name)
{
    const QList<T *> found = window->findChildren<T *>(name);
    for (T *control : found) {
        if (control->window() == window) {
            return control;
        }
    }
    MissingControl(window, name);
}

// The visible top-level window of that object name ("FrmFiltri"); none when
// no such window is shown.
QWidget *ShownWindow(const QString &name);

// The multi-filter window as the main window's "Se hai più filtri....."
// button opens it, clicked as a user clicks it; none when it did not show.
QWidget *OpenFiltersWindow(QWidget *mainWindow);

// A twip is 1/1440 inch, 1/15 pixel at 96 dpi; a fraction goes to the
// nearest pixel.
int TwipsToPixels(int twips);
QRect Twips(int left, int top, int width, int height);

}  // namespace ombrafot::testing
