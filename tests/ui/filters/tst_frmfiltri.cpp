// The multi-filter window on its own: its transfer is the signal it emits,
// whoever receives it.

#include <QtTest>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionSlider>

#include <limits>
#include <memory>

#include "appfonts.h"
#include "buildsettings.h"
#include "frmfiltri.h"
#include "controls.h"
#include "testlocale.h"
#include "typedkey.h"
#include "userinput.h"

using ombrafot::FrmFiltri;
using namespace ombrafot::testing;

namespace {

int Px(int twips) { return TwipsToPixels(twips); }

}  // namespace

class tst_FrmFiltri : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void theLocaleIsTheOneAskedFor();
    void firstOpeningShowsTheDefaultsComputed();
    void theWindowIsFixedMinimizableAndHasItsOwnIcon();
    void theControlsStandWhereTheTwipsPutThem_data();
    void theControlsStandWhereTheTwipsPutThem();
    void theFramesShareOneInnerLayout();
    void fontsAndCaptions();
    void everyCaptionFitsItsControl();
    void theLinesAndTheErrorAreDrawnInTheirColours();
    void theScrollBarShowsAndHidesFrames();
    void theScrollBarMovesByOneAndNotWhileDragged();
    void combinationsThroughTheWindow_data();
    void combinationsThroughTheWindow();
    void onlyTheFramesInUseAreChecked_data();
    void onlyTheFramesInUseAreChecked();
    void editingComputesNothing();
    void enterPressesTheDefaultButton_data();
    void enterPressesTheDefaultButton();
    void escapeClosesNothing();
    void theTabOrderFollowsTheFrames_data();
    void theTabOrderFollowsTheFrames();
    void eachFrameKeepsItsOwnChoice();
    void arrowKeysMoveBetweenXAndND_data();
    void arrowKeysMoveBetweenXAndND();
    void theTransferHandsOverDensityAndFactorThenHides_data();
    void theTransferHandsOverDensityAndFactorThenHides();
    void everyTransferHandsTheTextsOverAgain();
    void theTransferUsesTheLastSuccessfulComputation();
    void chiudiHidesAndKeepsEverything();
    void theCloseBoxDestroysTheWindow();

    void theKeypadsDecimalKeyInEveryEntry_data();
    void theKeypadsDecimalKeyInEveryEntry();

private:
    template <typename T> T *Find(const QString &name) const { return FindControl<T>(finestra, name); }
    QLineEdit *TxtFi(int i) const { return Find<QLineEdit>(QStringLiteral("TxtFi_%1").arg(i)); }
    QRadioButton *OptFX(int i) const { return Find<QRadioButton>(QStringLiteral("OptFX_%1").arg(i)); }
    QRadioButton *OptFND(int i) const { return Find<QRadioButton>(QStringLiteral("OptFND_%1").arg(i)); }
    QGroupBox *Frame1(int i) const { return Find<QGroupBox>(QStringLiteral("Frame1_%1").arg(i)); }
    QScrollBar *Scr() const { return Find<QScrollBar>(QStringLiteral("ScrNumFiltri")); }
    QLabel *Label(const char *name) const { return Find<QLabel>(QString::fromLatin1(name)); }
    QPushButton *Button(const char *name) const { return Find<QPushButton>(QString::fromLatin1(name)); }

    void Open();
    void ChooseNumber(int n) const;
    void SetFilters(const QList<FilterSetting> &filtri) const;

    // The transfers emitted since the window was opened: the density and
    // the factor of each.
    QList<QStringList> Transfers() const;

    QPointer<FrmFiltri> finestra;
    std::unique_ptr<QSignalSpy> trasferimenti;
};

void tst_FrmFiltri::initTestCase() { ombrafot::InstallFonts(); }

void tst_FrmFiltri::init() { Open(); }

void tst_FrmFiltri::cleanup()
{
    trasferimenti.reset();
    delete finestra;
}

void tst_FrmFiltri::Open()
{
    finestra = new FrmFiltri();
    trasferimenti = std::make_unique<QSignalSpy>(finestra, &FrmFiltri::DatiTrasferiti);
    finestra->show();
    QVERIFY(QTest::qWaitForWindowExposed(finestra));
    finestra->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(finestra));
}

QList<QStringList> tst_FrmFiltri::Transfers() const
{
    QList<QStringList> elenco;
    for (const QList<QVariant> &argomenti : *trasferimenti) {
        elenco.append({argomenti.at(0).toString(), argomenti.at(1).toString()});
    }
    return elenco;
}

void tst_FrmFiltri::ChooseNumber(int n) const { StepTo(Scr(), n); }

void tst_FrmFiltri::SetFilters(const QList<FilterSetting> &filtri) const
{
    ombrafot::testing::SetFilters(finestra, filtri);
}

void tst_FrmFiltri::theLocaleIsTheOneAskedFor()
{
    // The CTest entry that runs this under an Italian locale says so; a
    // silent fallback to the point would let the comma cases pass unseen.
    const QString mismatch = LocaleMismatch();
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

void tst_FrmFiltri::firstOpeningShowsTheDefaultsComputed()
{
    QCOMPARE(finestra->windowTitle(), QStringLiteral("Calcolo della densità con più filtri"));
    QCOMPARE(finestra->objectName(), QStringLiteral("FrmFiltri"));
    QVERIFY(!finestra->isModal());

    QVERIFY(Frame1(0)->isVisible());
    QVERIFY(Frame1(1)->isVisible());
    for (int i = 2; i < 8; ++i) {
        QVERIFY2(!Frame1(i)->isVisible(), qPrintable(Frame1(i)->title()));
    }
    QCOMPARE(Frame1(0)->title(), QStringLiteral("Primo filtro"));
    QCOMPARE(Frame1(1)->title(), QStringLiteral("Secondo filtro"));
    QCOMPARE(TxtFi(0)->text(), QStringLiteral("100"));
    QVERIFY(OptFX(0)->isChecked());
    QVERIFY(!OptFND(0)->isChecked());
    QCOMPARE(TxtFi(1)->text(), QStringLiteral("1"));
    QVERIFY(OptFND(1)->isChecked());
    QVERIFY(!OptFX(1)->isChecked());
    for (int i = 2; i < 8; ++i) {
        QCOMPARE(TxtFi(i)->text(), QStringLiteral("1"));
        QVERIFY(OptFX(i)->isChecked());
    }

    QCOMPARE(Scr()->value(), 2);
    QCOMPARE(Scr()->minimum(), 2);
    QCOMPARE(Scr()->maximum(), 8);
    QCOMPARE(Scr()->orientation(), Qt::Vertical);
    QVERIFY(!Scr()->invertedAppearance());

    QCOMPARE(Label("LblXFiltri")->text(), QStringLiteral("1000"));
    QCOMPARE(Label("LblNDFiltri")->text(), QStringLiteral("3"));
    QVERIFY(!Label("LblErrore")->isVisible());
    QCOMPARE(Label("LblErrore")->text(), QStringLiteral("Errore!!!"));

    QCOMPARE(QApplication::focusWidget(), TxtFi(0));
    QVERIFY(Button("CmdCalcolaFiltro")->isDefault());
}

void tst_FrmFiltri::theWindowIsFixedMinimizableAndHasItsOwnIcon()
{
    QCOMPARE(finestra->geometry(), QRect(123, 118, 627, 440));
    QCOMPARE(finestra->minimumSize(), QSize(627, 440));
    QCOMPARE(finestra->maximumSize(), QSize(627, 440));
    const Qt::WindowFlags flags = finestra->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(finestra->testAttribute(Qt::WA_DeleteOnClose));

    const QIcon icona = finestra->windowIcon();
    QVERIFY(!icona.isNull());
    QCOMPARE(icona.availableSizes(), (QList<QSize>{QSize(16, 16), QSize(32, 32)}));
    QVERIFY(icona.pixmap(32, 32).toImage() != QApplication::windowIcon().pixmap(32, 32).toImage());
    // A disc with a hole: the centre is transparent, the ring is not.
    const QImage grande = icona.pixmap(32, 32).toImage();
    QCOMPARE(qAlpha(grande.pixel(16, 16)), 0);
    QCOMPARE(qAlpha(grande.pixel(16, 6)), 255);
}

void tst_FrmFiltri::theControlsStandWhereTheTwipsPutThem_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("contenitore");
    QTest::addColumn<QRect>("rettangolo");

    // clang-format off
    QTest::addRow("the credit box") << "Frame6" << "FrmFiltri" << Twips(4920, 5880, 3012, 612);
    QTest::addRow("the credit line inside it") << "Label19" << "Frame6" << Twips(240, 240, 2655, 255);
    QTest::addRow("Chiudi") << "CmdEsci" << "FrmFiltri" << Twips(960, 5760, 1215, 495);
    QTest::addRow("the transfer button") << "CmdTrasferisci" << "FrmFiltri" << Twips(360, 2160, 2055, 735);
    QTest::addRow("the default button") << "CmdCalcolaFiltro" << "FrmFiltri" << Twips(360, 1200, 2055, 735);
    QTest::addRow("the scroll bar") << "ScrNumFiltri" << "FrmFiltri" << Twips(3240, 240, 255, 5055);
    QTest::addRow("the count's caption") << "Label4" << "FrmFiltri" << Twips(5160, 5640, 2535, 255);
    QTest::addRow("the ND caption") << "Label3" << "FrmFiltri" << Twips(1800, 4440, 1095, 375);
    QTest::addRow("the factor caption") << "Label2" << "FrmFiltri" << Twips(240, 4320, 1095, 495);
    QTest::addRow("the bordered title") << "Label1" << "FrmFiltri" << Twips(120, 120, 2535, 735);
    QTest::addRow("the density result") << "LblNDFiltri" << "FrmFiltri" << Twips(1800, 4920, 1095, 495);
    QTest::addRow("the error label") << "LblErrore" << "FrmFiltri" << Twips(480, 3120, 1815, 735);
    QTest::addRow("the factor result") << "LblXFiltri" << "FrmFiltri" << Twips(240, 4920, 1095, 495);
    // A line covers its first point and stops short of its last.
    QTest::addRow("Line2 runs down from (3360, 5400) to (3360, 5760)") << "Line2" << "FrmFiltri" << QRect(Px(3360), Px(5400), 1, Px(5760) - Px(5400));
    QTest::addRow("Line1 runs right from (3360, 5760) to (5040, 5760)") << "Line1" << "FrmFiltri" << QRect(Px(3360), Px(5760), Px(5040) - Px(3360), 1);
    const int left[] = {3720, 3720, 3720, 3720, 6600, 6600, 6600, 6600};
    const int top[] = {120, 1440, 2760, 4080, 120, 1440, 2760, 4080};
    for (int i = 0; i < 8; ++i) {
        QTest::addRow("filter frame %d", i) << QStringLiteral("Frame1_%1").arg(i) << "FrmFiltri" << Twips(left[i], top[i], 2655, 1215);
        // clang-format on
    }
}

void tst_FrmFiltri::theControlsStandWhereTheTwipsPutThem()
{
    QFETCH(QString, nome);
    QFETCH(QString, contenitore);
    QFETCH(QRect, rettangolo);

    auto *w = Find<QWidget>(nome);
    QCOMPARE(w->parentWidget()->objectName(), contenitore);
    QCOMPARE(w->geometry(), rettangolo);
}

void tst_FrmFiltri::theFramesShareOneInnerLayout()
{
    for (int i = 0; i < 8; ++i) {
        QCOMPARE(TxtFi(i)->parentWidget(), Frame1(i));
        QCOMPARE(OptFX(i)->parentWidget(), Frame1(i));
        QCOMPARE(OptFND(i)->parentWidget(), Frame1(i));
        QCOMPARE(TxtFi(i)->geometry(), Twips(120, 360, 1215, 495));
        // No length limit: a long paste is checked whole, never cut.
        QCOMPARE(TxtFi(i)->maxLength(), std::numeric_limits<int>::max());
        QCOMPARE(OptFX(i)->geometry(), Twips(1680, 240, 735, 375));
        QCOMPARE(OptFND(i)->geometry(), Twips(1680, 600, 735, 375));
        QCOMPARE(OptFX(i)->text(), QStringLiteral("X"));
        QCOMPARE(OptFND(i)->text(), QStringLiteral("ND"));
    }
    const QStringList titoli{"Primo filtro",  "Secondo filtro", "Terzo filtro",   "Quarto filtro",
                             "Quinto filtro", "Sesto filtro",   "Settimo filtro", "Ottavo filtro"};
    for (int i = 0; i < 8; ++i) {
        QCOMPARE(Frame1(i)->title(), titoli[i]);
    }
    // No option button lies on the window itself.
    for (QRadioButton *opt : finestra->findChildren<QRadioButton *>()) {
        QVERIFY(opt->parentWidget() != finestra);
    }
}

void tst_FrmFiltri::fontsAndCaptions()
{
    const QFont base = ombrafot::DefaultFont();
    for (QWidget *w : finestra->findChildren<QWidget *>()) {
        if (w->objectName() == QStringLiteral("LblErrore") || w->objectName() == QStringLiteral("Label19") ||
            w->objectName().startsWith(QLatin1String("qt_"))) {
            continue;
        }
        QVERIFY2(w->font().family() == base.family() && w->font().pointSizeF() == base.pointSizeF() &&
                     !w->font().italic() && !w->font().underline(),
                 qPrintable(w->objectName()));
        QVERIFY2(!w->font().bold(), qPrintable(w->objectName()));
    }
    // The credit line is bold, and drawn in a face that really is bold.
    const QFont credito = Label("Label19")->font();
    QCOMPARE(credito, ombrafot::BoldFont());
    QCOMPARE(credito.pointSizeF(), 8.25);
    QVERIFY(QFontInfo(credito).bold());
    const QFont errore = Label("LblErrore")->font();
    QCOMPARE(errore.family(), ombrafot::ErrorFont().family());
    QCOMPARE(errore.pointSizeF(), 24.0);
    QVERIFY(errore.bold() && errore.italic() && errore.underline());
    QCOMPARE(Label("LblErrore")->foregroundRole(), QPalette::Highlight);

    QCOMPARE(Button("CmdCalcolaFiltro")->text(), QStringLiteral("Calcola valore dei filtri"));
    QCOMPARE(Button("CmdCalcolaFiltro")->toolTip(),
             QStringLiteral("Calcola il fattore di esposizione e il fattore Neutral Density"));
    QCOMPARE(Button("CmdTrasferisci")->text(), QStringLiteral("Chiudi e trasferisci i dati nel programma principale"));
    QCOMPARE(Button("CmdTrasferisci")->toolTip(), QStringLiteral("Trasferisci il fattore di esposizione in Ombrafot"));
    QCOMPARE(Button("CmdEsci")->text(), QStringLiteral("Chiudi"));
    QCOMPARE(Button("CmdEsci")->toolTip(), QStringLiteral("Chiudi questa form"));
    QCOMPARE(Label("Label1")->text(),
             QStringLiteral("Utility per calcolare il fattore di esposizione (X) e il fattore ND con l'utilizzo di 2 "
                            "o più filtri"));
    QCOMPARE(Label("Label2")->text(), QStringLiteral("Fattore di esposizione"));
    QCOMPARE(Label("Label3")->text(), QStringLiteral("Fattore ND"));
    QCOMPARE(Label("Label4")->text(), QStringLiteral("Scegli il numero dei filtri da utilizzare"));
    QCOMPARE(Label("LblXFiltri")->toolTip(), QStringLiteral("= 10^ND"));
    QCOMPARE(Label("LblNDFiltri")->toolTip(), QStringLiteral("= LOG(X)"));
    QCOMPARE(Label("Label19")->text(), QString::fromUtf8(ombrafot::build::kCreditCaption));
    QCOMPARE(Label("Label19")->toolTip(), QString::fromUtf8(ombrafot::build::kCreditTooltip));
    QCOMPARE(Find<QGroupBox>("Frame6")->title(), QString());

    // Bordered: the title and the two results; centred: the title and the
    // two captions above the results.
    for (const char *name : {"Label1", "LblXFiltri", "LblNDFiltri"}) {
        QVERIFY2(Label(name)->frameShape() != QFrame::NoFrame, name);
    }
    for (const char *name : {"Label2", "Label3", "Label4", "LblErrore", "Label19"}) {
        QVERIFY2(Label(name)->frameShape() == QFrame::NoFrame, name);
    }
    for (const char *name : {"Label1", "Label2", "Label3"}) {
        QVERIFY2(Label(name)->alignment().testFlag(Qt::AlignHCenter), name);
    }
    for (const char *name : {"Label4", "LblXFiltri", "LblNDFiltri"}) {
        QVERIFY2(Label(name)->alignment().testFlag(Qt::AlignLeft), name);
    }
}

void tst_FrmFiltri::everyCaptionFitsItsControl()
{
    ChooseNumber(8);
    for (QLabel *l : finestra->findChildren<QLabel *>()) {
        const QRect area = l->contentsRect();
        const QRect testo = l->fontMetrics().boundingRect(area, int(l->alignment()) | Qt::TextWordWrap, l->text());
        QVERIFY2(area.contains(testo), qPrintable(QStringLiteral("%1 %2x%3 in %4x%5 (%6)")
                                                      .arg(l->objectName())
                                                      .arg(testo.width())
                                                      .arg(testo.height())
                                                      .arg(area.width())
                                                      .arg(area.height())
                                                      .arg(QFontInfo(l->font()).family())));
    }
    // "Errore!!!" is one word: it cannot wrap, and its slanted ink must fit.
    QLabel *errore = Label("LblErrore");
    const QRect inchiostro = errore->fontMetrics().tightBoundingRect(errore->text());
    QVERIFY2(inchiostro.width() <= errore->contentsRect().width(), qPrintable(QString::number(inchiostro.width())));
    for (QPushButton *b : finestra->findChildren<QPushButton *>()) {
        QStyleOptionButton opt;
        opt.initFrom(b);
        const QRect area = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
        const QRect testo = b->fontMetrics().boundingRect(area, Qt::AlignCenter | Qt::TextWordWrap, b->text());
        QVERIFY2(area.contains(testo), qPrintable(b->objectName()));
    }
    for (QRadioButton *r : finestra->findChildren<QRadioButton *>()) {
        QVERIFY2(r->sizeHint().width() <= r->width() && r->sizeHint().height() <= r->height(),
                 qPrintable(r->objectName()));
    }
    for (QGroupBox *g : finestra->findChildren<QGroupBox *>()) {
        QVERIFY2(g->fontMetrics().horizontalAdvance(g->title()) < g->width() - 16, qPrintable(g->objectName()));
    }
}

void tst_FrmFiltri::theLinesAndTheErrorAreDrawnInTheirColours()
{
    const QImage finestraImg = finestra->grab().toImage();
    const QColor testo = finestra->palette().color(QPalette::WindowText);
    for (const QPoint p : {QPoint(Px(3360), Px(5400)), QPoint(Px(3360), Px(5580)), QPoint(Px(3360), Px(5760)),
                           QPoint(Px(4200), Px(5760)), QPoint(Px(5040) - 1, Px(5760))}) {
        QVERIFY2(finestraImg.pixelColor(p) == testo, qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
    }
    // One pixel wide.
    QVERIFY(finestraImg.pixelColor(Px(3360) + 1, Px(5580)) != testo);
    QVERIFY(finestraImg.pixelColor(Px(3360) - 1, Px(5580)) != testo);
    QVERIFY(finestraImg.pixelColor(Px(4200), Px(5760) + 1) != testo);
    QVERIFY(finestraImg.pixelColor(Px(4200), Px(5760) - 1) != testo);

    TypeOver(TxtFi(0), QString());
    Click(Button("CmdCalcolaFiltro"));
    QLabel *errore = Label("LblErrore");
    QVERIFY(errore->isVisible());
    const QImage img = errore->grab().toImage();
    const QColor evidenziato = errore->palette().color(QPalette::Highlight);
    int pixel = 0;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            pixel += img.pixelColor(x, y) == evidenziato ? 1 : 0;
        }
    }
    QVERIFY2(pixel > 100, qPrintable(QString::number(pixel)));
}

void tst_FrmFiltri::theScrollBarShowsAndHidesFrames()
{
    ChooseNumber(5);
    QCOMPARE(Scr()->value(), 5);
    const QStringList titoli{QStringLiteral("Terzo filtro"), QStringLiteral("Quarto filtro"),
                             QStringLiteral("Quinto filtro")};
    for (int i = 2; i < 5; ++i) {
        QVERIFY(Frame1(i)->isVisible());
        QCOMPARE(Frame1(i)->title(), titoli[i - 2]);
        QCOMPARE(TxtFi(i)->text(), QStringLiteral("1"));
        QVERIFY(OptFX(i)->isChecked());
    }
    for (int i = 5; i < 8; ++i) {
        QVERIFY(!Frame1(i)->isVisible());
    }
    // Changing the count computes nothing; three X filters of 1 leave the
    // product as it was.
    QCOMPARE(Label("LblXFiltri")->text(), QStringLiteral("1000"));
    Click(Button("CmdCalcolaFiltro"));
    QCOMPARE(Label("LblXFiltri")->text(), QStringLiteral("1000"));
    QCOMPARE(Label("LblNDFiltri")->text(), QStringLiteral("3"));
    QVERIFY(!Label("LblErrore")->isVisible());

    ChooseNumber(8);
    for (int i = 0; i < 8; ++i) {
        QVERIFY(Frame1(i)->isVisible());
    }
    // Four in each column.
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(Frame1(i)->x(), Frame1(0)->x());
        QCOMPARE(Frame1(i + 4)->x(), Frame1(4)->x());
        QCOMPARE(Frame1(i + 4)->y(), Frame1(i)->y());
    }
    QVERIFY(Frame1(4)->x() > Frame1(0)->x() + Frame1(0)->width());

    ChooseNumber(2);
    QVERIFY(Frame1(0)->isVisible());
    QVERIFY(Frame1(1)->isVisible());
    for (int i = 2; i < 8; ++i) {
        QVERIFY(!Frame1(i)->isVisible());
    }
}

void tst_FrmFiltri::theScrollBarMovesByOneAndNotWhileDragged()
{
    QScrollBar *scr = Scr();
    QStyleOptionSlider opt;
    opt.initFrom(scr);
    opt.orientation = Qt::Vertical;
    opt.minimum = scr->minimum();
    opt.maximum = scr->maximum();
    opt.sliderPosition = scr->sliderPosition();
    opt.sliderValue = scr->value();
    opt.singleStep = scr->singleStep();
    opt.pageStep = scr->pageStep();
    auto area = [&](QStyle::SubControl sc) {
        opt.sliderPosition = scr->sliderPosition();
        opt.sliderValue = scr->value();
        return scr->style()->subControlRect(QStyle::CC_ScrollBar, &opt, sc, scr);
    };

    // The lower arrow and the track below the thumb each add one.
    QTest::mouseClick(scr, Qt::LeftButton, Qt::NoModifier, area(QStyle::SC_ScrollBarAddLine).center());
    QCOMPARE(scr->value(), 3);
    QVERIFY(Frame1(2)->isVisible());
    QTest::mouseClick(scr, Qt::LeftButton, Qt::NoModifier, area(QStyle::SC_ScrollBarAddPage).center());
    QCOMPARE(scr->value(), 4);
    QVERIFY(Frame1(3)->isVisible());
    QTest::mouseClick(scr, Qt::LeftButton, Qt::NoModifier, area(QStyle::SC_ScrollBarSubLine).center());
    QCOMPARE(scr->value(), 3);
    QVERIFY(!Frame1(3)->isVisible());

    // Dragging the thumb to the bottom shows nothing until it is let go,
    // and then changes the count once.
    QSignalSpy cambi(scr, &QScrollBar::valueChanged);
    const QPoint da = area(QStyle::SC_ScrollBarSlider).center();
    const QPoint a(da.x(), area(QStyle::SC_ScrollBarAddLine).top() - 2);
    QTest::mousePress(scr, Qt::LeftButton, Qt::NoModifier, da);
    for (int y = da.y(); y <= a.y(); y += 10) {
        QTest::mouseMove(scr, QPoint(da.x(), y));
    }
    QTest::mouseMove(scr, a);
    QVERIFY(scr->sliderPosition() > 3);
    QCOMPARE(cambi.count(), 0);
    QVERIFY(!Frame1(3)->isVisible());
    QTest::mouseRelease(scr, Qt::LeftButton, Qt::NoModifier, a);
    QCOMPARE(cambi.count(), 1);
    QCOMPARE(scr->value(), 8);
    QVERIFY(Frame1(7)->isVisible());
}

void tst_FrmFiltri::combinationsThroughTheWindow_data()
{
    QTest::addColumn<QList<FilterSetting>>("filtri");
    QTest::addColumn<QString>("fattore");
    QTest::addColumn<QString>("densita");

    // clang-format off
    QTest::addRow("two ND filters of 0.3 give 3.981072 and 0.6") << QList<FilterSetting>{{"0.3", true}, {"0.3", true}} << "3.981072" << "0.6";
    QTest::addRow("two ND filters of 6.1 give 1.584892E+12 and 12.19, not 12.2") << QList<FilterSetting>{{"6.1", true}, {"6.1", true}} << "1.584892E+12" << "12.19";
    QTest::addRow("X 1 with ND 0.32 gives 0.31, not 0.32") << QList<FilterSetting>{{"1", false}, {"0.32", true}} << "2.089296" << "0.31";
    QTest::addRow("X 1 with ND 0.4 gives 0.39") << QList<FilterSetting>{{"1", false}, {"0.4", true}} << "2.511886" << "0.39";
    QTest::addRow("ND 6.1 with X 1 gives 1258925 and 6.09") << QList<FilterSetting>{{"6.1", true}, {"1", false}} << "1258925" << "6.09";
    QTest::addRow("three ND filters of 4 give 1E+12 and 12") << QList<FilterSetting>{{"4", true}, {"4", true}, {"4", true}} << "1E+12" << "12";
    QTest::addRow("X 100 with X 100000 is written in exponent form") << QList<FilterSetting>{{"100", false}, {"100000", false}} << "1E+07" << "7";
    QTest::addRow("six X filters of 1000000 and one of 340 still fit a single") << QList<FilterSetting>{{"1000000", false}, {"1000000", false}, {"1000000", false}, {"1000000", false}, {"1000000", false}, {"1000000", false}, {"340", false}} << "3.4E+38" << "38.53";
    // The power of ten of an ND filter multiplies the product in double:
    // rounded to single first, these give 5.011872 and 0.69, 1258.925 and 3.09.
    QTest::addRow("ND 0.3 with ND 0.4 give 5.011873 and 0.7") << QList<FilterSetting>{{"0.3", true}, {"0.4", true}} << "5.011873" << "0.7";
    QTest::addRow("X 100 with ND 1.1 give 1258.926 and 3.1") << QList<FilterSetting>{{"100", false}, {"1.1", true}} << "1258.926" << "3.1";
    QTest::addRow("eight filters at the bounds X 1 and ND 0 give 1 and 0") << QList<FilterSetting>{{"1", false}, {"0", true}, {"1", false}, {"0", true}, {"1", false}, {"0", true}, {"1", false}, {"0", true}} << "1" << "0";
    // clang-format on
}

void tst_FrmFiltri::combinationsThroughTheWindow()
{
    QFETCH(QList<FilterSetting>, filtri);
    QFETCH(QString, fattore);
    QFETCH(QString, densita);

    SetFilters(filtri);
    QTest::keyClick(TxtFi(0), Qt::Key_Return);
    QCOMPARE(Label("LblXFiltri")->text(), Loc(fattore));
    QCOMPARE(Label("LblNDFiltri")->text(), Loc(densita));
    QVERIFY(!Label("LblErrore")->isVisible());
}

void tst_FrmFiltri::onlyTheFramesInUseAreChecked_data()
{
    QTest::addColumn<int>("numero");
    QTest::addColumn<int>("filtro");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<bool>("nd");
    QTest::addColumn<bool>("errore");

    // clang-format off
    QTest::addRow("an empty entry in a shown frame is an error") << 3 << 2 << "" << false << true;
    QTest::addRow("an empty entry in a hidden frame is ignored") << 2 << 5 << "" << false << false;
    QTest::addRow("an empty first entry is an error") << 2 << 0 << "" << false << true;
    QTest::addRow("a text that is not a number is an error") << 2 << 1 << "1a" << true << true;
    // Written with the separator the locale does not use ("1,5" under the
    // point, "1.5" under the comma), the entry is not a number.
    QTest::addRow("the other separator than the locale's is an error") << 2 << 0 << "1,5" << false << true;
    QTest::addRow("an X filter of 0.5 is an error") << 2 << 0 << "0.5" << false << true;
    QTest::addRow("an X filter above 1000000 is an error") << 2 << 0 << "1000001" << false << true;
    QTest::addRow("an ND filter of 6.11 is an error") << 4 << 3 << "6.11" << true << true;
    QTest::addRow("a negative ND filter is an error") << 2 << 1 << "-0.1" << true << true;
    QTest::addRow("a wrong entry in the last frame in use is an error") << 8 << 7 << "0" << false << true;
    QTest::addRow("seven X filters of 1000000 leave the single range") << 7 << 6 << "1000000" << false << true;
    QTest::addRow("an ND filter of 6.1 passes") << 2 << 1 << "6.1" << true << false;
    // More digits than a single holds: read as singles, these would be the
    // limits themselves.
    QTest::addRow("an ND filter of 6.1000001 is an error") << 2 << 1 << "6.1000001" << true << true;
    QTest::addRow("an ND filter of 6.0999999 passes") << 2 << 1 << "6.0999999" << true << false;
    QTest::addRow("an ND filter of -1E-46 is an error") << 2 << 0 << "-1E-46" << true << true;
    QTest::addRow("an X filter of 1000000.01 is an error") << 3 << 2 << "1000000.01" << false << true;
    QTest::addRow("an X filter of 0.99999999 is an error") << 2 << 0 << "0.99999999" << false << true;
    // clang-format on
}

void tst_FrmFiltri::onlyTheFramesInUseAreChecked()
{
    QFETCH(int, numero);
    QFETCH(int, filtro);
    QFETCH(QString, testo);
    QFETCH(bool, nd);
    QFETCH(bool, errore);

    if (QTest::currentDataTag() == QByteArray("seven X filters of 1000000 leave the single range")) {
        ChooseNumber(7);
        for (int i = 0; i < 7; ++i) {
            TypeOver(TxtFi(i), QStringLiteral("1000000"));
            Click(OptFX(i));
        }
    } else {
        // The wrong entry is made while its frame is shown, then the count
        // is set.
        ChooseNumber(8);
        const bool altroSeparatore = testo.contains(QLatin1Char(','));
        TypeOver(TxtFi(filtro),
                 altroSeparatore && DecimalPoint() == QStringLiteral(",") ? QStringLiteral("1.5") : Loc(testo));
        Click(nd ? OptFND(filtro) : OptFX(filtro));
        ChooseNumber(numero);
    }
    Click(Button("CmdCalcolaFiltro"));

    QCOMPARE(Label("LblErrore")->isVisible(), errore);
    if (errore) {
        // The previous results stay.
        QCOMPARE(Label("LblXFiltri")->text(), QStringLiteral("1000"));
        QCOMPARE(Label("LblNDFiltri")->text(), QStringLiteral("3"));
        // Fixing the entry and computing again leaves the error state.
        TypeOver(TxtFi(filtro), QStringLiteral("1"));
        Click(Button("CmdCalcolaFiltro"));
        QVERIFY(!Label("LblErrore")->isVisible());
    }
}

void tst_FrmFiltri::editingComputesNothing()
{
    TypeOver(TxtFi(0), QString());
    Click(OptFX(1));
    ChooseNumber(3);
    TypeOver(TxtFi(2), QStringLiteral("x"));
    QCOMPARE(Label("LblXFiltri")->text(), QStringLiteral("1000"));
    QCOMPARE(Label("LblNDFiltri")->text(), QStringLiteral("3"));
    QVERIFY(!Label("LblErrore")->isVisible());
}

void tst_FrmFiltri::enterPressesTheDefaultButton_data()
{
    QTest::addColumn<QString>("controllo");
    QTest::addColumn<bool>("calcola");
    QTest::addColumn<bool>("visibile");

    // clang-format off
    QTest::addRow("Enter in the first entry computes") << "TxtFi_0" << true << true;
    QTest::addRow("Enter in the second entry computes") << "TxtFi_1" << true << true;
    QTest::addRow("Enter on an option button computes") << "OptFND_1" << true << true;
    QTest::addRow("Enter on the scroll bar computes") << "ScrNumFiltri" << true << true;
    QTest::addRow("Enter on Chiudi presses Chiudi") << "CmdEsci" << false << false;
    QTest::addRow("Enter on the transfer button transfers") << "CmdTrasferisci" << false << false;
    // clang-format on
}

void tst_FrmFiltri::enterPressesTheDefaultButton()
{
    QFETCH(QString, controllo);
    QFETCH(bool, calcola);
    QFETCH(bool, visibile);

    // 100 × 10 = 1000 is the result already shown: ND 2 makes it 10000.
    TypeOver(TxtFi(1), QStringLiteral("2"));
    auto *w = Find<QWidget>(controllo);
    w->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), w);
    QTest::keyClick(w, Qt::Key_Return);

    QCOMPARE(finestra->isVisible(), visibile);
    QCOMPARE(Label("LblXFiltri")->text(), calcola ? QStringLiteral("10000") : QStringLiteral("1000"));
    QCOMPARE(Label("LblNDFiltri")->text(), calcola ? QStringLiteral("4") : QStringLiteral("3"));
    if (controllo == QStringLiteral("CmdTrasferisci")) {
        QCOMPARE(Transfers(), (QList<QStringList>{{"3", "1000"}}));
    } else {
        QCOMPARE(Transfers(), QList<QStringList>());
    }
}

void tst_FrmFiltri::escapeClosesNothing()
{
    TypeOver(TxtFi(0), QStringLiteral("1000"));
    for (const char *name : {"TxtFi_0", "ScrNumFiltri", "OptFX_0", "CmdCalcolaFiltro"}) {
        auto *w = Find<QWidget>(QString::fromLatin1(name));
        w->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w, Qt::Key_Escape);
        QVERIFY2(finestra && finestra->isVisible(), name);
    }
    QTest::qWait(0);
    QVERIFY(!finestra.isNull());
    QVERIFY(finestra->isVisible());
    QCOMPARE(TxtFi(0)->text(), QStringLiteral("1000"));
    QCOMPARE(Label("LblXFiltri")->text(), QStringLiteral("1000"));
    QCOMPARE(Transfers(), QList<QStringList>());
}

void tst_FrmFiltri::theTabOrderFollowsTheFrames_data()
{
    QTest::addColumn<int>("numero");
    QTest::addColumn<bool>("ndPrimo");
    QTest::addColumn<QStringList>("ordine");

    // clang-format off
    QTest::addRow("two frames: the first entry before its pair, the second pair before its entry") << 2 << false << QStringList{"TxtFi_0", "ScrNumFiltri", "OptFX_0", "CmdCalcolaFiltro", "OptFND_1", "TxtFi_1", "CmdTrasferisci", "CmdEsci", "TxtFi_0"};
    QTest::addRow("ND chosen in the first frame: Tab lands on ND") << 2 << true << QStringList{"TxtFi_0", "ScrNumFiltri", "OptFND_0", "CmdCalcolaFiltro", "OptFND_1", "TxtFi_1", "CmdTrasferisci", "CmdEsci", "TxtFi_0"};
    QTest::addRow("four frames: the hidden ones are skipped") << 4 << false << QStringList{"TxtFi_0", "ScrNumFiltri", "OptFX_0", "CmdCalcolaFiltro", "OptFND_1", "TxtFi_1", "OptFX_2", "TxtFi_2", "OptFX_3", "TxtFi_3", "CmdTrasferisci", "CmdEsci", "TxtFi_0"};
    QTest::addRow("eight frames, in frame order") << 8 << false << QStringList{"TxtFi_0", "ScrNumFiltri", "OptFX_0", "CmdCalcolaFiltro", "OptFND_1", "TxtFi_1", "OptFX_2", "TxtFi_2", "OptFX_3", "TxtFi_3", "OptFX_4", "TxtFi_4", "OptFX_5", "TxtFi_5", "OptFX_6", "TxtFi_6", "OptFX_7", "TxtFi_7", "CmdTrasferisci", "CmdEsci", "TxtFi_0"};
    // clang-format on
}

void tst_FrmFiltri::theTabOrderFollowsTheFrames()
{
    QFETCH(int, numero);
    QFETCH(bool, ndPrimo);
    QFETCH(QStringList, ordine);

    ChooseNumber(numero);
    if (ndPrimo) {
        Click(OptFND(0));
    }
    TxtFi(0)->setFocus(Qt::TabFocusReason);
    QStringList visti{QApplication::focusWidget()->objectName()};
    for (int i = 1; i < ordine.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visti << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visti, ordine);

    // Shift+Tab walks the same way back.
    QStringList indietro{QApplication::focusWidget()->objectName()};
    for (int i = 1; i < ordine.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        indietro.prepend(QApplication::focusWidget()->objectName());
    }
    QCOMPARE(indietro, ordine);
}

void tst_FrmFiltri::eachFrameKeepsItsOwnChoice()
{
    ChooseNumber(8);
    Click(OptFND(3));
    QVERIFY(OptFND(3)->isChecked());
    QVERIFY(!OptFX(3)->isChecked());
    for (int i = 0; i < 8; ++i) {
        if (i == 3) {
            continue;
        }
        const bool nd = i == 1;
        QVERIFY2(OptFND(i)->isChecked() == nd && OptFX(i)->isChecked() != nd, qPrintable(Frame1(i)->title()));
    }

    // The whole rectangle of a button is clickable, past its caption too.
    QTest::mouseClick(OptFND(2), Qt::LeftButton, Qt::NoModifier,
                      QPoint(OptFND(2)->width() - 3, OptFND(2)->height() / 2));
    QVERIFY(OptFND(2)->isChecked());
    QVERIFY(!OptFX(2)->isChecked());
    Click(OptFX(2));

    // Clicking the selected button keeps it selected.
    Click(OptFND(3));
    QVERIFY(OptFND(3)->isChecked());
    Click(OptFX(0));
    QVERIFY(OptFX(0)->isChecked());
    QVERIFY(!OptFND(0)->isChecked());

    // The choice counts at the next computation: 100 × 10 × 10 (ND 1 in
    // frame 3), the rest X 1.
    TypeOver(TxtFi(3), QStringLiteral("1"));
    Click(Button("CmdCalcolaFiltro"));
    QCOMPARE(Label("LblXFiltri")->text(), QStringLiteral("10000"));
    QCOMPARE(Label("LblNDFiltri")->text(), QStringLiteral("4"));
}

void tst_FrmFiltri::arrowKeysMoveBetweenXAndND_data()
{
    QTest::addColumn<int>("tasto");
    // clang-format off
    QTest::addRow("Down") << int(Qt::Key_Down);
    QTest::addRow("Up") << int(Qt::Key_Up);
    QTest::addRow("Right") << int(Qt::Key_Right);
    QTest::addRow("Left") << int(Qt::Key_Left);
    // clang-format on
}

void tst_FrmFiltri::arrowKeysMoveBetweenXAndND()
{
    QFETCH(int, tasto);
    const auto key = static_cast<Qt::Key>(tasto);

    QSignalSpy clicFND(OptFND(0), &QRadioButton::clicked);
    OptFX(0)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(OptFX(0), key);
    QCOMPARE(QApplication::focusWidget(), OptFND(0));
    QVERIFY(OptFND(0)->isChecked());
    QVERIFY(!OptFX(0)->isChecked());
    QCOMPARE(clicFND.count(), 1);
    // The neighbouring frame is not touched, and the window computes
    // nothing.
    QVERIFY(OptFND(1)->isChecked());
    QCOMPARE(Label("LblXFiltri")->text(), QStringLiteral("1000"));

    QTest::keyClick(OptFND(0), key);
    QCOMPARE(QApplication::focusWidget(), OptFX(0));
    QVERIFY(OptFX(0)->isChecked());
    QVERIFY(OptFND(1)->isChecked());

    // The same from the "ND" of the next frame.
    OptFND(1)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(OptFND(1), key);
    QCOMPARE(QApplication::focusWidget(), OptFX(1));
    QVERIFY(OptFX(1)->isChecked());
    QVERIFY(OptFX(0)->isChecked());
}

void tst_FrmFiltri::theTransferHandsOverDensityAndFactorThenHides_data()
{
    QTest::addColumn<QList<FilterSetting>>("filtri");
    QTest::addColumn<QString>("densita");
    QTest::addColumn<QString>("fattore");

    // clang-format off
    QTest::addRow("the defaults hand over 3 and 1000") << QList<FilterSetting>{} << "3" << "1000";
    QTest::addRow("two ND filters of 0.3 hand over 0.6 and 3.9") << QList<FilterSetting>{{"0.3", true}, {"0.3", true}} << "0.6" << "3.9";
    QTest::addRow("two ND filters of 6.1 hand over 12.1 and the factor in full") << QList<FilterSetting>{{"6.1", true}, {"6.1", true}} << "12.1" << "1.584892E+12";
    QTest::addRow("ND 6.1 with X 1 hands over 6 and 1258925") << QList<FilterSetting>{{"6.1", true}, {"1", false}} << "6" << "1258925";
    QTest::addRow("three ND filters of 4 hand over 12 and 1E+12") << QList<FilterSetting>{{"4", true}, {"4", true}, {"4", true}} << "12" << "1E+12";
    // clang-format on
}

void tst_FrmFiltri::theTransferHandsOverDensityAndFactorThenHides()
{
    QFETCH(QList<FilterSetting>, filtri);
    QFETCH(QString, densita);
    QFETCH(QString, fattore);

    if (!filtri.isEmpty()) {
        SetFilters(filtri);
        Click(Button("CmdCalcolaFiltro"));
        QVERIFY(!Label("LblErrore")->isVisible());
    }

    // Whether the window was still shown when the texts were handed over:
    // the receiver's writes run inside the transfer.
    QStringList alTrasferimento;
    connect(finestra, &FrmFiltri::DatiTrasferiti, this,
            [&] { alTrasferimento << (finestra->isVisible() ? "shown" : "hidden"); });
    Click(Button("CmdTrasferisci"));

    QCOMPARE(Transfers(), (QList<QStringList>{{Loc(densita), Loc(fattore)}}));
    QCOMPARE(alTrasferimento, QStringList{"shown"});
    QVERIFY(!finestra->isVisible());
    QVERIFY(!finestra.isNull());
}

void tst_FrmFiltri::everyTransferHandsTheTextsOverAgain()
{
    // Whether the texts differ from what the receiver holds is the
    // receiver's business: each click hands them over.
    Click(Button("CmdTrasferisci"));
    QVERIFY(!finestra->isVisible());
    finestra->show();
    QVERIFY(QTest::qWaitForWindowExposed(finestra));
    Click(Button("CmdTrasferisci"));
    QCOMPARE(Transfers(), (QList<QStringList>{{"3", "1000"}, {"3", "1000"}}));
    QVERIFY(!finestra->isVisible());
}

void tst_FrmFiltri::theTransferUsesTheLastSuccessfulComputation()
{
    // Entries changed after the computation are not read.
    SetFilters({{"0.3", true}, {"0.3", true}});
    Click(Button("CmdCalcolaFiltro"));
    TypeOver(TxtFi(0), QStringLiteral("5"));
    Click(OptFX(1));
    // A computation that ends in the error state changes nothing either.
    ChooseNumber(7);
    for (int i = 0; i < 7; ++i) {
        TypeOver(TxtFi(i), QStringLiteral("1000000"));
        Click(OptFX(i));
    }
    Click(Button("CmdCalcolaFiltro"));
    QVERIFY(Label("LblErrore")->isVisible());
    QCOMPARE(Label("LblXFiltri")->text(), Loc("3.981072"));
    QCOMPARE(Label("LblNDFiltri")->text(), Loc("0.6"));
    TypeOver(TxtFi(2), QString());
    Click(Button("CmdCalcolaFiltro"));
    QVERIFY(Label("LblErrore")->isVisible());

    Click(Button("CmdTrasferisci"));
    QCOMPARE(Transfers(), (QList<QStringList>{{Loc("0.6"), Loc("3.9")}}));
}

void tst_FrmFiltri::chiudiHidesAndKeepsEverything()
{
    SetFilters({{"2", false}, {"0.5", true}, {"3", false}, {"", false}});
    ChooseNumber(3);
    Click(Button("CmdCalcolaFiltro"));
    const QString fattore = Label("LblXFiltri")->text();
    QCOMPARE(fattore, Loc("18.97367"));
    Click(Button("CmdEsci"));
    QVERIFY(!finestra->isVisible());
    QTest::qWait(0);
    QVERIFY(!finestra.isNull());
    QCOMPARE(Transfers(), QList<QStringList>());

    finestra->show();
    QVERIFY(QTest::qWaitForWindowExposed(finestra));
    QCOMPARE(Scr()->value(), 3);
    QVERIFY(Frame1(2)->isVisible());
    QVERIFY(!Frame1(3)->isVisible());
    QCOMPARE(TxtFi(0)->text(), QStringLiteral("2"));
    QCOMPARE(TxtFi(1)->text(), Loc("0.5"));
    QVERIFY(OptFND(1)->isChecked());
    QCOMPARE(TxtFi(3)->text(), QString());
    QCOMPARE(Label("LblXFiltri")->text(), fattore);
    QCOMPARE(Label("LblNDFiltri")->text(), Loc("1.27"));
}

void tst_FrmFiltri::theCloseBoxDestroysTheWindow()
{
    TypeOver(TxtFi(0), QStringLiteral("7"));
    QVERIFY(finestra->close());
    QCOMPARE(Transfers(), QList<QStringList>());
    QTRY_VERIFY(finestra.isNull());

    Open();
    QCOMPARE(TxtFi(0)->text(), QStringLiteral("100"));
    QCOMPARE(Label("LblXFiltri")->text(), QStringLiteral("1000"));
}

void tst_FrmFiltri::theKeypadsDecimalKeyInEveryEntry_data()
{
    QTest::addColumn<int>("filtro");
    QTest::addColumn<TypedKey>("tasto");
    // What the key types under Italian and under C or English.
    QTest::addColumn<QString>("conVirgola");
    QTest::addColumn<QString>("conPunto");

    struct Tasto {
        const char *sentence;
        TypedKey tasto;
        const char *conVirgola;
        const char *conPunto;
    };
    // clang-format off
    const Tasto tasti[] = {
        {"the keypad's decimal key sending a point types the language's separator", KeypadPoint(), ",", "."},
        {"the keypad's decimal key sending a comma types the language's separator", KeypadComma(), ",", "."},
        {"the full stop key types a point", FullStop(), ".", "."},
        {"the comma key types a comma", Comma(), ",", ","},
    };
    // clang-format on
    for (int filtro = 0; filtro < 8; ++filtro) {
        for (const Tasto &tasto : tasti) {
            QTest::addRow("in the entry of filter %d %s", filtro + 1, tasto.sentence)
                << filtro << tasto.tasto << tasto.conVirgola << tasto.conPunto;
        }
    }
}

void tst_FrmFiltri::theKeypadsDecimalKeyInEveryEntry()
{
    QFETCH(int, filtro);
    QFETCH(TypedKey, tasto);
    QFETCH(QString, conVirgola);
    QFETCH(QString, conPunto);

    // Eight ND filters: 0.3 in this entry, typed with the key, and in the
    // next one, 0 in the others.
    QList<FilterSetting> filtri(8, FilterSetting{"0", true});
    filtri[(filtro + 1) % 8].text = "0.3";
    SetFilters(filtri);
    QLineEdit *entry = TxtFi(filtro);
    TypeOver(entry, "0");
    Press(entry, tasto);
    QTest::keyClicks(entry, "3");
    Click(Button("CmdCalcolaFiltro"));

    const QString typed = DecimalPoint() == "," ? conVirgola : conPunto;
    QCOMPARE(entry->text(), "0" + typed + "3");
    if (typed == DecimalPoint()) {
        QVERIFY(!Label("LblErrore")->isVisible());
        QCOMPARE(Label("LblXFiltri")->text(), Loc("3.981072"));
        QCOMPARE(Label("LblNDFiltri")->text(), Loc("0.6"));
    } else {
        // The other separator is no number, as typed or pasted: the error,
        // and the previous results stay.
        QVERIFY(Label("LblErrore")->isVisible());
        QCOMPARE(Label("LblXFiltri")->text(), QStringLiteral("1000"));
        QCOMPARE(Label("LblNDFiltri")->text(), QStringLiteral("3"));
    }
}

QTEST_MAIN(tst_FrmFiltri)
#include "tst_frmfiltri.moc"
