// Linked only into the start-up benchmark's builds, never into the program:
// ends the process right after the first window has been painted, and on the
// way out reports when the application object was created, when that paint
// finished and the peak resident memory of the process. The report is one
// line on standard output, times in microseconds of CLOCK_REALTIME:
//   ombrafot-startup window=<class> application_us=<t> first_paint_us=<t> peak_rss_kb=<n>
//
// It hooks in through Qt's start-up functions, so the program's own main()
// runs unchanged.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

std::string paintedWindow;
long long applicationMicroseconds = -1;
long long firstPaintMicroseconds = -1;

long long RealTimeMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

void Report()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("ombrafot-startup window=%s application_us=%lld first_paint_us=%lld peak_rss_kb=%ld\n",
                paintedWindow.empty() ? "none" : paintedWindow.c_str(), applicationMicroseconds,
                firstPaintMicroseconds, usage.ru_maxrss);
    std::fflush(stdout);
}

class FirstPaintWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!seen && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->isWindow()) {
            seen = true;
            paintedWindow = watched->metaObject()->className();
            // Queued, so that it runs once the whole frame, children
            // included, has been painted and flushed.
            QMetaObject::invokeMethod(this, &FirstPaintWatch::Finish, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void Finish()
    {
        firstPaintMicroseconds = RealTimeMicroseconds();
        QCoreApplication::quit();
    }

    bool seen = false;
};

// Runs inside the application object's constructor.
void InstallFirstPaintWatch()
{
    applicationMicroseconds = RealTimeMicroseconds();
    std::atexit(Report);
    QCoreApplication::instance()->installEventFilter(new FirstPaintWatch(QCoreApplication::instance()));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallFirstPaintWatch)
