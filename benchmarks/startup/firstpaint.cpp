// SPDX-License-Identifier: MIT
// Linked only into the start-up benchmark's builds, never into the program:
// ends the process right after the first window has been painted, and just
// before reports the milestones of its start-up and its peak resident
// memory. The report is one line on standard output, times in microseconds of
// CLOCK_REALTIME:
//   ombrafot-startup window=<class> application_us=<t> widgets_us=<t>
//       shown_us=<t> paint_us=<t> first_paint_us=<t> peak_rss_kb=<n>
// application: the application object runs its start-up functions (the
//              libraries and the platform plugin are loaded);
// widgets:     the first widget gets a child (the window is being built);
// shown:       a window receives its show event (it is built);
// paint:       a window receives its first paint event;
// first_paint: that frame, children included, has been painted and flushed.
//
// It hooks in through Qt's start-up functions and an event filter on the
// application, so the program's own main() runs unchanged.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

#ifdef _WIN32
#include <windows.h>
#include <psapi.h>
#else
#include <sys/resource.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

struct Milestones {
    long long application = -1;
    long long widgets = -1;
    long long shown = -1;
    long long paint = -1;
    long long firstPaint = -1;
};

std::string paintedWindow;
Milestones milestones;

long long RealTimeMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

long PeakResidentKilobytes()
{
#ifdef _WIN32
    // The Windows build, measured under Wine: the peak working set.
    PROCESS_MEMORY_COUNTERS counters{};
    if (!K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) {
        return -1;
    }
    return static_cast<long>(counters.PeakWorkingSetSize / 1024);
#else
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
#endif
}

void Report()
{
    std::printf("ombrafot-startup window=%s application_us=%lld widgets_us=%lld shown_us=%lld paint_us=%lld "
                "first_paint_us=%lld peak_rss_kb=%ld\n",
                paintedWindow.empty() ? "none" : paintedWindow.c_str(), milestones.application, milestones.widgets,
                milestones.shown, milestones.paint, milestones.firstPaint, PeakResidentKilobytes());
    std::fflush(stdout);
}

bool IsWindow(const QObject *object)
{
    return object->isWidgetType() && static_cast<const QWidget *>(object)->isWindow();
}

class FirstPaintWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (milestones.widgets < 0 && type == QEvent::ChildAdded && watched->isWidgetType()) {
            milestones.widgets = RealTimeMicroseconds();
        } else if (milestones.shown < 0 && type == QEvent::Show && IsWindow(watched)) {
            milestones.shown = RealTimeMicroseconds();
        } else if (milestones.paint < 0 && type == QEvent::Paint && IsWindow(watched)) {
            milestones.paint = RealTimeMicroseconds();
            paintedWindow = watched->metaObject()->className();
            // Queued, so that it runs once the whole frame, children
            // included, has been painted and flushed.
            QMetaObject::invokeMethod(this, &FirstPaintWatch::Finish, Qt::QueuedConnection);
        }
        return false;
    }

private:
    // Ends the process here rather than through the program's own way out:
    // what is measured ends with this frame, and Qt's teardown on Wayland can
    // hang (the program's main() steps around it, a bare window cannot).
    void Finish()
    {
        milestones.firstPaint = RealTimeMicroseconds();
        Report();
        std::_Exit(0);
    }
};

// Runs inside the application object's constructor.
void InstallFirstPaintWatch()
{
    milestones.application = RealTimeMicroseconds();
    QCoreApplication::instance()->installEventFilter(new FirstPaintWatch(QCoreApplication::instance()));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallFirstPaintWatch)
