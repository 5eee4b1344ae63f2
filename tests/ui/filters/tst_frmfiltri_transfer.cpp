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

class tst_FrmFiltriTransfer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void theLocaleIsTheOneAskedFor();
    void theButtonOpensTheWindowBesideTheMainOne();
    void theTransferRecomputesTheMainWindow_data();
    void theTransferRecomputesTheMainWindow();
    void aTransferOfTheTextAlreadyThereKeepsTheOneDecimalDensity();
    void chiudiAndReopenKeepsEverything();
    void theCloseBoxAndReopenRestoresTheDefaults();
    void closingTheMainWindowEndsTheProgram_data();
    void closingTheMainWindowEndsTheProgram();

private:
    QLineEdit *Main(const char *name) const
    {
        return FindControl<QLineEdit>(principale.get(), QString::fromLatin1(name));
    }
    QLabel *MainLabel(const char *name) const
    {
        return FindControl<QLabel>(principale.get(), QString::fromLatin1(name));
    }
    QLineEdit *TxtFi(int i) const { return FindControl<QLineEdit>(filtri, QStringLiteral("TxtFi_%1").arg(i)); }
    QRadioButton *OptFX(int i) const { return FindControl<QRadioButton>(filtri, QStringLiteral("OptFX_%1").arg(i)); }
    QRadioButton *OptFND(int i) const { return FindControl<QRadioButton>(filtri, QStringLiteral("OptFND_%1").arg(i)); }
    QScrollBar *Scr() const { return FindControl<QScrollBar>(filtri, QStringLiteral("ScrNumFiltri")); }
    QLabel *Label(const char *name) const { return FindControl<QLabel>(filtri, QString::fromLatin1(name)); }
    QPushButton *Button(const char *name) const { return FindControl<QPushButton>(filtri, QString::fromLatin1(name)); }

    void Open();

    std::unique_ptr<FrmEclisse> principale;
    QPointer<FrmFiltri> filtri;
};

void tst_FrmFiltriTransfer::initTestCase() { ombrafot::InstallFonts(); }

void tst_FrmFiltriTransfer::init()
{
    principale = std::make_unique<FrmEclisse>();
    principale->show();
    QVERIFY(QTest::qWaitForWindowExposed(principale.get()));
    principale->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(principale.get()));
    QCOMPARE(MainLabel("lblRisultato")->text(), QStringLiteral("1/388 di secondo"));
    QVERIFY(principale->findChild<FrmFiltri *>() == nullptr);
}

void tst_FrmFiltriTransfer::cleanup()
{
    principale.reset();
    QVERIFY(filtri.isNull());
}

void tst_FrmFiltriTransfer::Open()
{
    auto *command2 = FindControl<QPushButton>(principale.get(), QStringLiteral("Command2"));
    QCOMPARE(command2->text(), QStringLiteral("Se hai più filtri....."));
    Click(command2);
    filtri = principale->findChild<FrmFiltri *>();
    QVERIFY(filtri);
    QVERIFY(QTest::qWaitForWindowExposed(filtri));
    QVERIFY(QTest::qWaitForWindowActive(filtri));
}

void tst_FrmFiltriTransfer::theLocaleIsTheOneAskedFor()
{
    const QString mismatch = LocaleMismatch();
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

void tst_FrmFiltriTransfer::theButtonOpensTheWindowBesideTheMainOne()
{
    Open();
    QCOMPARE(filtri->windowTitle(), QStringLiteral("Calcolo della densità con più filtri"));
    QCOMPARE(filtri->parentWidget(), principale.get());
    QVERIFY(filtri->isWindow());
    QCOMPARE(filtri->geometry(), QRect(123, 118, 627, 440));
    QCOMPARE(Label("LblXFiltri")->text(), QStringLiteral("1000"));
    QCOMPARE(Label("LblNDFiltri")->text(), QStringLiteral("3"));
    QVERIFY(!Label("LblErrore")->isVisible());
    QCOMPARE(QApplication::focusWidget(), TxtFi(0));
    QVERIFY(filtri->windowIcon().pixmap(32, 32).toImage() != principale->windowIcon().pixmap(32, 32).toImage());

    // Not modal: the main window goes on answering while this one is shown.
    QVERIFY(principale->isVisible());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    principale->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(principale.get()));
    TypeOver(Main("TxtISO"), QStringLiteral("10"));
    QCOMPARE(MainLabel("lblRisultato")->text(), QStringLiteral("1/38 di secondo"));
    QVERIFY(filtri->isVisible());

    // A second click shows the same window as it is.
    TypeOver(TxtFi(0), QStringLiteral("5"));
    QPointer<FrmFiltri> prima = filtri;
    Open();
    QCOMPARE(filtri, prima);
    QCOMPARE(principale->findChildren<FrmFiltri *>().size(), 1);
    QCOMPARE(TxtFi(0)->text(), QStringLiteral("5"));
    QCOMPARE(Label("LblXFiltri")->text(), QStringLiteral("1000"));
}

void tst_FrmFiltriTransfer::theTransferRecomputesTheMainWindow_data()
{
    QTest::addColumn<QString>("fase");
    QTest::addColumn<QList<FilterSetting>>("elenco");
    QTest::addColumn<QString>("fattore");
    QTest::addColumn<QString>("densita");
    QTest::addColumn<QString>("risultato");

    // clang-format off
    QTest::addRow("the defaults give 1000, 3 and 1/38842 di secondo") << "OptEclParA" << QList<FilterSetting>{} << "1000" << "3" << "1/38842 di secondo";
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
    QFETCH(QString, fase);
    QFETCH(QList<FilterSetting>, elenco);
    QFETCH(QString, fattore);
    QFETCH(QString, densita);
    QFETCH(QString, risultato);

    Click(FindControl<QRadioButton>(principale.get(), fase));
    Open();
    if (!elenco.isEmpty()) {
        SetFilters(filtri, elenco);
        QTest::keyClick(TxtFi(0), Qt::Key_Return);
        QVERIFY(!Label("LblErrore")->isVisible());
    }
    // The factor box's change runs inside the transfer, before the window
    // hides.
    QStringList alCambio;
    const QMetaObject::Connection spia = connect(Main("TxtX"), &QLineEdit::textChanged, this,
                                                 [&] { alCambio << (filtri->isVisible() ? "shown" : "hidden"); });
    Click(Button("CmdTrasferisci"));
    disconnect(spia);

    QCOMPARE(alCambio, QStringList{"shown"});
    QVERIFY(!filtri->isVisible());
    QVERIFY(!filtri.isNull());
    QCOMPARE(Main("TxtX")->text(), Loc(fattore));
    QCOMPARE(MainLabel("LblND")->text(), Loc(densita));
    QCOMPARE(MainLabel("lblRisultato")->text(), risultato);
    QCOMPARE(MainLabel("LblErrore")->isVisible(), risultato.isEmpty());
}

void tst_FrmFiltriTransfer::aTransferOfTheTextAlreadyThereKeepsTheOneDecimalDensity()
{
    Open();
    SetFilters(filtri, {{"0.3", true}, {"0.3", true}});
    Click(Button("CmdCalcolaFiltro"));
    Click(Button("CmdTrasferisci"));
    QCOMPARE(Main("TxtX")->text(), Loc("3.9"));
    QCOMPARE(MainLabel("LblND")->text(), Loc("0.59"));

    // The same factor again: the box does not change, so the main window
    // does not recompute and its label keeps the one-decimal density.
    Open();
    Click(Button("CmdTrasferisci"));
    QCOMPARE(Main("TxtX")->text(), Loc("3.9"));
    QCOMPARE(MainLabel("LblND")->text(), Loc("0.6"));
    QCOMPARE(MainLabel("lblRisultato")->text(), QStringLiteral("1/9959737 di secondo"));
    QVERIFY(!filtri->isVisible());
}

void tst_FrmFiltriTransfer::chiudiAndReopenKeepsEverything()
{
    Open();
    SetFilters(filtri, {{"2", false}, {"0.5", true}, {"3", false}, {"0.25", true}});
    Click(Button("CmdCalcolaFiltro"));
    const QString fattore = Label("LblXFiltri")->text();
    const QString densita = Label("LblNDFiltri")->text();
    QCOMPARE(fattore, Loc("33.74048"));
    QCOMPARE(densita, Loc("1.52"));
    // An entry made after the computation, and the error it gives.
    TypeOver(TxtFi(3), QStringLiteral("7"));
    Click(Button("CmdCalcolaFiltro"));
    QVERIFY(Label("LblErrore")->isVisible());

    Click(Button("CmdEsci"));
    QVERIFY(!filtri->isVisible());
    QCOMPARE(Main("TxtX")->text(), QStringLiteral("100000"));
    QCOMPARE(MainLabel("lblRisultato")->text(), QStringLiteral("1/388 di secondo"));

    QPointer<FrmFiltri> prima = filtri;
    Open();
    QCOMPARE(filtri, prima);
    QCOMPARE(Scr()->value(), 4);
    QCOMPARE(TxtFi(0)->text(), QStringLiteral("2"));
    QCOMPARE(TxtFi(1)->text(), Loc("0.5"));
    QVERIFY(OptFND(1)->isChecked());
    QCOMPARE(TxtFi(3)->text(), QStringLiteral("7"));
    QVERIFY(OptFND(3)->isChecked());
    QCOMPARE(Label("LblXFiltri")->text(), fattore);
    QCOMPARE(Label("LblNDFiltri")->text(), densita);
    QVERIFY(Label("LblErrore")->isVisible());
}

void tst_FrmFiltriTransfer::theCloseBoxAndReopenRestoresTheDefaults()
{
    Open();
    SetFilters(filtri, {{"0.3", true}, {"0.3", true}, {"5", false}});
    Click(Button("CmdCalcolaFiltro"));
    QVERIFY(filtri->close());
    QTRY_VERIFY(filtri.isNull());
    QVERIFY(principale->isVisible());
    QCOMPARE(Main("TxtX")->text(), QStringLiteral("100000"));

    Open();
    QCOMPARE(Scr()->value(), 2);
    QCOMPARE(TxtFi(0)->text(), QStringLiteral("100"));
    QVERIFY(OptFX(0)->isChecked());
    QCOMPARE(TxtFi(1)->text(), QStringLiteral("1"));
    QVERIFY(OptFND(1)->isChecked());
    QCOMPARE(TxtFi(2)->text(), QStringLiteral("1"));
    QVERIFY(!FindControl<QGroupBox>(filtri, QStringLiteral("Frame1_2"))->isVisible());
    QCOMPARE(Label("LblXFiltri")->text(), QStringLiteral("1000"));
    QCOMPARE(Label("LblNDFiltri")->text(), QStringLiteral("3"));
    QCOMPARE(QApplication::focusWidget(), TxtFi(0));
}

void tst_FrmFiltriTransfer::closingTheMainWindowEndsTheProgram_data()
{
    QTest::addColumn<QString>("stato");
    QTest::addColumn<bool>("esci");

    // clang-format off
    QTest::addRow("by its close box, the multi-filter window shown") << "shown" << false;
    QTest::addRow("by its close box, the multi-filter window hidden") << "hidden" << false;
    QTest::addRow("by its close box, the multi-filter window never opened") << "never opened" << false;
    QTest::addRow("by Esci and OK, the multi-filter window shown") << "shown" << true;
    // clang-format on
}

void tst_FrmFiltriTransfer::closingTheMainWindowEndsTheProgram()
{
    QFETCH(QString, stato);
    QFETCH(bool, esci);

    if (stato != QStringLiteral("never opened")) {
        Open();
        if (stato == QStringLiteral("hidden")) {
            Click(Button("CmdEsci"));
        }
    }

    // The program's own event loop, ended by nothing but the windows'
    // closing; a watchdog reports a loop that goes on.
    bool scaduto = false;
    // The exit question, where there is one, answered with OK.
    ModalAnswerer answerer([](QMessageBox *box) { box->button(QMessageBox::Ok)->click(); });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, this, [&] {
        scaduto = true;
        QCoreApplication::exit(1);
    });
    QTimer::singleShot(0, this, [&] {
        if (!esci) {
            principale->close();
            return;
        }
        Click(FindControl<QPushButton>(principale.get(), QStringLiteral("CmdEsci")));
    });
    watchdog.start(5000);
    const int rc = QApplication::exec();
    QVERIFY(!scaduto);
    QCOMPARE(rc, 0);
    QCOMPARE(answerer.seen().shown, esci);
    QVERIFY(!principale->isVisible());
    QVERIFY(filtri.isNull() || !filtri->isVisible());
    for (QWidget *w : QApplication::topLevelWidgets()) {
        QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
    }
}

QTEST_MAIN(tst_FrmFiltriTransfer)
#include "tst_frmfiltri_transfer.moc"
