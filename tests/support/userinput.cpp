// SPDX-License-Identifier: MIT
#include "userinput.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QScrollBar>
#include <QRadioButton>
#include <QTest>

#include "controls.h"
#include "testlocale.h"

namespace ombrafot::testing {

// Drives the controls with simulated clicks and keys and checks what they then hold. SetFilters()
// builds on the others: StepTo() sets the count, then TypeOver() and Click() fill in each filter.
// QFAIL and QCOMPARE return only from the function they stand in, so SetFilters() asks
// currentTestFailed() before it goes on.
void Click(QAbstractButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button->height() / 2));
}

void TypeOver(QLineEdit *box, const QString &text)
{
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    // The first typed character replaces the selection; with nothing to type, Backspace has to
    // delete it.
    if (text.isEmpty()) {
        QTest::keyClick(box, Qt::Key_Backspace);
    } else {
        QTest::keyClicks(box, text);
    }
    QCOMPARE(box->text(), text);
}

void RetypeKeyByKey(QLineEdit *box, const QString &text)
{
    box->setFocus();
    // Backspace deletes to the left, so the cursor must start behind the last character.
    box->end(false);
    // Each Backspace must take a character away: a box that kept its text
    // would hold the test here until CTest's limit.
    while (!box->text().isEmpty()) {
        const QString before = box->text();
        QTest::keyClick(box, Qt::Key_Backspace);
        if (box->text().size() >= before.size()) {
            QFAIL(qPrintable(QStringLiteral("%1 still holds \"%2\" after Backspace (before it: \"%3\")")
                                 .arg(box->objectName(), box->text(), before)));
        }
    }
    QTest::keyClicks(box, text);
    QCOMPARE(box->text(), text);
}

void StepTo(QScrollBar *scrollBar, int value)
{
    const auto said = [scrollBar, value](const QString &what) {
        return QStringLiteral("%1 %2, on the way to %3 (range %4 to %5)")
            .arg(scrollBar->objectName(), what)
            .arg(value)
            .arg(scrollBar->minimum())
            .arg(scrollBar->maximum());
    };
    if (value < scrollBar->minimum() || value > scrollBar->maximum()) {
        QFAIL(qPrintable(said(QStringLiteral("cannot get there from %1").arg(scrollBar->value()))));
    }
    // Every key must move the bar towards the value without passing it, so
    // the loop ends after as many keys as there are steps.
    while (scrollBar->value() != value) {
        const int before = scrollBar->value();
        const bool down = before < value;
        QTest::keyClick(scrollBar, down ? Qt::Key_Down : Qt::Key_Up);
        const int after = scrollBar->value();
        // Passing the value counts as a failure: from 4 towards 5 with a step of 2, Down gives 6,
        // which is above 4 but not at most 5.
        const bool closer = down ? (after > before && after <= value) : (after < before && after >= value);
        if (!closer) {
            QFAIL(qPrintable(
                said(QStringLiteral("went from %1 to %2 on %3").arg(before).arg(after).arg(down ? "Down" : "Up"))));
        }
    }
}

void SetFilters(QWidget *filtersWindow, const QList<FilterSetting> &filters)
{
    StepTo(FindControl<QScrollBar>(filtersWindow, QStringLiteral("ScrNumFiltri")), static_cast<int>(filters.size()));
    if (QTest::currentTestFailed()) {
        return;
    }
    for (int i = 0; i < filters.size(); ++i) {
        TypeOver(FindControl<QLineEdit>(filtersWindow, QStringLiteral("TxtFi_%1").arg(i)), Loc(filters[i].text));
        if (QTest::currentTestFailed()) {
            return;
        }
        // The number is filled in below: filter 0 with nd set clicks OptFND_0, otherwise OptFX_0.
        const QString option = filters[i].nd ? QStringLiteral("OptFND_%1") : QStringLiteral("OptFX_%1");
        Click(FindControl<QRadioButton>(filtersWindow, option.arg(i)));
    }
}

}  // namespace ombrafot::testing
