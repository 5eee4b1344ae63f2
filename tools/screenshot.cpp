// SPDX-License-Identifier: MIT
// Renders a window as it opens, without a screen, into a PNG file: the
// README's docs/screenshot-main.png and docs/screenshot-filters.png.
//   screenshot main docs/screenshot-main.png
//   screenshot filters docs/screenshot-filters.png
// The multi-filter window is opened as the user opens it, from the main
// window's button.

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTextStream>

#include "appfonts.h"
#include "frmeclisse.h"

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    const QStringList windows = {QStringLiteral("main"), QStringLiteral("filters")};
    if (arguments.size() != 3 || !windows.contains(arguments.at(1))) {
        QTextStream(stderr) << "usage: screenshot main|filters OUTPUT.png\n";
        return 2;
    }
    ombrafot::InstallFonts();
    QApplication::setFont(ombrafot::DefaultFont());
    ombrafot::FrmEclisse frmEclisse;
    frmEclisse.show();
    QWidget *window = &frmEclisse;
    if (arguments.at(1) == QStringLiteral("filters")) {
        frmEclisse.findChild<QPushButton *>(QStringLiteral("Command2"))->click();
        window = frmEclisse.findChild<QDialog *>(QStringLiteral("FrmFiltri"));
    }
    QApplication::processEvents();
    if (window == nullptr || !window->grab().save(arguments.at(2))) {
        QTextStream(stderr) << "cannot write " << arguments.at(2) << "\n";
        return 1;
    }
    return 0;
}
