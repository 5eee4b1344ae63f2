// SPDX-License-Identifier: MIT
// Start-up: the application object, the main window, the event loop. The
// program ends when the main window closes.

#include <QApplication>
#include <QByteArray>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

#include "accessibility.h"
#include "appfonts.h"
#include "buildsettings.h"
#include "fontconfigpreload.h"
#include "frmeclisse.h"
#include "platform.h"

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

// Qt 6.4's Wayland client (qtwayland) can hang for ever in its teardown of
// the display connection. QWaylandDisplay reads the connection on two
// EventThreads of its own (the default queue's and the frame callbacks').
// When the program ends just as one of them has been woken to read, it quits
// with its read prepared (wl_display_prepare_read) and neither read nor
// cancelled; the other then waits in wl_display_read_events() for that read
// without end, inside the application object's destructor. The window is
// gone by then, and the process would be left behind, invisible. Once the
// windows have been destroyed nothing of the program's own remains to be
// done, so there the process ends without tearing the connection down; the
// compositor frees what was the program's when the socket closes.
// Fenced to the Qt version it was seen in and measured with (6.4.2, Debian
// 12, where a bare Qt window hung so in a few ends in a hundred under load);
// a newer Qt, whose Wayland client was not measured here, tears down as
// usual. The session test session_weston_teardown holds this end.
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
constexpr bool kWaylandTeardownCanHang = true;
#else
constexpr bool kWaylandTeardownCanHang = false;
#endif

bool EndsWithoutTeardown() { return kWaylandTeardownCanHang && ombrafot::RunsOnWayland(); }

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
        // In a web page the program's end is the page's to show.
        QObject::connect(&app, &QGuiApplication::lastWindowClosed, &app, &ombrafot::TellPageProgramEnded);
        ombrafot::ShowAtItsPlace(&frmEclisse);
        code = QApplication::exec();
    }
    if (EndsWithoutTeardown()) {
        EndNow(code);
    }
    return code;
}
