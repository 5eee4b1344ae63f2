// Reading fontconfig's configuration ahead, on a thread of its own, must leave
// the program's own thread free to run where it ran, and the fonts as Qt
// would have found them itself. Made before the application object, as the
// program makes it.

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QTest>

#include <sched.h>

#include "appfonts.h"
#include "fontconfigpreload.h"

namespace {

cpu_set_t Allowed()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) {
        qFatal("sched_getaffinity failed");
    }
    return allowed;
}

cpu_set_t allowedBefore;

}  // namespace

class TestFontConfigPreload : public QObject {
    Q_OBJECT

private slots:
    // The loader is kept off the processor the program's thread is on; the
    // program's thread itself may still run on every processor it could.
    void leavesTheCallingThreadFreeToRunAnywhere()
    {
        cpu_set_t after = Allowed();
        QVERIFY(CPU_EQUAL(&after, &allowedBefore));
        QVERIFY(CPU_COUNT(&after) >= 1);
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
        cpu_set_t after = Allowed();
        QVERIFY(CPU_EQUAL(&after, &allowedBefore));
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
    allowedBefore = Allowed();
    ombrafot::FontConfigPreload fontConfiguration;
    if (!fontConfiguration.Started()) {
        qFatal("the font configuration was not read ahead");
    }
    QGuiApplication app(argc, argv);
    fontConfiguration.Wait();
    TestFontConfigPreload test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_fontconfigpreload.moc"
