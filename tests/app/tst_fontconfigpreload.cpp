// SPDX-License-Identifier: MIT
// Reading fontconfig's configuration ahead, on a thread of its own, must
// leave the fonts as Qt would have found them itself. Made before the
// application object, as the program makes it. The reading waits a moment
// before it begins, and must begin at once when asked for; it must also
// begin unasked, or it would read nothing ahead.

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QTest>

#include <atomic>
#include <chrono>
#include <thread>

#include "appfonts.h"
#include "fontconfigpreload.h"

namespace {

// A reading that only counts its calls.
std::atomic<int> readings{0};
int CountReading()
{
    ++readings;
    return 1;
}

}  // namespace

class tst_FontConfigPreload : public QObject {
    Q_OBJECT

private slots:
    void init() { readings = 0; }

    // Left alone, the thread reads once its pause is over, without Wait().
    void readsAheadUnasked()
    {
        ombrafot::FontConfigPreload preload(CountReading, std::chrono::milliseconds(1));
        QVERIFY(preload.Started());
        QTRY_COMPARE(readings.load(), 1);
        preload.Wait();
        QCOMPARE(readings.load(), 1);
    }

    // Asked for the configuration within the pause, the thread reads it at
    // once: Wait() returns long before an hour.
    void waitReadsAtOnceWithinThePause()
    {
        auto *preload = new ombrafot::FontConfigPreload(CountReading, std::chrono::hours(1));
        std::atomic<bool> returned{false};
        std::thread waiter([preload, &returned] {
            preload->Wait();
            returned = true;
        });
        if (!QTest::qWaitFor([&returned] { return returned.load(); }, 20000)) {
            // The waiter is stuck in the pause; end here rather than in it.
            qFatal("Wait() waited out the pause instead of reading at once");
        }
        waiter.join();
        QCOMPARE(readings.load(), 1);
        delete preload;
        QCOMPARE(readings.load(), 1);
    }

    // Without fontconfig in the process there is nothing to read ahead.
    void nothingToReadStartsNothing()
    {
        ombrafot::FontConfigPreload preload(nullptr, std::chrono::milliseconds(0));
        QVERIFY(!preload.Started());
        preload.Wait();
    }

    // Qt's fonts come from fontconfig here, so the loader must have found it
    // in the process and started; waiting twice, or again on the way out, is
    // harmless.
    void startsAndWaitsOnceWhateverTheCalls()
    {
        ombrafot::FontConfigPreload preload;
        QVERIFY(preload.Started());
        preload.Wait();
        preload.Wait();
    }

    // The configuration read ahead is the system's: the windows' fonts
    // resolve as they do without it.
    void fontsResolveFromTheSystemConfiguration()
    {
        QVERIFY(QFontDatabase::families().contains(QStringLiteral("Liberation Sans")));
        ombrafot::InstallFonts();
        QCOMPARE(QFontInfo(ombrafot::BoldFont()).family(), QStringLiteral("Liberation Sans"));
    }
};

int main(int argc, char *argv[])
{
    ombrafot::FontConfigPreload fontConfiguration;
    if (!fontConfiguration.Started()) {
        qFatal("the font configuration was not read ahead");
    }
    QGuiApplication app(argc, argv);
    fontConfiguration.Wait();
    tst_FontConfigPreload test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_fontconfigpreload.moc"
