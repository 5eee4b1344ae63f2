// SPDX-License-Identifier: MIT
#include "sessionprobe.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QMetaObject>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <QStyleHints>
#include <QTextStream>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <dlfcn.h>
#include <sys/syscall.h>

#include <cstdlib>

namespace {

// Joins the flags that are set, such as maximized+fullscreen. Other flags, for instance the active
// one, are not named, so a window with only those reads as normal.
QString StatesText(Qt::WindowStates states)
{
    QStringList names;
    if (states & Qt::WindowMinimized) {
        names << QStringLiteral("minimized");
    }
    if (states & Qt::WindowMaximized) {
        names << QStringLiteral("maximized");
    }
    if (states & Qt::WindowFullScreen) {
        names << QStringLiteral("fullscreen");
    }
    return names.isEmpty() ? QStringLiteral("normal") : names.join(QLatin1Char('+'));
}

// Reads one state name, not the joined form StatesText can write. Any other text, normal included,
// gives the empty state: for the set step that means restoring the window.
Qt::WindowStates StatesFromText(const QString &text)
{
    if (text == QStringLiteral("maximized")) {
        return Qt::WindowMaximized;
    }
    if (text == QStringLiteral("fullscreen")) {
        return Qt::WindowFullScreen;
    }
    if (text == QStringLiteral("minimized")) {
        return Qt::WindowMinimized;
    }
    return Qt::WindowNoState;
}

// Visible means that the program has shown the window, exposed that the window system is
// displaying it. Accepts null, so a lookup by Window can be passed straight in.
bool Exposed(const QWidget *window)
{
    return window != nullptr && window->isVisible() && window->windowHandle() != nullptr &&
           window->windowHandle()->isExposed();
}

// Presses a button of the main window from the event queue: the exit box
// runs an event loop of its own, from inside which the probe goes on.
void PressLater(const QWidget *main, const QString &name)
{
    // Without the window, or without the button below, nothing is queued and the calling step
    // simply goes on waiting for what the press should have opened.
    if (main == nullptr) {
        return;
    }
    if (auto *button = main->findChild<QAbstractButton *>(name)) {
        // A direct click would not return to Tick until the box closed, and the steps meant to act
        // on that box could not run.
        QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
    }
}

// How many of Qt's Wayland reader threads there are, and how many of them
// wait (in a futex: a condition or a mutex) rather than poll the socket or
// run. Read from the kernel's view of each thread of this process.
struct Readers {
    int threads = 0;
    int waiting = 0;
};

// Walks the thread folders under /proc/self/task, so it works on Linux only. A thread that ends
// between the listing and the open is skipped.
Readers WaylandReaders()
{
    Readers readers;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        // The kernel keeps at most 15 characters of a thread's name, so this is the cut form. The
        // file ends with a newline, which is why only the start is compared.
        if (!comm.open(QIODevice::ReadOnly) || !comm.readAll().startsWith("WaylandEventThr")) {
            continue;
        }
        ++readers.threads;
        QFile syscall(tasks.filePath(task + QStringLiteral("/syscall")));
        // The first field is the number of the system call the thread is blocked in, or the word
        // running. A running or polling thread therefore counts in threads but not in waiting, and
        // so does one whose file cannot be read.
        if (syscall.open(QIODevice::ReadOnly) &&
            syscall.readAll().split(' ').value(0).trimmed() == QByteArray::number(SYS_futex)) {
            ++readers.waiting;
        }
    }
    return readers;
}

}  // namespace

SessionProbe::SessionProbe(const QString &folder, const QStringList &steps) : folder_(folder), steps_(steps)
{
    bool ok = false;
    // An unset, malformed, zero or negative value leaves the default limit in place. The limit
    // applies to each step, not to the whole run.
    const int seconds = qEnvironmentVariableIntValue("OMBRAFOT_SESSION_TIMEOUT", &ok);
    if (ok && seconds > 0) {
        timeoutMs_ = seconds * 1000;
    }
    // A steady text cursor: pictures taken at different moments agree.
    QGuiApplication::styleHints()->setCursorFlashTime(0);
    // The plugin is created inside the application object's constructor; the
    // timer fires only once the program's event loop (or a box's) runs.
    connect(&timer_, &QTimer::timeout, this, &SessionProbe::Tick);
    // Repeats every 20 ms. Each tick tries the current step once, so waiting is done by returning
    // to the event loop and never by blocking it.
    timer_.start(20);
}

// Finds a shown window by the short name used in the steps: main by a label it contains, filters
// by its object name, box by its type. Hidden windows are passed over, so null means not on screen
// now, and most steps answer it by trying again.
QWidget *SessionProbe::Window(const QString &name) const
{
    // Top-level widgets can be listed only once the application object is a complete QApplication.
    if (qobject_cast<QApplication *>(QCoreApplication::instance()) == nullptr) {
        return nullptr;
    }
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (!window->isVisible()) {
            continue;
        }
        if (name == QStringLiteral("main") && window->findChild<QLabel *>(QStringLiteral("lblRisultato")) != nullptr) {
            return window;
        }
        if (name == QStringLiteral("filters") && window->objectName() == QStringLiteral("FrmFiltri")) {
            return window;
        }
        if (name == QStringLiteral("box") && qobject_cast<QMessageBox *>(window) != nullptr) {
            return window;
        }
    }
    return nullptr;
}

// Called for all three windows on every tick, as windows appear at different times. The mark sits
// on the native window rather than the widget, so a window whose handle is created anew is watched
// again.
void SessionProbe::Watch(QWidget *window)
{
    if (window != nullptr && window->windowHandle() != nullptr &&
        window->windowHandle()->property("ombrafotWatched").isNull()) {
        window->windowHandle()->setProperty("ombrafotWatched", true);
        window->windowHandle()->installEventFilter(this);
    }
}

bool SessionProbe::eventFilter(QObject *watched, QEvent *event)
{
    if (auto *window = qobject_cast<QWindow *>(watched)) {
        if (event->type() == QEvent::WindowStateChange) {
            // Collected rather than replaced, so a state that lasts less than the time between two
            // ticks is still there for the seen step.
            statesSeen_ |= window->windowStates();
        } else if (event->type() == QEvent::UpdateRequest) {
            // Each update request delivered to any watched window counts as one frame; the frames
            // step reads this counter.
            ++frames_;
        }
    }
    // The events are only observed: passing them to the base class lets the window handle them as
    // usual.
    return QObject::eventFilter(watched, event);
}

// Appends one line of three tab-separated columns. The file is opened and closed on each call, so
// the line is written out even when the process ends right afterwards, as it does in Fail.
void SessionProbe::Log(const QString &step, bool ok, const QString &detail)
{
    QFile file(QDir(folder_).filePath(QStringLiteral("probe.log")));
    if (file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        QTextStream out(&file);
        out.setEncoding(QStringConverter::Utf8);
        out << step << '\t' << (ok ? "ok" : "fail") << '\t' << detail << '\n';
    }
}

// The windows as the program sees them when a step times out: which are
// shown, where, at what size, in which state, and which one is active.
QString SessionProbe::Seen() const
{
    QStringList seen;
    for (const QString &name : {QStringLiteral("main"), QStringLiteral("filters"), QStringLiteral("box")}) {
        const QWidget *window = Window(name);
        if (window == nullptr) {
            seen << name + QStringLiteral(" not shown");
            continue;
        }
        // The position is that of the frame, with its decorations, while the size printed below is
        // that of the window's content.
        const QRect frame = window->frameGeometry();
        QStringList states;
        const Qt::WindowStates windowStates = window->windowState();
        if (windowStates & Qt::WindowMinimized) {
            states << QStringLiteral("minimized");
        }
        if (windowStates & Qt::WindowMaximized) {
            states << QStringLiteral("maximized");
        }
        if (windowStates & Qt::WindowFullScreen) {
            states << QStringLiteral("fullscreen");
        }
        if (states.isEmpty()) {
            states << QStringLiteral("normal");
        }
        // Can be null before the native window exists; the text then says not exposed.
        const QWindow *handle = window->windowHandle();
        seen << QStringLiteral("%1 shown %2x%3 at (%4, %5), %6%7%8")
                    .arg(name)
                    .arg(window->width())
                    .arg(window->height())
                    .arg(frame.x())
                    .arg(frame.y())
                    .arg(states.join(QLatin1Char('+')))
                    .arg(window->isActiveWindow() ? QStringLiteral(", active") : QString())
                    .arg(handle != nullptr && handle->isExposed() ? QStringLiteral(", exposed")
                                                                  : QStringLiteral(", not exposed"));
    }
    return seen.join(QStringLiteral("; "));
}

// Does not return, and callers rely on that: they go on to use pointers they have just found to be
// null without a return of their own.
void SessionProbe::Fail(const QString &step, const QString &detail)
{
    Log(step, false, detail);
    // Ends at once, with no destructors or exit handlers, so a program that hangs while closing
    // cannot hold up the failure. Exit code 3 sets it apart from an ordinary end.
    std::_Exit(3);
}

void SessionProbe::Tick()
{
    if (qobject_cast<QApplication *>(QCoreApplication::instance()) == nullptr) {
        return;
    }
    // Done before the step runs, so that the state changes and frames it causes are already being
    // recorded.
    for (const QString &name : {QStringLiteral("main"), QStringLiteral("filters"), QStringLiteral("box")}) {
        Watch(Window(name));
    }
    // With all steps done the probe goes quiet and the program keeps running; ending it takes a
    // step of its own, such as quit.
    if (current_ >= steps_.size()) {
        timer_.stop();
        return;
    }
    const QString step = steps_.at(current_);
    // Started on the first try and invalidated when the step finishes, so each step has the full
    // time limit to itself.
    if (!stepClock_.isValid()) {
        stepClock_.start();
    }
    const bool finished = Run(step.split(QLatin1Char(':')));
    // Set after the first try whatever its outcome. Run reads it to perform one-time actions, such
    // as a button press, once only while it polls for their effect.
    started_ = true;
    if (finished) {
        ++current_;
        started_ = false;
        stepClock_.invalidate();
    } else if (stepClock_.elapsed() > timeoutMs_) {
        Fail(step, QStringLiteral("timed out after %1 s; %2").arg(timeoutMs_ / 1000).arg(Seen()));
    }
}

// Does the step, or the part of it it can do now; true once it is done.
bool SessionProbe::Run(const QStringList &step)
{
    const QString &kind = step.at(0);
    const QString full = step.join(QLatin1Char(':'));
    // True on the first tick of a step only; it guards the actions that must not be repeated while
    // the step waits.
    const bool firstTry = !started_;
    // Success is logged under the step's full text, and the returned true moves Tick on to the
    // next step.
    auto done = [&](const QString &detail) {
        Log(full, true, detail);
        return true;
    };
    // Looked up afresh on each try, since windows come and go. For request the second part is a
    // file name, so this is normally null there and goes unused.
    QWidget *window = step.size() > 1 ? Window(step.at(1)) : nullptr;

    if (kind == QStringLiteral("shown")) {
        QWidget *main = Window(QStringLiteral("main"));
        if (!Exposed(main)) {
            return false;
        }
        return done(QStringLiteral("platform=%1 size=%2x%3")
                        .arg(QGuiApplication::platformName())
                        .arg(main->width())
                        .arg(main->height()));
    }
    // Hands over to whoever runs the session: an empty .request file asks for something, and the
    // step waits until a .done file of the same base name appears.
    if (kind == QStringLiteral("request") && step.size() == 2) {
        const QString base = QDir(folder_).filePath(step.at(1));
        if (firstTry) {
            QFile request(base + QStringLiteral(".request"));
            if (!request.open(QIODevice::WriteOnly)) {
                Fail(full, QStringLiteral("cannot write ") + request.fileName());
            }
        }
        if (!QFile::exists(base + QStringLiteral(".done"))) {
            return false;
        }
        return done(QString());
    }
    if (kind == QStringLiteral("open-filters")) {
        if (firstTry) {
            PressLater(Window(QStringLiteral("main")), QStringLiteral("Command2"));
        }
        if (!Exposed(Window(QStringLiteral("filters")))) {
            return false;
        }
        return done(QString());
    }
    if (kind == QStringLiteral("exit")) {
        if (firstTry) {
            PressLater(Window(QStringLiteral("main")), QStringLiteral("CmdEsci"));
        }
        QWidget *box = Window(QStringLiteral("box"));
        if (!Exposed(box)) {
            return false;
        }
        // The cast holds because Window returns only a message box under this name.
        const QWidget *ok = static_cast<QMessageBox *>(box)->button(QMessageBox::Ok);
        // The button's centre relative to the top-left corner of the box, logged so that a pointer
        // can be aimed at it from outside the program.
        const QPoint okCentre = ok->mapTo(box, ok->rect().center());
        return done(QStringLiteral("ok=%1,%2").arg(okCentre.x()).arg(okCentre.y()));
    }
    // Belongs after an exit step, which waits for the box. Here a missing box is an immediate
    // failure, not something to wait for.
    if (kind == QStringLiteral("cancel")) {
        auto *box = qobject_cast<QMessageBox *>(Window(QStringLiteral("box")));
        if (box == nullptr) {
            Fail(full, QStringLiteral("no box is shown"));
        }
        QMetaObject::invokeMethod(box->button(QMessageBox::Cancel), &QAbstractButton::click, Qt::QueuedConnection);
        return done(QString());
    }
    if (kind == QStringLiteral("quit")) {
        if (QWidget *main = Window(QStringLiteral("main"))) {
            // Logged before closing, so the line is in the file whatever closing the window sets
            // off.
            Log(full, true, QString());
            main->close();
            return true;
        }
        return false;
    }
    // Brings about the state in which all of Qt's Wayland reader threads are blocked. In
    // libwayland a thread that has prepared to read holds back the others until it reads or
    // cancels. The probe prepares on the main thread and does neither, so the readers pile up
    // behind it.
    if (kind == QStringLiteral("stuck-reader")) {
        if (!readPrepared_) {
            auto *native = QGuiApplication::platformNativeInterface();
            // Null on any platform other than Wayland; the step then fails at once below.
            void *display = native != nullptr ? native->nativeResourceForIntegration("wl_display") : nullptr;
            // The client library Qt's Wayland plugin has loaded, privately.
            void *client = dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_NOLOAD);
            using PrepareRead = int (*)(void *);
            // Looked up at run time in the copy that is already loaded, since the display belongs
            // to that copy and the probe does not otherwise call the library.
            auto prepareRead =
                reinterpret_cast<PrepareRead>(client != nullptr ? dlsym(client, "wl_display_prepare_read") : nullptr);
            QWidget *main = Window(QStringLiteral("main"));
            if (display == nullptr || prepareRead == nullptr || main == nullptr) {
                Fail(full, QStringLiteral("no Wayland connection"));
            }
            // Refused while events wait on the main queue; Qt dispatches
            // them, and the next tick tries again.
            if (prepareRead(display) != 0) {
                return false;
            }
            // Remembered across ticks: each successful call registers one more pending read, so it
            // must happen only once while the step waits for the threads.
            readPrepared_ = true;
            // Something for the readers to read: the frame callback.
            main->update();
            main->windowHandle()->requestUpdate();
        }
        const Readers readers = WaylandReaders();
        // At least one reader must exist and every one must be waiting; the first condition keeps
        // an empty list from counting as success.
        if (readers.threads == 0 || readers.waiting != readers.threads) {
            return false;
        }
        return done(QStringLiteral("readers=%1").arg(readers.threads));
    }
    // Waits for the program to end by itself. If it is still running at the time limit, Tick turns
    // this into a failure.
    if (kind == QStringLiteral("wait-end")) {
        return false;
    }

    // The rest act on one window, which must be on screen.
    if (step.size() < 2) {
        Fail(full, QStringLiteral("unknown step"));
    }
    if (kind == QStringLiteral("active")) {
        // The null check matters: with no active window both sides would be null and compare
        // equal.
        if (window == nullptr || QApplication::activeWindow() != window) {
            return false;
        }
        return done(QString());
    }
    if (kind == QStringLiteral("seen") && step.size() == 3) {
        const Qt::WindowStates wanted = StatesFromText(step.at(2));
        // Passes if the state was met at some time since the last set step or holds now. A text
        // that gives the empty state matches nothing, so this step cannot be used to wait for
        // normal.
        if (window == nullptr || !((statesSeen_ | window->windowState()) & wanted)) {
            return false;
        }
        return done(QStringLiteral("now=%1").arg(StatesText(window->windowState())));
    }
    // From here on the steps can use the window unchecked. One that is not shown yet is waited for
    // until the time limit.
    if (window == nullptr) {
        return false;
    }
    if (kind == QStringLiteral("frames")) {
        if (firstTry) {
            // Reset before the first request, so frames drawn during earlier steps do not count.
            frames_ = 0;
            window->update();
            window->windowHandle()->requestUpdate();
        }
        if (frames_ < 3) {
            // A request brings one frame only, so the next has to be asked for on each try until
            // three have been delivered.
            window->windowHandle()->requestUpdate();
            return false;
        }
        return done(QString());
    }
    if (kind == QStringLiteral("settle")) {
        const QSize fixed = window->minimumSize();
        const QSize now = window->windowHandle()->size();
        // Waits until the window manager has finished: no state flag is set, the window is
        // exposed, and both the native window and the widget have the minimum size, which serves
        // as the expected one. The two sizes can differ for a while during a change of state.
        if (window->windowState() != Qt::WindowNoState || !Exposed(window) || now != fixed || window->size() != fixed) {
            return false;
        }
        return done(QStringLiteral("size=%1x%2").arg(now.width()).arg(now.height()));
    }
    if (kind == QStringLiteral("set") && step.size() == 3) {
        // Cleared before the request, so a following seen step counts only what happens from here
        // on. The step is done as soon as it has asked; it does not wait for the window manager to
        // comply.
        statesSeen_ = Qt::WindowNoState;
        // As Qt's own title bar does on Wayland.
        window->windowHandle()->setWindowStates(StatesFromText(step.at(2)));
        return done(QString());
    }
    if ((kind == QStringLiteral("grab") || kind == QStringLiteral("screengrab")) && step.size() == 3) {
        QPixmap picture;
        if (kind == QStringLiteral("grab")) {
            // Has the widget paint itself into a picture, so the result does not depend on what
            // covers the window on screen.
            picture = window->grab();
        } else {
            const QPoint origin = window->mapToGlobal(QPoint(0, 0));
            // Window 0 stands for the whole screen, cut to the window's rectangle. These are the
            // pixels as displayed, with anything that lies over the window.
            picture = window->screen()->grabWindow(0, origin.x(), origin.y(), window->width(), window->height());
        }
        const QString path = QDir(folder_).filePath(step.at(2) + QStringLiteral(".png"));
        if (picture.isNull() || !picture.save(path)) {
            Fail(full, QStringLiteral("cannot write ") + path);
        }
        // The size is in device pixels, so on a screen scaled by 2 it is twice the window's own.
        return done(QStringLiteral("size=%1x%2").arg(picture.width()).arg(picture.height()));
    }
    // Also reached by a known kind with the wrong number of parts, such as set:main without a
    // state.
    Fail(full, QStringLiteral("unknown step"));
    return false;
}
