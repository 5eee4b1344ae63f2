// SPDX-License-Identifier: MIT
// Reading fontconfig's configuration ahead, on a thread of its own, must
// leave the fonts as Qt would have found them itself. Made before the
// application object, as the program makes it.

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QTest>

#include "appfonts.h"
#include "fontconfigpreload.h"

class tst_FontConfigPreload : public QObject {
    Q_OBJECT

private slots:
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
