// SPDX-License-Identifier: MIT
// The floor of the start-up benchmark: the least a Qt Widgets program can
// show, one window the size of the main window holding one label.

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare Qt window"));
    window.setFixedSize(539, 459);
    QLabel label(QStringLiteral("1/388 di secondo"), &window);
    label.setGeometry(24, 24, 160, 20);
    window.show();
    return app.exec();
}
