#pragma once

// What a user does to the multi-filter window, as the tests of both windows
// do it: mouse clicks and keys, never calls into the window.

#include <QAbstractButton>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

namespace ombrafot::testing {

// Clicks on the left edge: for an option button that is its circle.
inline void Clicca(QAbstractButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button->height() / 2));
}

// Replaces the box's text by typing: select all, then the new text (or
// Backspace for none).
inline void Scrivi(QLineEdit *box, const QString &text)
{
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty()) {
        QTest::keyClick(box, Qt::Key_Backspace);
    } else {
        QTest::keyClicks(box, text);
    }
    QCOMPARE(box->text(), text);
}

// Moves the scroll bar to n filters with the arrow keys, one step a key.
inline void ScegliNumero(QScrollBar *scr, int n)
{
    while (scr->value() < n) {
        QTest::keyClick(scr, Qt::Key_Down);
    }
    while (scr->value() > n) {
        QTest::keyClick(scr, Qt::Key_Up);
    }
}

}  // namespace ombrafot::testing
