// SPDX-License-Identifier: MIT
#include "controls.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

namespace ombrafot::testing {

// Looks windows up by object name among the visible top-level widgets and opens the filters window
// by a simulated click, which is handled before the lookup. A missing control aborts through
// qFatal.
void MissingControl(const QWidget *window, const QString &name)
{
    qFatal("no control named %s in %s", qPrintable(name), qPrintable(window->objectName()));
}

QWidget *ShownWindow(const QString &name)
{
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window->objectName() == name && window->isVisible()) {
            return window;
        }
    }
    return nullptr;
}

QWidget *OpenFiltersWindow(QWidget *mainWindow)
{
    QTest::mouseClick(FindControl<QAbstractButton>(mainWindow, QStringLiteral("Command2")), Qt::LeftButton);
    return ShownWindow(QStringLiteral("FrmFiltri"));
}

int TwipsToPixels(int twips) { return qRound(twips / 15.0); }

QRect Twips(int left, int top, int width, int height)
{
    // Each value is rounded by itself: left 22 and width 22 both give 1, although 44 twips give 3.
    return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

}  // namespace ombrafot::testing
