// Renders the multi-filter window as it opens, without a screen, into the PNG
// file named on the command line (the README's docs/screenshot-filters.png):
//   QT_QPA_PLATFORM=offscreen screenshot_filters docs/screenshot-filters.png

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QTextStream>
#include <QWidget>

#include "appfonts.h"
#include "frmfiltri.h"

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 2) {
        QTextStream(stderr) << "usage: screenshot_filters OUTPUT.png\n";
        return 2;
    }
    ombrafot::InstallFonts();
    QApplication::setFont(ombrafot::DefaultFont());
    // The transfer is not used here: a bare label and box stand in for the
    // main window's.
    QWidget principale;
    auto *lblND = new QLabel(&principale);
    auto *txtX = new QLineEdit(&principale);
    auto *frmFiltri = new ombrafot::FrmFiltri(lblND, txtX, &principale);
    frmFiltri->show();
    QApplication::processEvents();
    if (!frmFiltri->grab().save(arguments.at(1))) {
        QTextStream(stderr) << "cannot write " << arguments.at(1) << "\n";
        return 1;
    }
    return 0;
}
