// Renders the main window as it opens, without a screen, into the PNG file
// named on the command line (the README's docs/screenshot-main.png):
//   QT_QPA_PLATFORM=offscreen screenshot_main docs/screenshot-main.png

#include <QApplication>
#include <QPixmap>
#include <QTextStream>

#include <cstdio>

#include "appfonts.h"
#include "frmeclisse.h"

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 2) {
        QTextStream(stderr) << "usage: screenshot_main OUTPUT.png\n";
        return 2;
    }
    ombrafot::InstallFonts();
    QApplication::setFont(ombrafot::DefaultFont());
    ombrafot::FrmEclisse frmEclisse;
    frmEclisse.show();
    QApplication::processEvents();
    if (!frmEclisse.grab().save(arguments.at(1))) {
        QTextStream(stderr) << "cannot write " << arguments.at(1) << "\n";
        return 1;
    }
    return 0;
}
