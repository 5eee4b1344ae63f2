// SPDX-License-Identifier: MIT
#pragma once

// Drives the running program through a list of steps and writes, step by
// step, what its windows show, into probe.log in the session folder: one
// "step<TAB>ok|fail<TAB>detail" line each. Every step but the first waits
// for its window or state, bounded by OMBRAFOT_SESSION_TIMEOUT seconds (20
// unless set); a step that times out is logged as failed and ends the
// program with exit code 3.
//
// A window is main, filters (the multi-filter window) or box (the exit box).
//   shown                 the main window is on screen (exposed)
//   frames:WIN            WIN has repainted and the platform has shown two
//                         more frames of it since
//   request:NAME          writes NAME.request and waits for NAME.done, which
//                         the test writes once it has acted (a screenshot, a
//                         click from outside)
//   grab:WIN:NAME         WIN's client area as the program paints it, NAME.png
//   screengrab:WIN:NAME   WIN's client area as the screen shows it (X11 only)
//   set:WIN:STATE         asks for maximized, fullscreen, minimized or normal
//                         as the title bar's buttons ask for it
//   seen:WIN:STATE        the platform has reported STATE for WIN since the
//                         last set (or WIN is in it)
//   settle:WIN            WIN is back in its normal state, exposed, at its
//                         fixed size
//   open-filters          presses "Se hai più filtri....."; the window is shown
//   exit                  presses "Esci"; the box is shown, and the log says
//                         where its OK button lies in it (the test clicks it
//                         from outside, as the user does)
//   active:WIN            WIN is the active window
//   cancel                presses the box's Cancel button
//   stuck-reader          (Wayland) prepares a read of the connection and
//                         never does it, as Qt's event thread can leave one
//                         behind when the program ends while that thread is
//                         being woken; waits until Qt's reader threads all
//                         wait for it, and logs how many there are
//   quit                  closes the main window (the program ends)
//   wait-end              waits for the test to end the program from outside

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <Qt>

class QWidget;
class QWindow;

class SessionProbe : public QObject {
    Q_OBJECT

public:
    SessionProbe(const QString &folder, const QStringList &steps);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Tick();
    bool Run(const QStringList &step);
    void Log(const QString &step, bool ok, const QString &detail);
    void Fail(const QString &step, const QString &detail);
    QString Seen() const;
    QWidget *Window(const QString &name) const;
    void Watch(QWidget *window);

    QString folder_;
    QStringList steps_;
    int current_ = 0;
    bool started_ = false;
    bool readPrepared_ = false;
    int timeoutMs_ = 20000;
    QElapsedTimer stepClock_;
    QTimer timer_;

    // What the platform has reported since the last step that asked for
    // something: window states, and frames shown.
    Qt::WindowStates statesSeen_;
    int frames_ = 0;
};
