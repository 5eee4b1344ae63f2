// SPDX-License-Identifier: MIT
#pragma once

// Keeps a fixed-size window whole under a Wayland compositor.
//
// Under X11 the window manager honours a window that cannot be resized or
// maximized. A Wayland compositor may maximize or fullscreen any window
// (weston's shortcuts, Qt's own title bar, which always shows a maximize
// button), and the client must then take the size it is given: a window held
// at its fixed size breaks the protocol and the connection is cut, which
// ends the program. So on Wayland the window lets the compositor size it,
// asks at once to be back in its normal state, and keeps its fixed size
// otherwise. Each change of state repaints every control: after a change of
// size Qt leaves auto-filled frames unpainted until they change.
// On every other platform Install does nothing.

#include <QObject>

class QWidget;

namespace ombrafot {

class FixedWindowGuard : public QObject {
    Q_OBJECT

public:
    // The guard lives as long as the window.
    static void Install(QWidget *window);

    // Shows the window in front, from wherever it is: behind another one or
    // minimized. A Wayland client can neither raise its window nor bring it
    // back from minimized (the protocol has no request for either, and the
    // client is never told it was minimized), so there a window already
    // shown is shown afresh, which the compositor puts in front.
    static void ShowInFront(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit FixedWindowGuard(QWidget *window);

    void LiftLimit();

    QWidget *window_;
};

}  // namespace ombrafot
