// SPDX-License-Identifier: MIT
// The two windows together: the multi-filter window opened from the main
// window's "Se hai più filtri....." button, its transfer into the main
// window's factor, and how both windows live and end.

#include <QtTest>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

#include <memory>

#include "appfonts.h"
#include "frmeclisse.h"
#include "frmfiltri.h"
#include "controls.h"
#include "modalanswerer.h"
#include "testlocale.h"
#include "userinput.h"

using ombrafot::FrmEclisse;
using ombrafot::FrmFiltri;
using namespace ombrafot::testing;

// Drives the main window and the multi-filter window together through real clicks and keystrokes,
// then reads back what the labels and boxes show. Before each test a new main window is shown and
// activated; Open() clicks its button and keeps a guarded pointer to the child window that
// appears. From there the tests follow a filter list into the factor box and on to the exposure
// time, or hide, close and reopen the child to see which state survives. The lookups into the
// multi-filter window rest on that pointer, so Open() has to run before them. The last test runs
// the application's own event loop to its end.
class tst_FrmFiltriTransfer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test runs init() and cleanup() around each data row as well as each plain test, so no row
    // sees the windows of the one before.
    void init();
    void cleanup();

    void theLocaleIsTheOneAskedFor();
    void theButtonOpensTheWindowBesideTheMainOne();
    // Qt Test pairs this with the test of the same name by the _data suffix; rename both together.
    void theTransferRecomputesTheMainWindow_data();
    void theTransferRecomputesTheMainWindow();
    void aTransferOfTheTextAlreadyThereKeepsTheOneDecimalDensity();
    void chiudiAndReopenKeepsEverything();
    void theCloseBoxAndReopenRestoresTheDefaults();
    void closingTheMainWindowEndsTheProgram_data();
    void closingTheMainWindowEndsTheProgram();

private:
    // The lookups go by object name, so renaming a control in either window breaks the tests at
    // run time, not at compile time.
    QLineEdit *Main(const char *name) const { return FindControl<QLineEdit>(main_.get(), QString::fromLatin1(name)); }
    QLabel *MainLabel(const char *name) const { return FindControl<QLabel>(main_.get(), QString::fromLatin1(name)); }
    QLineEdit *TxtFi(int i) const { return FindControl<QLineEdit>(filters_, QStringLiteral("TxtFi_%1").arg(i)); }
    QRadioButton *OptFX(int i) const { return FindControl<QRadioButton>(filters_, QStringLiteral("OptFX_%1").arg(i)); }
    QRadioButton *OptFND(int i) const
    {
        return FindControl<QRadioButton>(filters_, QStringLiteral("OptFND_%1").arg(i));
    }
    QScrollBar *Scr() const { return FindControl<QScrollBar>(filters_, QStringLiteral("ScrNumFiltri")); }
    QLabel *Label(const char *name) const { return FindControl<QLabel>(filters_, QString::fromLatin1(name)); }
    QPushButton *Button(const char *name) const
    {
        return FindControl<QPushButton>(filters_, QString::fromLatin1(name));
    }

    void Open();

    std::unique_ptr<FrmEclisse> main_;
    // Owned by the main window, not by the test. The guarded pointer turns null when the window is
    // destroyed, which is how the tests tell a destroyed window from a hidden one.
    QPointer<FrmFiltri> filters_;
};

void tst_FrmFiltriTransfer::initTestCase() { ombrafot::InstallFonts(); }

void tst_FrmFiltriTransfer::init()
{
    main_ = std::make_unique<FrmEclisse>();
    main_->show();
    QVERIFY(QTest::qWaitForWindowExposed(main_.get()));
    main_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main_.get()));
    // The starting point that later tests compare with: factor 100000 gives 1/388. The
    // multi-filter window does not exist until its button is clicked.
    QCOMPARE(MainLabel("lblRisultato")->text(), QStringLiteral("1/388 di secondo"));
    QVERIFY(main_->findChild<FrmFiltri *>() == nullptr);
}

void tst_FrmFiltriTransfer::cleanup()
{
    // Destroying the main window must take its child along, whether that child is shown or hidden
    // at the time.
    main_.reset();
    QVERIFY(filters_.isNull());
}

void tst_FrmFiltriTransfer::Open()
{
    auto *command2 = FindControl<QPushButton>(main_.get(), QStringLiteral("Command2"));
    QCOMPARE(command2->text(), QStringLiteral("Se hai più filtri....."));
    Click(command2);
    // The search is by type among the main window's children, so a hidden window is found again
    // and a newly created one is picked up in the same way.
    filters_ = main_->findChild<FrmFiltri *>();
    QVERIFY(filters_);
    QVERIFY(QTest::qWaitForWindowExposed(filters_));
    // Keystrokes and the focus checks need the active window, so being exposed is not enough.
    QVERIFY(QTest::qWaitForWindowActive(filters_));
}

void tst_FrmFiltriTransfer::theLocaleIsTheOneAskedFor()
{
    const QString mismatch = LocaleMismatch();
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

void tst_FrmFiltriTransfer::theButtonOpensTheWindowBesideTheMainOne()
{
    Open();
    QCOMPARE(filters_->windowTitle(), QStringLiteral("Calcolo della densità con più filtri"));
    QCOMPARE(filters_->parentWidget(), main_.get());
    QVERIFY(filters_->isWindow());
    QCOMPARE(filters_->geometry(), QRect(123, 118, 627, 440));
    // The defaults are a factor of 100 and a density of 1: 100 x 10^1 = 1000, whose base-10
    // logarithm is 3.
    QCOMPARE(Label("LblXFiltri")->text(), QStringLiteral("1000"));
    QCOMPARE(Label("LblNDFiltri")->text(), QStringLiteral("3"));
    QVERIFY(!Label("LblErrore")->isVisible());
    QCOMPARE(QApplication::focusWidget(), TxtFi(0));
    QVERIFY(filters_->windowIcon().pixmap(32, 32).toImage() != main_->windowIcon().pixmap(32, 32).toImage());

    // Not modal: the main window goes on answering while this one is shown.
    QVERIFY(main_->isVisible());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    main_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main_.get()));
    // A tenfold longer exposure. The denominator is cut, not rounded: about 388.4 shows as 388,
    // and a tenth of it, 38.84, as 38.
    TypeOver(Main("TxtISO"), QStringLiteral("10"));
    QCOMPARE(MainLabel("lblRisultato")->text(), QStringLiteral("1/38 di secondo"));
    QVERIFY(filters_->isVisible());

    // A second click shows the same window as it is.
    TypeOver(TxtFi(0), QStringLiteral("5"));
    QPointer<FrmFiltri> before = filters_;
    Open();
    QCOMPARE(filters_, before);
    QCOMPARE(main_->findChildren<FrmFiltri *>().size(), 1);
    QCOMPARE(TxtFi(0)->text(), QStringLiteral("5"));
    // Typing alone computes nothing: with 5 in the first box the result is still the 1000 of the
    // defaults.
    QCOMPARE(Label("LblXFiltri")->text(), QStringLiteral("1000"));
}

void tst_FrmFiltriTransfer::theTransferRecomputesTheMainWindow_data()
{
    QTest::addColumn<QString>("phase");
    QTest::addColumn<QList<FilterSetting>>("filterList");
    QTest::addColumn<QString>("factor");
    QTest::addColumn<QString>("density");
    // An empty result stands for the error state: the result label must then be empty and the
    // error label visible.
    QTest::addColumn<QString>("result");

    // clang-format off
    QTest::addRow("the defaults give 1000, 3 and 1/38842 di secondo") << "OptEclParA" << QList<FilterSetting>{} << "1000" << "3" << "1/38842 di secondo";
    // Each filter is 10^0.3 = 1.995, so the product is 3.981, cut to 3.9 for the transfer. The
    // main window then takes the logarithm of 3.9, 0.591, and shows 0.59 where the filters add up
    // to 0.6.
    QTest::addRow("two ND filters of 0.3 give 3.9, then 0.59, and 1/9959737 di secondo") << "OptEclParA" << QList<FilterSetting>{{"0.3", true}, {"0.3", true}} << "3.9" << "0.59" << "1/9959737 di secondo";
    // The product rounded to single after each filter: rounded once at the
    // end, these would hand over 9.9 and 1000.
    QTest::addRow("two ND filters of 0.1 and 0.9 give 10, then 1, and 1/3884297 di secondo") << "OptEclParA" << QList<FilterSetting>{{"0.1", true}, {"0.9", true}} << "10" << "1" << "1/3884297 di secondo";
    QTest::addRow("two ND filters of 1.1 and 1.9 give 999.9, then 2.99, and 1/38846 di secondo") << "OptEclParA" << QList<FilterSetting>{{"1.1", true}, {"1.9", true}} << "999.9" << "2.99" << "1/38846 di secondo";
    QTest::addRow("three ND filters of 4 give 1E+12, 12 and the main window's error state") << "OptEclParA" << QList<FilterSetting>{{"4", true}, {"4", true}, {"4", true}} << "1E+12" << "12" << QString();
    QTest::addRow("1E+12 is an error even for the outer corona, where the factor is not used") << "OptCoronaEsterna" << QList<FilterSetting>{{"4", true}, {"4", true}, {"4", true}} << "1E+12" << "12" << QString();
    // clang-format on
}

void tst_FrmFiltriTransfer::theTransferRecomputesTheMainWindow()
{
    QFETCH(QString, phase);
    QFETCH(QList<FilterSetting>, filterList);
    QFETCH(QString, factor);
    QFETCH(QString, density);
    QFETCH(QString, result);

    Click(FindControl<QRadioButton>(main_.get(), phase));
    Open();
    // An empty list leaves the window untouched, so that row transfers the result already shown on
    // opening.
    if (!filterList.isEmpty()) {
        SetFilters(filters_, filterList);
        // Return in an entry box starts the computation here; other tests use the button.
        QTest::keyClick(TxtFi(0), Qt::Key_Return);
        QVERIFY(!Label("LblErrore")->isVisible());
    }
    // The factor box's change runs inside the transfer, before the window
    // hides.
    QStringList atChange;
    const QMetaObject::Connection watch = connect(Main("TxtX"), &QLineEdit::textChanged, this,
                                                  [&] { atChange << (filters_->isVisible() ? "shown" : "hidden"); });
    Click(Button("CmdTrasferisci"));
    disconnect(watch);

    // One entry also means that the factor box changed exactly once. The lambda writes to a local
    // list, hence the disconnect as soon as the click is done.
    QCOMPARE(atChange, QStringList{"shown"});
    QVERIFY(!filters_->isVisible());
    QVERIFY(!filters_.isNull());
    QCOMPARE(Main("TxtX")->text(), Loc(factor));
    QCOMPARE(MainLabel("LblND")->text(), Loc(density));
    QCOMPARE(MainLabel("lblRisultato")->text(), result);
    QCOMPARE(MainLabel("LblErrore")->isVisible(), result.isEmpty());
}

void tst_FrmFiltriTransfer::aTransferOfTheTextAlreadyThereKeepsTheOneDecimalDensity()
{
    Open();
    SetFilters(filters_, {{"0.3", true}, {"0.3", true}});
    Click(Button("CmdCalcolaFiltro"));
    Click(Button("CmdTrasferisci"));
    QCOMPARE(Main("TxtX")->text(), Loc("3.9"));
    QCOMPARE(MainLabel("LblND")->text(), Loc("0.59"));

    // The same factor again: the box does not change, so the main window
    // does not recompute and its label keeps the one-decimal density.
    Open();
    Click(Button("CmdTrasferisci"));
    QCOMPARE(Main("TxtX")->text(), Loc("3.9"));
    // The transfer writes its own density, 0.6, to the label before it sets the factor. A changed
    // factor sets off the recomputation that replaces it with 0.59, as in the first transfer; an
    // unchanged one leaves 0.6 standing.
    QCOMPARE(MainLabel("LblND")->text(), Loc("0.6"));
    QCOMPARE(MainLabel("lblRisultato")->text(), QStringLiteral("1/9959737 di secondo"));
    QVERIFY(!filters_->isVisible());
}

void tst_FrmFiltriTransfer::chiudiAndReopenKeepsEverything()
{
    Open();
    SetFilters(filters_, {{"2", false}, {"0.5", true}, {"3", false}, {"0.25", true}});
    Click(Button("CmdCalcolaFiltro"));
    const QString factor = Label("LblXFiltri")->text();
    const QString density = Label("LblNDFiltri")->text();
    // 2 x 10^0.5 x 3 x 10^0.25 = 6 x 5.62341 = 33.74048. Its logarithm is 1.528, cut to 1.52.
    QCOMPARE(factor, Loc("33.74048"));
    QCOMPARE(density, Loc("1.52"));
    // An entry made after the computation, and the error it gives.
    TypeOver(TxtFi(3), QStringLiteral("7"));
    Click(Button("CmdCalcolaFiltro"));
    QVERIFY(Label("LblErrore")->isVisible());

    Click(Button("CmdEsci"));
    QVERIFY(!filters_->isVisible());
    // Leaving by this button hides the window without transferring: the main window keeps its
    // factor.
    QCOMPARE(Main("TxtX")->text(), QStringLiteral("100000"));
    QCOMPARE(MainLabel("lblRisultato")->text(), QStringLiteral("1/388 di secondo"));

    QPointer<FrmFiltri> before = filters_;
    Open();
    QCOMPARE(filters_, before);
    // The scroll bar's value is the number of filters in use.
    QCOMPARE(Scr()->value(), 4);
    QCOMPARE(TxtFi(0)->text(), QStringLiteral("2"));
    QCOMPARE(TxtFi(1)->text(), Loc("0.5"));
    QVERIFY(OptFND(1)->isChecked());
    QCOMPARE(TxtFi(3)->text(), QStringLiteral("7"));
    QVERIFY(OptFND(3)->isChecked());
    QCOMPARE(Label("LblXFiltri")->text(), factor);
    QCOMPARE(Label("LblNDFiltri")->text(), density);
    QVERIFY(Label("LblErrore")->isVisible());
}

void tst_FrmFiltriTransfer::theCloseBoxAndReopenRestoresTheDefaults()
{
    Open();
    SetFilters(filters_, {{"0.3", true}, {"0.3", true}, {"5", false}});
    Click(Button("CmdCalcolaFiltro"));
    QVERIFY(filters_->close());
    // The window need not be gone when close() returns, so this keeps the event loop running until
    // the pointer clears.
    QTRY_VERIFY(filters_.isNull());
    QVERIFY(main_->isVisible());
    QCOMPARE(Main("TxtX")->text(), QStringLiteral("100000"));

    Open();
    QCOMPARE(Scr()->value(), 2);
    QCOMPARE(TxtFi(0)->text(), QStringLiteral("100"));
    QVERIFY(OptFX(0)->isChecked());
    QCOMPARE(TxtFi(1)->text(), QStringLiteral("1"));
    QVERIFY(OptFND(1)->isChecked());
    // The third filter was set to 5 before closing. Its box is back at 1 even though its frame is
    // hidden with two filters in use.
    QCOMPARE(TxtFi(2)->text(), QStringLiteral("1"));
    QVERIFY(!FindControl<QGroupBox>(filters_, QStringLiteral("Frame1_2"))->isVisible());
    QCOMPARE(Label("LblXFiltri")->text(), QStringLiteral("1000"));
    QCOMPARE(Label("LblNDFiltri")->text(), QStringLiteral("3"));
    QCOMPARE(QApplication::focusWidget(), TxtFi(0));
}

void tst_FrmFiltriTransfer::closingTheMainWindowEndsTheProgram_data()
{
    QTest::addColumn<QString>("filtersState");
    // True leaves through the main window's CmdEsci button and its question, false through
    // close(), where no question may appear.
    QTest::addColumn<bool>("exits");

    // clang-format off
    QTest::addRow("by its close box, the multi-filter window shown") << "shown" << false;
    QTest::addRow("by its close box, the multi-filter window hidden") << "hidden" << false;
    QTest::addRow("by its close box, the multi-filter window never opened") << "never opened" << false;
    QTest::addRow("by Esci and OK, the multi-filter window shown") << "shown" << true;
    // clang-format on
}

void tst_FrmFiltriTransfer::closingTheMainWindowEndsTheProgram()
{
    QFETCH(QString, filtersState);
    QFETCH(bool, exits);

    if (filtersState != QStringLiteral("never opened")) {
        Open();
        if (filtersState == QStringLiteral("hidden")) {
            // This is the multi-filter window's CmdEsci, which only hides it; the main window has
            // a button of the same name, clicked further down.
            Click(Button("CmdEsci"));
        }
    }

    // The program's own event loop, ended by nothing but the windows'
    // closing; a watchdog reports a loop that goes on.
    bool timedOut = false;
    // The exit question, where there is one, answered with OK.
    ModalAnswerer answerer([](QMessageBox *box) { box->button(QMessageBox::Ok)->click(); });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, this, [&] {
        timedOut = true;
        // A code other than 0 keeps a forced end apart from a normal one.
        QCoreApplication::exit(1);
    });
    // Queued so that the closing happens inside exec(); done earlier, there would be no running
    // loop for it to end.
    QTimer::singleShot(0, this, [&] {
        if (!exits) {
            main_->close();
            return;
        }
        Click(FindControl<QPushButton>(main_.get(), QStringLiteral("CmdEsci")));
    });
    watchdog.start(5000);
    const int rc = QApplication::exec();
    QVERIFY(!timedOut);
    QCOMPARE(rc, 0);
    QCOMPARE(answerer.Seen().shown, exits);
    QVERIFY(!main_->isVisible());
    // Either outcome is accepted for the second window, destroyed or merely hidden, and the null
    // case covers the row that never opened it.
    QVERIFY(filters_.isNull() || !filters_->isVisible());
    // Catches any other window left on screen, such as the message box, and names it in the
    // failure.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
    }
}

// Creates the QApplication that the widgets need before the tests run. The moc output is included
// below because the Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(tst_FrmFiltriTransfer)
#include "tst_frmfiltri_transfer.moc"
