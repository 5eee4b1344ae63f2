#include "userinput.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QScrollBar>
#include <QRadioButton>
#include <QTest>

#include "controls.h"
#include "testlocale.h"

namespace ombrafot::testing {

void Click(QAbstractButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button->height() / 2));
}

void TypeOver(QLineEdit *box, const QString &text)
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

void RetypeKeyByKey(QLineEdit *box, const QString &text)
{
    box->setFocus();
    box->end(false);
    while (!box->text().isEmpty()) {
        QTest::keyClick(box, Qt::Key_Backspace);
    }
    QTest::keyClicks(box, text);
}

void StepTo(QScrollBar *scrollBar, int value)
{
    while (scrollBar->value() < value) {
        QTest::keyClick(scrollBar, Qt::Key_Down);
    }
    while (scrollBar->value() > value) {
        QTest::keyClick(scrollBar, Qt::Key_Up);
    }
}

void SetFilters(QWidget *filtersWindow, const QList<FilterSetting> &filters)
{
    StepTo(FindControl<QScrollBar>(filtersWindow, QStringLiteral("ScrNumFiltri")), static_cast<int>(filters.size()));
    for (int i = 0; i < filters.size(); ++i) {
        TypeOver(FindControl<QLineEdit>(filtersWindow, QStringLiteral("TxtFi_%1").arg(i)), Loc(filters[i].text));
        const QString option = filters[i].nd ? QStringLiteral("OptFND_%1") : QStringLiteral("OptFX_%1");
        Click(FindControl<QRadioButton>(filtersWindow, option.arg(i)));
    }
}

}  // namespace ombrafot::testing
