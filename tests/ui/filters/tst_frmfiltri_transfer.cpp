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
#include "userinput.h"

using ombrafot::FrmEclisse;
using ombrafot::FrmFiltri;
using ombrafot::testing::Clicca;
using ombrafot::testing::Scrivi;

namespace {

// The golden values are written with a point; the windows follow the
// locale.
QString Loc(QString text) { return text.replace(QLatin1Char('.'), QLocale().decimalPoint()); }

struct Filtro {
    QString testo;
    bool nd;
};

template <typename T> T *Trova(QWidget *finestra, const QString &name)
{
    T *w = finestra->findChild<T *>(name);
    if (w == nullptr) {
        qFatal("no control named %s", qPrintable(name));
    }
    return w;
}

}  // namespace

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
    QLineEdit *Main(const char *name) const { return Trova<QLineEdit>(principale.get(), QString::fromLatin1(name)); }
    QLabel *MainLabel(const char *name) const { return Trova<QLabel>(principale.get(), QString::fromLatin1(name)); }
    QLineEdit *TxtFi(int i) const { return Trova<QLineEdit>(filtri, QStringLiteral("TxtFi_%1").arg(i)); }
    QRadioButton *OptFX(int i) const { return Trova<QRadioButton>(filtri, QStringLiteral("OptFX_%1").arg(i)); }
    QRadioButton *OptFND(int i) const { return Trova<QRadioButton>(filtri, QStringLiteral("OptFND_%1").arg(i)); }
    QScrollBar *Scr() const { return Trova<QScrollBar>(filtri, QStringLiteral("ScrNumFiltri")); }
    QLabel *Etichetta(const char *name) const { return Trova<QLabel>(filtri, QString::fromLatin1(name)); }
    QPushButton *Pulsante(const char *name) const { return Trova<QPushButton>(filtri, QString::fromLatin1(name)); }

    void Apri();
    void Imposta(const QList<Filtro> &elenco) const;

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

void tst_FrmFiltriTransfer::Apri()
{
    auto *command2 = Trova<QPushButton>(principale.get(), QStringLiteral("Command2"));
    QCOMPARE(command2->text(), QStringLiteral("Se hai più filtri....."));
    Clicca(command2);
    filtri = principale->findChild<FrmFiltri *>();
    QVERIFY(filtri);
    QVERIFY(QTest::qWaitForWindowExposed(filtri));
    QVERIFY(QTest::qWaitForWindowActive(filtri));
}

void tst_FrmFiltriTransfer::Imposta(const QList<Filtro> &elenco) const
{
    ombrafot::testing::ScegliNumero(Scr(), static_cast<int>(elenco.size()));
    for (int i = 0; i < elenco.size(); ++i) {
        Scrivi(TxtFi(i), Loc(elenco[i].testo));
        Clicca(elenco[i].nd ? OptFND(i) : OptFX(i));
    }
}

void tst_FrmFiltriTransfer::theLocaleIsTheOneAskedFor()
{
    const QString expected = qEnvironmentVariable("OMBRAFOT_EXPECTED_SEPARATOR", QStringLiteral("."));
    QCOMPARE(QLocale().decimalPoint(), expected);
}

void tst_FrmFiltriTransfer::theButtonOpensTheWindowBesideTheMainOne()
{
    Apri();
    QCOMPARE(filtri->windowTitle(), QStringLiteral("Calcolo della densità con più filtri"));
    QCOMPARE(filtri->parentWidget(), principale.get());
    QVERIFY(filtri->isWindow());
    QCOMPARE(filtri->geometry(), QRect(123, 118, 627, 440));
    QCOMPARE(Etichetta("LblXFiltri")->text(), QStringLiteral("1000"));
    QCOMPARE(Etichetta("LblNDFiltri")->text(), QStringLiteral("3"));
    QVERIFY(!Etichetta("LblErrore")->isVisible());
    QCOMPARE(QApplication::focusWidget(), TxtFi(0));
    QVERIFY(filtri->windowIcon().pixmap(32, 32).toImage() != principale->windowIcon().pixmap(32, 32).toImage());

    // Not modal: the main window goes on answering while this one is shown.
    QVERIFY(principale->isVisible());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    principale->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(principale.get()));
    Scrivi(Main("TxtISO"), QStringLiteral("10"));
    QCOMPARE(MainLabel("lblRisultato")->text(), QStringLiteral("1/38 di secondo"));
    QVERIFY(filtri->isVisible());

    // A second click shows the same window as it is.
    Scrivi(TxtFi(0), QStringLiteral("5"));
    QPointer<FrmFiltri> prima = filtri;
    Apri();
    QCOMPARE(filtri, prima);
    QCOMPARE(principale->findChildren<FrmFiltri *>().size(), 1);
    QCOMPARE(TxtFi(0)->text(), QStringLiteral("5"));
    QCOMPARE(Etichetta("LblXFiltri")->text(), QStringLiteral("1000"));
}

void tst_FrmFiltriTransfer::theTransferRecomputesTheMainWindow_data()
{
    QTest::addColumn<QString>("fase");
    QTest::addColumn<QList<Filtro>>("elenco");
    QTest::addColumn<QString>("fattore");
    QTest::addColumn<QString>("densita");
    QTest::addColumn<QString>("risultato");

    QTest::addRow("the defaults give 1000, 3 and 1/38842 di secondo") << "OptEclParA" << QList<Filtro>{} << "1000"
                                                                      << "3"
                                                                      << "1/38842 di secondo";
    QTest::addRow("two ND filters of 0.3 give 3.9, then 0.59, and 1/9959737 di secondo")
        << "OptEclParA" << QList<Filtro>{{"0.3", true}, {"0.3", true}} << "3.9"
        << "0.59"
        << "1/9959737 di secondo";
    // The product rounded to single after each filter: rounded once at the
    // end, these would hand over 9.9 and 1000.
    QTest::addRow("two ND filters of 0.1 and 0.9 give 10, then 1, and 1/3884297 di secondo")
        << "OptEclParA" << QList<Filtro>{{"0.1", true}, {"0.9", true}} << "10"
        << "1"
        << "1/3884297 di secondo";
    QTest::addRow("two ND filters of 1.1 and 1.9 give 999.9, then 2.99, and 1/38846 di secondo")
        << "OptEclParA" << QList<Filtro>{{"1.1", true}, {"1.9", true}} << "999.9"
        << "2.99"
        << "1/38846 di secondo";
    QTest::addRow("three ND filters of 4 give 1E+12, 12 and the main window's error state")
        << "OptEclParA" << QList<Filtro>{{"4", true}, {"4", true}, {"4", true}} << "1E+12"
        << "12" << QString();
    QTest::addRow("1E+12 is an error even for the outer corona, where the factor is not used")
        << "OptCoronaEsterna" << QList<Filtro>{{"4", true}, {"4", true}, {"4", true}} << "1E+12"
        << "12" << QString();
}

void tst_FrmFiltriTransfer::theTransferRecomputesTheMainWindow()
{
    QFETCH(QString, fase);
    QFETCH(QList<Filtro>, elenco);
    QFETCH(QString, fattore);
    QFETCH(QString, densita);
    QFETCH(QString, risultato);

    Clicca(Trova<QRadioButton>(principale.get(), fase));
    Apri();
    if (!elenco.isEmpty()) {
        Imposta(elenco);
        QTest::keyClick(TxtFi(0), Qt::Key_Return);
        QVERIFY(!Etichetta("LblErrore")->isVisible());
    }
    // The factor box's change runs inside the transfer, before the window
    // hides.
    QStringList alCambio;
    const QMetaObject::Connection spia = connect(Main("TxtX"), &QLineEdit::textChanged, this,
                                                 [&] { alCambio << (filtri->isVisible() ? "shown" : "hidden"); });
    Clicca(Pulsante("CmdTrasferisci"));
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
    Apri();
    Imposta({{"0.3", true}, {"0.3", true}});
    Clicca(Pulsante("CmdCalcolaFiltro"));
    Clicca(Pulsante("CmdTrasferisci"));
    QCOMPARE(Main("TxtX")->text(), Loc("3.9"));
    QCOMPARE(MainLabel("LblND")->text(), Loc("0.59"));

    // The same factor again: the box does not change, so the main window
    // does not recompute and its label keeps the one-decimal density.
    Apri();
    Clicca(Pulsante("CmdTrasferisci"));
    QCOMPARE(Main("TxtX")->text(), Loc("3.9"));
    QCOMPARE(MainLabel("LblND")->text(), Loc("0.6"));
    QCOMPARE(MainLabel("lblRisultato")->text(), QStringLiteral("1/9959737 di secondo"));
    QVERIFY(!filtri->isVisible());
}

void tst_FrmFiltriTransfer::chiudiAndReopenKeepsEverything()
{
    Apri();
    Imposta({{"2", false}, {"0.5", true}, {"3", false}, {"0.25", true}});
    Clicca(Pulsante("CmdCalcolaFiltro"));
    const QString fattore = Etichetta("LblXFiltri")->text();
    const QString densita = Etichetta("LblNDFiltri")->text();
    QCOMPARE(fattore, Loc("33.74048"));
    QCOMPARE(densita, Loc("1.52"));
    // An entry made after the computation, and the error it gives.
    Scrivi(TxtFi(3), QStringLiteral("7"));
    Clicca(Pulsante("CmdCalcolaFiltro"));
    QVERIFY(Etichetta("LblErrore")->isVisible());

    Clicca(Pulsante("CmdEsci"));
    QVERIFY(!filtri->isVisible());
    QCOMPARE(Main("TxtX")->text(), QStringLiteral("100000"));
    QCOMPARE(MainLabel("lblRisultato")->text(), QStringLiteral("1/388 di secondo"));

    QPointer<FrmFiltri> prima = filtri;
    Apri();
    QCOMPARE(filtri, prima);
    QCOMPARE(Scr()->value(), 4);
    QCOMPARE(TxtFi(0)->text(), QStringLiteral("2"));
    QCOMPARE(TxtFi(1)->text(), Loc("0.5"));
    QVERIFY(OptFND(1)->isChecked());
    QCOMPARE(TxtFi(3)->text(), QStringLiteral("7"));
    QVERIFY(OptFND(3)->isChecked());
    QCOMPARE(Etichetta("LblXFiltri")->text(), fattore);
    QCOMPARE(Etichetta("LblNDFiltri")->text(), densita);
    QVERIFY(Etichetta("LblErrore")->isVisible());
}

void tst_FrmFiltriTransfer::theCloseBoxAndReopenRestoresTheDefaults()
{
    Apri();
    Imposta({{"0.3", true}, {"0.3", true}, {"5", false}});
    Clicca(Pulsante("CmdCalcolaFiltro"));
    QVERIFY(filtri->close());
    QTRY_VERIFY(filtri.isNull());
    QVERIFY(principale->isVisible());
    QCOMPARE(Main("TxtX")->text(), QStringLiteral("100000"));

    Apri();
    QCOMPARE(Scr()->value(), 2);
    QCOMPARE(TxtFi(0)->text(), QStringLiteral("100"));
    QVERIFY(OptFX(0)->isChecked());
    QCOMPARE(TxtFi(1)->text(), QStringLiteral("1"));
    QVERIFY(OptFND(1)->isChecked());
    QCOMPARE(TxtFi(2)->text(), QStringLiteral("1"));
    QVERIFY(!Trova<QGroupBox>(filtri, QStringLiteral("Frame1_2"))->isVisible());
    QCOMPARE(Etichetta("LblXFiltri")->text(), QStringLiteral("1000"));
    QCOMPARE(Etichetta("LblNDFiltri")->text(), QStringLiteral("3"));
    QCOMPARE(QApplication::focusWidget(), TxtFi(0));
}

void tst_FrmFiltriTransfer::closingTheMainWindowEndsTheProgram_data()
{
    QTest::addColumn<QString>("stato");
    QTest::addColumn<bool>("esci");

    QTest::addRow("by its close box, the multi-filter window shown") << "shown" << false;
    QTest::addRow("by its close box, the multi-filter window hidden") << "hidden" << false;
    QTest::addRow("by its close box, the multi-filter window never opened") << "never opened" << false;
    QTest::addRow("by Esci and OK, the multi-filter window shown") << "shown" << true;
}

void tst_FrmFiltriTransfer::closingTheMainWindowEndsTheProgram()
{
    QFETCH(QString, stato);
    QFETCH(bool, esci);

    if (stato != QStringLiteral("never opened")) {
        Apri();
        if (stato == QStringLiteral("hidden")) {
            Clicca(Pulsante("CmdEsci"));
        }
    }

    // The program's own event loop, ended by nothing but the windows'
    // closing; a watchdog reports a loop that goes on.
    bool scaduto = false;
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
        QTimer::singleShot(0, this, [] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (box != nullptr) {
                box->button(QMessageBox::Ok)->click();
            }
        });
        Clicca(Trova<QPushButton>(principale.get(), QStringLiteral("CmdEsci")));
    });
    watchdog.start(5000);
    const int rc = QApplication::exec();
    QVERIFY(!scaduto);
    QCOMPARE(rc, 0);
    QVERIFY(!principale->isVisible());
    QVERIFY(filtri.isNull() || !filtri->isVisible());
    for (QWidget *w : QApplication::topLevelWidgets()) {
        QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
    }
}

QTEST_MAIN(tst_FrmFiltriTransfer)
#include "tst_frmfiltri_transfer.moc"
