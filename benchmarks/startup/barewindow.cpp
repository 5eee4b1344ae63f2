// SPDX-License-Identifier: MIT
// The floor of the start-up benchmark: the least a Qt Widgets program can
// show, one window the size of the main window holding one label.

#include <QApplication>
#include <QLabel>
#include <QRect>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare Qt window"));
    window.setFixedSize(539, 459);
    QLabel label(QStringLiteral("1/388 di secondo"), &window);
    label.setGeometry(24, 24, 160, 20);
#ifdef Q_OS_WASM
    // As the program shows its main window on a page (ShowAtItsPlace, at the
    // main window's place): Qt for WebAssembly would otherwise show it full
    // screen.
    window.setGeometry(QRect(QPoint(70, 52), window.size()));
    window.showNormal();
#else
    window.show();
#endif
    return app.exec();
}
