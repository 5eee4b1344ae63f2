// Start-up: the application object, the main window, the event loop. The
// program ends when the main window closes.

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "accessibility.h"
#include "appfonts.h"
#include "buildsettings.h"
#include "frmeclisse.h"

int main(int argc, char *argv[])
{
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
    ombrafot::InstallFonts();
    QApplication::setFont(ombrafot::DefaultFont());

    ombrafot::FrmEclisse frmEclisse;
    QApplication::setWindowIcon(frmEclisse.windowIcon());
    frmEclisse.show();
    return QApplication::exec();
}
