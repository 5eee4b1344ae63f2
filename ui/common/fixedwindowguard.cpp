// SPDX-License-Identifier: MIT
#include "fixedwindowguard.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "platform.h"

namespace ombrafot {

namespace {

constexpr Qt::WindowStates kImposedStates = Qt::WindowMaximized | Qt::WindowFullScreen;

void RepaintAll(QWidget *window)
{
    window->update();
    for (QWidget *child : window->findChildren<QWidget *>()) {
        child->update();
    }
}

}  // namespace

void FixedWindowGuard::Install(QWidget *window)
{
    if (RunsOnWayland()) {
        window->installEventFilter(new FixedWindowGuard(window));
    }
}

void FixedWindowGuard::ShowInFront(QWidget *window)
{
    if (RunsOnWayland() && window->isVisible()) {
        window->hide();
    }
    // A window the user minimized comes back as it was before.
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    ShowAtItsPlace(window);
    window->raise();
    window->activateWindow();
}

FixedWindowGuard::FixedWindowGuard(QWidget *window) : QObject(window), window_(window) {}

void FixedWindowGuard::LiftLimit()
{
    const QSize unlimited(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    QWindow *surface = window_->windowHandle();
    if (surface != nullptr && surface->maximumSize() != unlimited) {
        surface->setMaximumSize(unlimited);
    }
}

bool FixedWindowGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != window_) {
        return QObject::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::LayoutRequest:
        // The widget itself stays fixed; only its surface may take the size
        // a compositor imposes (while maximized or fullscreen). The widget
        // hands its limits to the surface again whenever they are set (a
        // message box sets them as it is shown and on each new layout), so
        // they are lifted again once it has done so.
        LiftLimit();
        QTimer::singleShot(0, this, &FixedWindowGuard::LiftLimit);
        break;
    case QEvent::WindowStateChange:
        if (window_->windowState() & kImposedStates) {
            // Asked from the event loop, once the compositor's state has been
            // taken in full.
            QTimer::singleShot(0, window_,
                               [window = window_] { window->setWindowState(window->windowState() & ~kImposedStates); });
        }
        QTimer::singleShot(0, window_, [window = window_] { RepaintAll(window); });
        break;
    case QEvent::Resize:
        if (!(window_->windowState() & kImposedStates) && window_->minimumSize() == window_->maximumSize() &&
            window_->size() != window_->minimumSize()) {
            // A compositor's resize: the window keeps its size.
            QTimer::singleShot(0, window_, [window = window_] {
                if (!(window->windowState() & kImposedStates)) {
                    window->resize(window->minimumSize());
                    RepaintAll(window);
                }
            });
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace ombrafot
