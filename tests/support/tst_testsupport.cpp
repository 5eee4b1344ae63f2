// SPDX-License-Identifier: MIT
// The helpers on controls that do not follow them: each must fail the test
// at once, where it is, instead of waiting for the control until CTest's
// limit. Every failure below is expected; a helper that no longer gave up
// would hang this test or pass a check marked to fail.

#include <QLineEdit>
#include <QMessageBox>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "modalanswerer.h"
#include "userinput.h"

using namespace ombrafot::testing;

class tst_TestSupport : public QObject {
    Q_OBJECT

private slots:
    void stepToGivesUpOnARangeThatStopsShort();
    void stepToGivesUpOnAStepOfAnotherSize();
    void retypeGivesUpOnABoxThatKeepsItsText();
    void answererClosesABoxItsAnswerLeftOpen();
};

namespace {

// A scroll bar like the multi-filter window's, 2 to `maximum`, on screen.
struct Bar {
    explicit Bar(int maximum, int step)
    {
        bar = new QScrollBar(Qt::Vertical, &window);
        bar->setObjectName(QStringLiteral("ScrNumFiltri"));
        bar->setRange(2, maximum);
        bar->setSingleStep(step);
        bar->setPageStep(1);
        (new QVBoxLayout(&window))->addWidget(bar);
        window.show();
    }
    QWidget window;
    QScrollBar *bar = nullptr;
};

}  // namespace

void tst_TestSupport::stepToGivesUpOnARangeThatStopsShort()
{
    Bar eight(7, 1);
    QEXPECT_FAIL("", "ScrNumFiltri cannot get there from 2, on the way to 8 (range 2 to 7)", Continue);
    StepTo(eight.bar, 8);
    // Not one key was pressed.
    QCOMPARE(eight.bar->value(), 2);
}

void tst_TestSupport::stepToGivesUpOnAStepOfAnotherSize()
{
    Bar five(8, 2);
    QEXPECT_FAIL("", "ScrNumFiltri went from 4 to 6 on Down, on the way to 5 (range 2 to 8)", Continue);
    StepTo(five.bar, 5);
    // Were the helper to end without failing, this check would be taken for
    // the failure expected and pass no more.
    QVERIFY(five.bar->value() != 5);
    // It stopped at the first key that went past the value.
    QCOMPARE(five.bar->value(), 6);
}

void tst_TestSupport::retypeGivesUpOnABoxThatKeepsItsText()
{
    QWidget window;
    auto *box = new QLineEdit(QStringLiteral("100"), &window);
    box->setObjectName(QStringLiteral("TxtISO"));
    box->setReadOnly(true);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QEXPECT_FAIL("", "TxtISO still holds \"100\" after Backspace", Continue);
    RetypeKeyByKey(box, QStringLiteral("200"));
    QCOMPARE(box->text(), QStringLiteral("100"));
}

void tst_TestSupport::answererClosesABoxItsAnswerLeftOpen()
{
    // An answer that leaves the box open, as a click on a button that is not
    // there would.
    ModalAnswerer answerer([](QMessageBox *) {}, 200);
    QMessageBox box(QMessageBox::Information, QStringLiteral("Ombrafot  v1.5"), QStringLiteral("Vuoi uscire?"),
                    QMessageBox::Ok | QMessageBox::Cancel);
    box.setWindowModality(Qt::ApplicationModal);
    QEXPECT_FAIL("", "the box \"Ombrafot  v1.5\" is still open after it was answered", Continue);
    box.exec();
    QVERIFY(answerer.Seen().shown);
    QCOMPARE(answerer.Seen().title, QStringLiteral("Ombrafot  v1.5"));
    QVERIFY(!box.isVisible());
    QVERIFY(box.clickedButton() != box.button(QMessageBox::Ok));
}

QTEST_MAIN(tst_TestSupport)
#include "tst_testsupport.moc"
