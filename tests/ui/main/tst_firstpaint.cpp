// SPDX-License-Identifier: MIT
// What the main window's first paint spares the start-up: it loads no
// image-format plugin and starts none of the raster engine's painting
// threads. Each holds only in a process that has done neither yet, so this
// test has a process of its own, and each check first proves on this machine
// that it would see the fault: the plugins an image reader loads when it
// guesses a format, the threads Fusion's own frame drawing starts.

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QLibrary>
#include <QPainter>
#include <QStringList>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QThread>

#include <memory>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include "appfonts.h"
#include "frmeclisse.h"
#include "groupboxframestyle.h"

namespace {

// The image-format plugins installed where Qt looks for its plugins.
QStringList ImagePluginFiles()
{
    QStringList files;
    for (const QString &folder : QCoreApplication::libraryPaths()) {
        const QDir plugins(folder + QStringLiteral("/imageformats"));
        for (const QString &file : plugins.entryList(QDir::Files)) {
            if (QLibrary::isLibrary(file)) {
                files += plugins.absoluteFilePath(file);
            }
        }
    }
    return files;
}

// Those of them the process has loaded.
QStringList LoadedImagePlugins()
{
    QStringList loaded;
    for (const QString &file : ImagePluginFiles()) {
#ifdef Q_OS_WIN
        const bool isLoaded =
            GetModuleHandleW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(file).utf16())) != nullptr;
#else
        void *handle = dlopen(QFile::encodeName(file).constData(), RTLD_LAZY | RTLD_NOLOAD);
        const bool isLoaded = handle != nullptr;
        if (handle != nullptr) {
            dlclose(handle);
        }
#endif
        if (isLoaded) {
            loaded += QFileInfo(file).fileName();
        }
    }
    return loaded;
}

#ifdef Q_OS_LINUX
int ThreadsOfThisProcess()
{
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// A group box as tall as the main window, painted into an image.
void PaintTallGroupBox(QStyle *style)
{
    QGroupBox box(QStringLiteral("Fattore filtro"));
    box.resize(241, 459);
    box.setStyle(style);
    QImage image(box.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    box.render(&image);
}
#endif

}  // namespace

class tst_FirstPaint : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void opensNoImagePlugin();
    void startsNoPaintingThread();
};

void tst_FirstPaint::initTestCase()
{
    ombrafot::InstallFonts();
    QApplication::setFont(ombrafot::DefaultFont());
}

// The window, built, shown and painted, has read its pictures (its icon,
// Fusion's frame picture) without a guessing image reader.
void tst_FirstPaint::opensNoImagePlugin()
{
    if (ImagePluginFiles().isEmpty()) {
        QSKIP("No image-format plugin is installed for this Qt: there is none to load.");
    }
    {
        ombrafot::FrmEclisse window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage painted = window.grab().toImage();
        QCOMPARE(painted.size(), QSize(539, 459));
        QCOMPARE(window.windowIcon().availableSizes().size(), 2);
        QCOMPARE(LoadedImagePlugins().join(QStringLiteral(", ")), QString());
    }
    // A reader left to guess loads them: what the check above would see.
    const QImage guessed(QStringLiteral(":/ombrafot/main/winombrafot-16.png"));
    QVERIFY(!guessed.isNull());
    QVERIFY2(!LoadedImagePlugins().isEmpty(), "a guessing image reader loaded no plugin: the check sees nothing");
}

// The group boxes' frames, however tall, are drawn on the painting thread.
void tst_FirstPaint::startsNoPaintingThread()
{
#ifndef Q_OS_LINUX
    QSKIP("The process's threads are counted in /proc, which only Linux has.");
#else
    if (QApplication::style()->name().compare(QStringLiteral("fusion"), Qt::CaseInsensitive) != 0 ||
        !ombrafot::GroupBoxFrameStyleFitsThisQt()) {
        QSKIP("The frames are drawn by Fusion's own code here, with this Qt or style.");
    }
    // Warm: the first rendering of anything sets up what every later one
    // shares (fonts, the glyph cache); the frame itself is left out.
    {
        QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        painter.drawText(image.rect(), QStringLiteral("Fattore filtro"));
    }
    const int before = ThreadsOfThisProcess();
    ombrafot::GroupBoxFrameStyle ours;
    PaintTallGroupBox(&ours);
    QCOMPARE(ThreadsOfThisProcess(), before);

    // Fusion's own drawing of the same box starts the pool: what the check
    // above would see.
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("fusion")));
    PaintTallGroupBox(fusion.get());
    if (QThread::idealThreadCount() < 2) {
        QSKIP("One processor: the raster engine paints on its own thread alone anyway.");
    }
    QVERIFY2(ThreadsOfThisProcess() > before, "Fusion's frame started no thread: the check sees nothing");
#endif
}

QTEST_MAIN(tst_FirstPaint)
#include "tst_firstpaint.moc"
