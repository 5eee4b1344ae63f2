// SPDX-License-Identifier: MIT
#pragma once

// Enter (Return, or Enter on the keypad) on a focused command button presses
// it, as Space does. Qt gives a push button that behaviour only inside a
// dialog, where every button is an auto-default one; a window built on a
// plain QWidget has no default button, and there Enter on a focused button
// did nothing at all. Making the main window's buttons auto-default would
// change how the style draws them; this changes nothing on screen, and
// Enter in a text box still presses nothing.

#include <QObject>

class QAbstractButton;

namespace ombrafot {

class EnterPressesButton : public QObject {
    Q_OBJECT

public:
    // Enter on button presses it from now on; the filter is its child.
    static void Install(QAbstractButton *button);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};

}  // namespace ombrafot
