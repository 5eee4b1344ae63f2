// Start-up: the application object, the main window, the event loop. The
// program ends when the main window closes.

#include <QApplication>
#include <QByteArray>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>

#include "accessibility.h"
#include "appfonts.h"
#include "buildsettings.h"
#include "fontconfigpreload.h"
#include "frmeclisse.h"

namespace {

// Where both X11 and Wayland are there (XWayland on a Wayland desktop), the
// program takes X11: there its windows open where they belong, in the
// desktop's own frame, without a maximize button. A platform the user asks
// for (QT_QPA_PLATFORM, -platform) is taken as asked; so is Wayland alone.
// Only on the Unix desktops: elsewhere (Windows under Wine, macOS with an X
// server) DISPLAY may be set too, and the native platform is the one.
void PreferX11([[maybe_unused]] int argc, [[maybe_unused]] char *argv[])
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || qEnvironmentVariableIsEmpty("DISPLAY")) {
        return;
    }
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument == "-platform" || argument == "--platform" || argument.startsWith("-platform=")) {
            return;
        }
    }
    // Wayland next, should this Qt have no X11 plugin.
    qputenv("QT_QPA_PLATFORM", "xcb;wayland");
#endif
}

// On Wayland, Qt's teardown of the display connection can wait forever: when
// the program ends while Qt's event thread is being woken to read, that
// thread quits with a read of the connection still prepared, and the thread
// reading the frame callbacks then waits for it without end. The window is
// gone by then, and the process would be left behind, invisible. Once the
// windows have been destroyed nothing of the program's own remains to be
// done, so there the process ends without tearing the connection down; the
// compositor frees what was the program's when the socket closes.
bool EndsWithoutTeardown() { return QGuiApplication::platformName().startsWith(QStringLiteral("wayland")); }

[[noreturn]] void EndNow(int code)
{
    std::fflush(nullptr);
    std::_Exit(code);
}

}  // namespace

int main(int argc, char *argv[])
{
    PreferX11(argc, argv);
    ombrafot::KeepAccessibilityOn();
    ombrafot::FontConfigPreload fontConfiguration;
    QApplication app(argc, argv);
    // Desktops match the running program to its menu entry, and so to its
    // name and icon, by this id (the Wayland app id).
    QGuiApplication::setDesktopFileName(QString::fromUtf8(ombrafot::build::kAppId));

    // The interface is Italian whatever the system's language, the toolkit's
    // own texts (a text box's context menu) included.
    QTranslator toolkitTexts;
    if (toolkitTexts.load(QLocale(QLocale::Italian, QLocale::Italy), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&toolkitTexts);
    }

    ombrafot::InstallAccessibility();
    fontConfiguration.Wait();
    ombrafot::InstallFonts();
    QApplication::setFont(ombrafot::DefaultFont());

    int code = 0;
    {
        ombrafot::FrmEclisse frmEclisse;
        QApplication::setWindowIcon(frmEclisse.windowIcon());
        frmEclisse.show();
        code = QApplication::exec();
    }
    if (EndsWithoutTeardown()) {
        EndNow(code);
    }
    return code;
}
