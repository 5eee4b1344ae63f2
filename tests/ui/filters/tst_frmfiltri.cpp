// SPDX-License-Identifier: MIT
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

// Converts one length. Rectangles go through Twips(); this is for the two lines, whose ends must
// be converted point by point.
int Px(int twips) { return TwipsToPixels(twips); }

}  // namespace

// Each test drives a real, shown window through its controls, found by object name, and reads the
// results back from the labels. init() opens a new window and cleanup() deletes it, for each row
// of a _data function too, so no test sees the entries of another. A test starts from the defaults
// 100 as X and 1 as ND, already computed as 1000 and 3, and many expectations of an unchanged
// result rest on those two texts.
class tst_FrmFiltri : public QObject {
    Q_OBJECT

private slots:
    // Qt Test finds the slots by name: initTestCase() runs once, init() and cleanup() run around
    // each test, and a slot ending in _data supplies the rows of the slot it is named after.
    // Renaming one of a pair separates the test from its rows.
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
    // Looks the control up in the present window_ at each call, so a test that opens a second
    // window with Open() gets that window's controls and holds no pointer into the first.
    template <typename T> T *Find(const QString &name) const { return FindControl<T>(window_, name); }
    // The index counts from 0 while the titles count from one: TxtFi(0) lies in "Primo filtro",
    // TxtFi(7) in "Ottavo filtro". The same holds for the option buttons and the frames.
    QLineEdit *TxtFi(int i) const { return Find<QLineEdit>(QStringLiteral("TxtFi_%1").arg(i)); }
    QRadioButton *OptFX(int i) const { return Find<QRadioButton>(QStringLiteral("OptFX_%1").arg(i)); }
    QRadioButton *OptFND(int i) const { return Find<QRadioButton>(QStringLiteral("OptFND_%1").arg(i)); }
    QGroupBox *Frame1(int i) const { return Find<QGroupBox>(QStringLiteral("Frame1_%1").arg(i)); }
    QScrollBar *Scr() const { return Find<QScrollBar>(QStringLiteral("ScrNumFiltri")); }
    QLabel *Label(const char *name) const { return Find<QLabel>(QString::fromLatin1(name)); }
    QPushButton *Button(const char *name) const { return Find<QPushButton>(QString::fromLatin1(name)); }

    void Open();
    void ChooseNumber(int n) const;
    void SetFilters(const QList<FilterSetting> &filters) const;

    // The transfers emitted since the window was opened: the density and
    // the factor of each.
    QList<QStringList> Transfers() const;

    // A guarded pointer, because the window can delete itself when it is closed: it then reads as
    // null, which the tests of closing and hiding rely on.
    QPointer<FrmFiltri> window_;
    // Belongs to the window now in window_: Open() replaces both together, so the count of
    // transfers starts again from none.
    std::unique_ptr<QSignalSpy> transfers_;
};

// The fonts must be there before the first window is built, since the tests compare font families
// and measure captions against their controls.
void tst_FrmFiltri::initTestCase() { ombrafot::InstallFonts(); }

void tst_FrmFiltri::init() { Open(); }

void tst_FrmFiltri::cleanup()
{
    // The spy goes before the window it listens to.
    transfers_.reset();
    // Deleting is harmless if the window has already destroyed itself: the guarded pointer is null
    // by then.
    delete window_;
}

// Builds a window, attaches the spy and waits until the window is shown and active. Called by
// init(), and once more by the test that destroys its window.
void tst_FrmFiltri::Open()
{
    // Without a parent, the window belongs to the test: cleanup() deletes it unless closing it did
    // so first.
    window_ = new FrmFiltri();
    // Attached before the window is shown, so that a transfer emitted while it opens would be
    // counted too.
    transfers_ = std::make_unique<QSignalSpy>(window_, &FrmFiltri::DataTransferred);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_));
    // Keyboard focus needs an active window: without this wait QApplication::focusWidget() could
    // be null, and the tests of Enter, Tab and the arrow keys depend on it.
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_));
}

QList<QStringList> tst_FrmFiltri::Transfers() const
{
    QList<QStringList> list;
    // The spy keeps one list of arguments for each emission, in order. They are only read here, so
    // a test may call Transfers() several times and get the earlier transfers again.
    for (const QList<QVariant> &arguments : *transfers_) {
        // The signal carries the density first and the factor second, the reverse of the order in
        // the combination rows: the defaults come out as {"3", "1000"}.
        list.append({arguments.at(0).toString(), arguments.at(1).toString()});
    }
    return list;
}

// Sets how many frames are in use, through the scroll bar as a user would. n has to lie in the
// bar's range, 2 to 8.
void tst_FrmFiltri::ChooseNumber(int n) const { StepTo(Scr(), n); }

void tst_FrmFiltri::SetFilters(const QList<FilterSetting> &filters) const
{
    // The qualified name is needed: inside the class a plain SetFilters would find this member,
    // which hides the helper of the same name.
    ombrafot::testing::SetFilters(window_, filters);
}

void tst_FrmFiltri::theLocaleIsTheOneAskedFor()
{
    // The CTest entry that runs this under an Italian locale says so; a
    // silent fallback to the point would let the comma cases pass unseen.
    const QString mismatch = LocaleMismatch();
    // An empty text means that the locale matches; otherwise the text itself becomes the failure
    // message.
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

// Nothing has been clicked yet, so the results must come from the opening itself: X 100 and ND 1
// give 100 × 10^1 = 1000, whose logarithm is 3.
void tst_FrmFiltri::firstOpeningShowsTheDefaultsComputed()
{
    QCOMPARE(window_->windowTitle(), QStringLiteral("Calcolo della densità con più filtri"));
    QCOMPARE(window_->objectName(), QStringLiteral("FrmFiltri"));
    QVERIFY(!window_->isModal());

    // isVisible() is true only if the parents are shown as well, so these checks need the window
    // that Open() has already put on the screen.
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
    // The hidden frames hold X 1, a factor that leaves a product as it is, so bringing them into
    // use does not alter the result until an entry is changed.
    for (int i = 2; i < 8; ++i) {
        QCOMPARE(TxtFi(i)->text(), QStringLiteral("1"));
        QVERIFY(OptFX(i)->isChecked());
    }

    QCOMPARE(Scr()->value(), 2);
    QCOMPARE(Scr()->minimum(), 2);
    QCOMPARE(Scr()->maximum(), 8);
    QCOMPARE(Scr()->orientation(), Qt::Vertical);
    // Not inverted, the minimum is at the top: moving down adds filters.
    QVERIFY(!Scr()->invertedAppearance());

    QCOMPARE(Label("LblXFiltri")->text(), QStringLiteral("1000"));
    QCOMPARE(Label("LblNDFiltri")->text(), QStringLiteral("3"));
    // The error label has its text from the start and is only shown or hidden, so the tests below
    // ask for its visibility and not for its text.
    QVERIFY(!Label("LblErrore")->isVisible());
    QCOMPARE(Label("LblErrore")->text(), QStringLiteral("Errore!!!"));

    QCOMPARE(QApplication::focusWidget(), TxtFi(0));
    // The default button is what Enter presses from the entries, the option buttons and the scroll
    // bar; enterPressesTheDefaultButton() goes through them.
    QVERIFY(Button("CmdCalcolaFiltro")->isDefault());
}

void tst_FrmFiltri::theWindowIsFixedMinimizableAndHasItsOwnIcon()
{
    QCOMPARE(window_->geometry(), QRect(123, 118, 627, 440));
    // Equal minimum and maximum sizes are what make the window fixed.
    QCOMPARE(window_->minimumSize(), QSize(627, 440));
    QCOMPARE(window_->maximumSize(), QSize(627, 440));
    const Qt::WindowFlags flags = window_->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    // Closing the window therefore destroys it, while "Chiudi" and the transfer only hide it.
    // chiudiHidesAndKeepsEverything() and theCloseBoxDestroysTheWindow() hold the two apart.
    QVERIFY(window_->testAttribute(Qt::WA_DeleteOnClose));

    const QIcon icon = window_->windowIcon();
    QVERIFY(!icon.isNull());
    QCOMPARE(icon.availableSizes(), (QList<QSize>{QSize(16, 16), QSize(32, 32)}));
    // Compared by pixels with the application's icon, since a window without an icon of its own
    // would hand back that one and still pass the check for null.
    QVERIFY(icon.pixmap(32, 32).toImage() != QApplication::windowIcon().pixmap(32, 32).toImage());
    // A disc with a hole: the centre is transparent, the ring is not.
    const QImage large = icon.pixmap(32, 32).toImage();
    QCOMPARE(qAlpha(large.pixel(16, 16)), 0);
    // Ten pixels above the centre of the 32 by 32 image, which is on the ring and must be fully
    // opaque.
    QCOMPARE(qAlpha(large.pixel(16, 6)), 255);
}

// Each rectangle is in the coordinates of the named container: the credit line's 240, 240 counts
// from the corner of Frame6, not from that of the window.
void tst_FrmFiltri::theControlsStandWhereTheTwipsPutThem_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("container");
    QTest::addColumn<QRect>("expectedRect");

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
    // The two ends are converted first and subtracted afterwards, so the last pixel covered is
    // Px(5040) - 1 however the conversion rounds. The test of the colours looks at that very
    // pixel.
    QTest::addRow("Line1 runs right from (3360, 5760) to (5040, 5760)") << "Line1" << "FrmFiltri" << QRect(Px(3360), Px(5760), Px(5040) - Px(3360), 1);
    // The frames fill the left column first: 0 to 3 stand at 3720, 4 to 7 at 6600. Frame 5, for
    // example, is at 6600, 1440. The tops lie 1320 apart and a frame is 1215 high, so 105 twips
    // stay free between two of them.
    const int left[] = {3720, 3720, 3720, 3720, 6600, 6600, 6600, 6600};
    const int top[] = {120, 1440, 2760, 4080, 120, 1440, 2760, 4080};
    for (int i = 0; i < 8; ++i) {
        QTest::addRow("filter frame %d", i) << QStringLiteral("Frame1_%1").arg(i) << "FrmFiltri" << Twips(left[i], top[i], 2655, 1215);
        // clang-format on
    }
}

void tst_FrmFiltri::theControlsStandWhereTheTwipsPutThem()
{
    QFETCH(QString, name);
    QFETCH(QString, container);
    QFETCH(QRect, expectedRect);

    auto *w = Find<QWidget>(name);
    // The parent is checked before the geometry, because a position means nothing without the
    // container it is measured from.
    QCOMPARE(w->parentWidget()->objectName(), container);
    QCOMPARE(w->geometry(), expectedRect);
}

void tst_FrmFiltri::theFramesShareOneInnerLayout()
{
    for (int i = 0; i < 8; ++i) {
        QCOMPARE(TxtFi(i)->parentWidget(), Frame1(i));
        // Qt makes option buttons with the same parent exclude each other, so X and ND must both
        // be children of their own frame: that is what gives each filter a separate choice.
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
    const QStringList titles{"Primo filtro",  "Secondo filtro", "Terzo filtro",   "Quarto filtro",
                             "Quinto filtro", "Sesto filtro",   "Settimo filtro", "Ottavo filtro"};
    for (int i = 0; i < 8; ++i) {
        QCOMPARE(Frame1(i)->title(), titles[i]);
    }
    // No option button lies on the window itself.
    for (QRadioButton *opt : window_->findChildren<QRadioButton *>()) {
        // Buttons placed directly on the window would form one more exclusive group outside the
        // frames.
        QVERIFY(opt->parentWidget() != window_);
    }
}

void tst_FrmFiltri::fontsAndCaptions()
{
    const QFont base = ombrafot::DefaultFont();
    for (QWidget *w : window_->findChildren<QWidget *>()) {
        // The error label and the credit line have fonts of their own, checked further down. Names
        // starting with "qt_" are those Qt gives to the parts it creates inside its own widgets.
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
    const QFont credit = Label("Label19")->font();
    QCOMPARE(credit, ombrafot::BoldFont());
    QCOMPARE(credit.pointSizeF(), 8.25);
    // QFont only tells what was asked for; QFontInfo tells which face was found, so a missing bold
    // face shows up here.
    QVERIFY(QFontInfo(credit).bold());
    const QFont errorFont = Label("LblErrore")->font();
    QCOMPARE(errorFont.family(), ombrafot::ErrorFont().family());
    QCOMPARE(errorFont.pointSizeF(), 24.0);
    QVERIFY(errorFont.bold() && errorFont.italic() && errorFont.underline());
    // The label takes its colour from the palette's highlight, and the drawing test counts pixels
    // of that same colour.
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
    for (QLabel *l : window_->findChildren<QLabel *>()) {
        const QRect area = l->contentsRect();
        // Lays the text out as the label would, wrapped to the width of its contents, and returns
        // the space it takes. Text with too many lines, or a word wider than the label, gives a
        // rectangle that reaches outside the area.
        const QRect text = l->fontMetrics().boundingRect(area, int(l->alignment()) | Qt::TextWordWrap, l->text());
        QVERIFY2(area.contains(text), qPrintable(QStringLiteral("%1 %2x%3 in %4x%5 (%6)")
                                                     .arg(l->objectName())
                                                     .arg(text.width())
                                                     .arg(text.height())
                                                     .arg(area.width())
                                                     .arg(area.height())
                                                     .arg(QFontInfo(l->font()).family())));
    }
    // "Errore!!!" is one word: it cannot wrap, and its slanted ink must fit.
    QLabel *errorLabel = Label("LblErrore");
    // The tight rectangle covers the drawn ink and not just the advance of the letters, so the
    // overhang of the italic ones is counted.
    const QRect ink = errorLabel->fontMetrics().tightBoundingRect(errorLabel->text());
    QVERIFY2(ink.width() <= errorLabel->contentsRect().width(), qPrintable(QString::number(ink.width())));
    for (QPushButton *b : window_->findChildren<QPushButton *>()) {
        QStyleOptionButton opt;
        opt.initFrom(b);
        // The area inside the button's border and margins, as the style in use defines it: a
        // caption may fit the button and still not fit here.
        const QRect area = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
        const QRect text = b->fontMetrics().boundingRect(area, Qt::AlignCenter | Qt::TextWordWrap, b->text());
        QVERIFY2(area.contains(text), qPrintable(b->objectName()));
    }
    for (QRadioButton *r : window_->findChildren<QRadioButton *>()) {
        // The size hint counts the round indicator and its gap as well as the caption, so the
        // whole control has to fit its rectangle.
        QVERIFY2(r->sizeHint().width() <= r->width() && r->sizeHint().height() <= r->height(),
                 qPrintable(r->objectName()));
    }
    for (QGroupBox *g : window_->findChildren<QGroupBox *>()) {
        // The 16 pixels leave room for the frame's line on both sides of the title. Frame6 has an
        // empty title and passes with a width of 0.
        QVERIFY2(g->fontMetrics().horizontalAdvance(g->title()) < g->width() - 16, qPrintable(g->objectName()));
    }
}

void tst_FrmFiltri::theLinesAndTheErrorAreDrawnInTheirColours()
{
    const QImage windowImage = window_->grab().toImage();
    const QColor text = window_->palette().color(QPalette::WindowText);
    // The top and the middle of the upright line, the corner, then the middle and the last pixel
    // of the level line. The corner belongs to the level line, as the upright one stops a pixel
    // above it.
    for (const QPoint p : {QPoint(Px(3360), Px(5400)), QPoint(Px(3360), Px(5580)), QPoint(Px(3360), Px(5760)),
                           QPoint(Px(4200), Px(5760)), QPoint(Px(5040) - 1, Px(5760))}) {
        QVERIFY2(windowImage.pixelColor(p) == text, qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
    }
    // One pixel wide.
    QVERIFY(windowImage.pixelColor(Px(3360) + 1, Px(5580)) != text);
    QVERIFY(windowImage.pixelColor(Px(3360) - 1, Px(5580)) != text);
    QVERIFY(windowImage.pixelColor(Px(4200), Px(5760) + 1) != text);
    QVERIFY(windowImage.pixelColor(Px(4200), Px(5760) - 1) != text);

    // An empty entry is the shortest way to the error state, which shows the label that is
    // examined next.
    TypeOver(TxtFi(0), QString());
    Click(Button("CmdCalcolaFiltro"));
    QLabel *errorLabel = Label("LblErrore");
    QVERIFY(errorLabel->isVisible());
    const QImage img = errorLabel->grab().toImage();
    const QColor highlight = errorLabel->palette().color(QPalette::Highlight);
    // Counts only exact matches. Smoothed edges blend with the background and drop out, so more
    // than 100 hits mean that the strokes really are filled with the highlight colour.
    int pixel = 0;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            pixel += img.pixelColor(x, y) == highlight ? 1 : 0;
        }
    }
    QVERIFY2(pixel > 100, qPrintable(QString::number(pixel)));
}

void tst_FrmFiltri::theScrollBarShowsAndHidesFrames()
{
    ChooseNumber(5);
    QCOMPARE(Scr()->value(), 5);
    const QStringList titles{QStringLiteral("Terzo filtro"), QStringLiteral("Quarto filtro"),
                             QStringLiteral("Quinto filtro")};
    for (int i = 2; i < 5; ++i) {
        QVERIFY(Frame1(i)->isVisible());
        // titles starts at the third filter, hence i - 2: frame 4 is compared with titles[2],
        // "Quinto filtro".
        QCOMPARE(Frame1(i)->title(), titles[i - 2]);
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
        // Frames i and i + 4 stand side by side, as 0 with 4 and 3 with 7.
        QCOMPARE(Frame1(i + 4)->y(), Frame1(i)->y());
    }
    QVERIFY(Frame1(4)->x() > Frame1(0)->x() + Frame1(0)->width());

    // Going back down must hide what was shown: a window that only ever showed frames would pass
    // up to here.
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
    // Filled by hand from the bar's public values, because the method with which QScrollBar fills
    // such an option is protected. The style needs it to say where the arrows, the track and the
    // thumb lie.
    QStyleOptionSlider opt;
    opt.initFrom(scr);
    opt.orientation = Qt::Vertical;
    opt.minimum = scr->minimum();
    opt.maximum = scr->maximum();
    opt.sliderPosition = scr->sliderPosition();
    opt.sliderValue = scr->value();
    opt.singleStep = scr->singleStep();
    opt.pageStep = scr->pageStep();
    // Refreshes the position and the value at each call, since the thumb moves with every click
    // and the track areas above and below it change with it. A rectangle kept from before could
    // put the next click on the wrong part.
    auto area = [&](QStyle::SubControl sc) {
        opt.sliderPosition = scr->sliderPosition();
        opt.sliderValue = scr->value();
        return scr->style()->subControlRect(QStyle::CC_ScrollBar, &opt, sc, scr);
    };

    // The lower arrow and the track below the thumb each add one.
    QTest::mouseClick(scr, Qt::LeftButton, Qt::NoModifier, area(QStyle::SC_ScrollBarAddLine).center());
    // From 2 to 3 filters, so the third frame, index 2, appears.
    QCOMPARE(scr->value(), 3);
    QVERIFY(Frame1(2)->isVisible());
    QTest::mouseClick(scr, Qt::LeftButton, Qt::NoModifier, area(QStyle::SC_ScrollBarAddPage).center());
    // A click on the track moves by a page, so the page step has to be 1 like the single step: a
    // larger one would skip a count.
    QCOMPARE(scr->value(), 4);
    QVERIFY(Frame1(3)->isVisible());
    QTest::mouseClick(scr, Qt::LeftButton, Qt::NoModifier, area(QStyle::SC_ScrollBarSubLine).center());
    QCOMPARE(scr->value(), 3);
    QVERIFY(!Frame1(3)->isVisible());

    // Dragging the thumb to the bottom shows nothing until it is let go,
    // and then changes the count once.
    QSignalSpy changes(scr, &QScrollBar::valueChanged);
    const QPoint start = area(QStyle::SC_ScrollBarSlider).center();
    // Just above the lower arrow, which is far enough down for the thumb to reach its end.
    const QPoint a(start.x(), area(QStyle::SC_ScrollBarAddLine).top() - 2);
    QTest::mousePress(scr, Qt::LeftButton, Qt::NoModifier, start);
    // Several small moves, as a hand makes them, give the bar many chances to report a value too
    // early. The move after the loop ends exactly on the target, which steps of 10 may miss.
    for (int y = start.y(); y <= a.y(); y += 10) {
        QTest::mouseMove(scr, QPoint(start.x(), y));
    }
    QTest::mouseMove(scr, a);
    // While the thumb is held only the slider position changes; the value, and with it the frames,
    // waits for the release.
    QVERIFY(scr->sliderPosition() > 3);
    QCOMPARE(changes.count(), 0);
    QVERIFY(!Frame1(3)->isVisible());
    QTest::mouseRelease(scr, Qt::LeftButton, Qt::NoModifier, a);
    // One change from 3 straight to 8, with no count in between reported.
    QCOMPARE(changes.count(), 1);
    QCOMPARE(scr->value(), 8);
    QVERIFY(Frame1(7)->isVisible());
}

// Each filter is its text and whether ND is chosen, written with a point and put into the locale's
// form for the comparison. The factors show at most seven digits, and the densities are the
// logarithm of the factor cut, not rounded, to two decimals.
void tst_FrmFiltri::combinationsThroughTheWindow_data()
{
    QTest::addColumn<QList<FilterSetting>>("filters");
    QTest::addColumn<QString>("factor");
    QTest::addColumn<QString>("density");

    // clang-format off
    QTest::addRow("two ND filters of 0.3 give 3.981072 and 0.6") << QList<FilterSetting>{{"0.3", true}, {"0.3", true}} << "3.981072" << "0.6";
    // The shown factor lies slightly below 10^12.2, so its logarithm is about 12.1999997, and
    // cutting it after two decimals leaves 12.19.
    QTest::addRow("two ND filters of 6.1 give 1.584892E+12 and 12.19, not 12.2") << QList<FilterSetting>{{"6.1", true}, {"6.1", true}} << "1.584892E+12" << "12.19";
    QTest::addRow("X 1 with ND 0.32 gives 0.31, not 0.32") << QList<FilterSetting>{{"1", false}, {"0.32", true}} << "2.089296" << "0.31";
    QTest::addRow("X 1 with ND 0.4 gives 0.39") << QList<FilterSetting>{{"1", false}, {"0.4", true}} << "2.511886" << "0.39";
    // A factor of seven digits is still written out; the row with 1E+07 has one of eight digits
    // and goes over to the exponent.
    QTest::addRow("ND 6.1 with X 1 gives 1258925 and 6.09") << QList<FilterSetting>{{"6.1", true}, {"1", false}} << "1258925" << "6.09";
    QTest::addRow("three ND filters of 4 give 1E+12 and 12") << QList<FilterSetting>{{"4", true}, {"4", true}, {"4", true}} << "1E+12" << "12";
    QTest::addRow("X 100 with X 100000 is written in exponent form") << QList<FilterSetting>{{"100", false}, {"100000", false}} << "1E+07" << "7";
    // Six times 1000000 is 1E+36, and 340 makes it 3.4E+38, just under the largest single, about
    // 3.4028E+38. Its logarithm, 38.531, is cut to 38.53.
    QTest::addRow("six X filters of 1000000 and one of 340 still fit a single") << QList<FilterSetting>{{"1000000", false}, {"1000000", false}, {"1000000", false}, {"1000000", false}, {"1000000", false}, {"1000000", false}, {"340", false}} << "3.4E+38" << "38.53";
    // The power of ten of an ND filter multiplies the product in double:
    // rounded to single first, these give 5.011872 and 0.69, 1258.925 and 3.09.
    QTest::addRow("ND 0.3 with ND 0.4 give 5.011873 and 0.7") << QList<FilterSetting>{{"0.3", true}, {"0.4", true}} << "5.011873" << "0.7";
    QTest::addRow("X 100 with ND 1.1 give 1258.926 and 3.1") << QList<FilterSetting>{{"100", false}, {"1.1", true}} << "1258.926" << "3.1";
    // X 1 and ND 0 are the lowest values allowed and both stand for a factor of 1, so the density
    // is 0 and must be shown as "0".
    QTest::addRow("eight filters at the bounds X 1 and ND 0 give 1 and 0") << QList<FilterSetting>{{"1", false}, {"0", true}, {"1", false}, {"0", true}, {"1", false}, {"0", true}, {"1", false}, {"0", true}} << "1" << "0";
    // clang-format on
}

void tst_FrmFiltri::combinationsThroughTheWindow()
{
    QFETCH(QList<FilterSetting>, filters);
    QFETCH(QString, factor);
    QFETCH(QString, density);

    SetFilters(filters);
    // Computes with Enter in the first entry instead of a click, so these rows cover that way as
    // well.
    QTest::keyClick(TxtFi(0), Qt::Key_Return);
    QCOMPARE(Label("LblXFiltri")->text(), Loc(factor));
    QCOMPARE(Label("LblNDFiltri")->text(), Loc(density));
    QVERIFY(!Label("LblErrore")->isVisible());
}

// count is the number of frames in use at the computation, filter the index from 0 of the frame
// that gets the text. With a count of 2, filter 1 is the last one still checked.
void tst_FrmFiltri::onlyTheFramesInUseAreChecked_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("nd");
    QTest::addColumn<bool>("errorShown");

    // clang-format off
    QTest::addRow("an empty entry in a shown frame is an error") << 3 << 2 << "" << false << true;
    // Frame 5 lies outside the two in use: its empty entry stays there and must not count.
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
    // Each entry is valid alone; the product, 1E+42, is what a single cannot hold. The test
    // recognises this row by its exact name, so the two texts have to change together.
    QTest::addRow("seven X filters of 1000000 leave the single range") << 7 << 6 << "1000000" << false << true;
    QTest::addRow("an ND filter of 6.1 passes") << 2 << 1 << "6.1" << true << false;
    // More digits than a single holds: read as singles, these would be the
    // limits themselves.
    QTest::addRow("an ND filter of 6.1000001 is an error") << 2 << 1 << "6.1000001" << true << true;
    QTest::addRow("an ND filter of 6.0999999 passes") << 2 << 1 << "6.0999999" << true << false;
    // The smallest single above zero is about 1.4E-45: a value of this size would turn into 0
    // there, and its sign would no longer make it an error.
    QTest::addRow("an ND filter of -1E-46 is an error") << 2 << 0 << "-1E-46" << true << true;
    QTest::addRow("an X filter of 1000000.01 is an error") << 3 << 2 << "1000000.01" << false << true;
    QTest::addRow("an X filter of 0.99999999 is an error") << 2 << 0 << "0.99999999" << false << true;
    // clang-format on
}

void tst_FrmFiltri::onlyTheFramesInUseAreChecked()
{
    QFETCH(int, count);
    QFETCH(int, filter);
    QFETCH(QString, text);
    QFETCH(bool, nd);
    QFETCH(bool, errorShown);

    // Comparing with a QByteArray compares the characters of the name; two plain pointers would
    // compare only addresses. This row needs all its entries filled, the others change just one.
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
        const bool otherSeparator = text.contains(QLatin1Char(','));
        // The row "1,5" is wrong only where the point is the separator. Under a comma it would be
        // a valid number, so "1.5" is typed in its place and the row still tests the foreign
        // separator.
        TypeOver(TxtFi(filter),
                 otherSeparator && DecimalPoint() == QStringLiteral(",") ? QStringLiteral("1.5") : Loc(text));
        Click(nd ? OptFND(filter) : OptFX(filter));
        // Lowering the count hides the frame but leaves its entry as typed, which is the state the
        // row about a hidden frame needs.
        ChooseNumber(count);
    }
    Click(Button("CmdCalcolaFiltro"));

    QCOMPARE(Label("LblErrore")->isVisible(), errorShown);
    if (errorShown) {
        // The previous results stay.
        QCOMPARE(Label("LblXFiltri")->text(), QStringLiteral("1000"));
        QCOMPARE(Label("LblNDFiltri")->text(), QStringLiteral("3"));
        // Fixing the entry and computing again leaves the error state.
        TypeOver(TxtFi(filter), QStringLiteral("1"));
        // 1 is valid both as X and as ND. In the row that overflowed, six factors of 1000000
        // remain, 1E+36, which a single holds.
        Click(Button("CmdCalcolaFiltro"));
        QVERIFY(!Label("LblErrore")->isVisible());
    }
}

// Leaves one entry empty and another with a letter, both in frames in use: a computation started
// by any of these edits would show the error.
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
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("computes");
    QTest::addColumn<bool>("visible");

    // clang-format off
    QTest::addRow("Enter in the first entry computes") << "TxtFi_0" << true << true;
    QTest::addRow("Enter in the second entry computes") << "TxtFi_1" << true << true;
    QTest::addRow("Enter on an option button computes") << "OptFND_1" << true << true;
    QTest::addRow("Enter on the scroll bar computes") << "ScrNumFiltri" << true << true;
    // A push button that has the focus takes Enter for itself, so here and on the transfer button
    // the default button is not pressed and the result stays at 1000.
    QTest::addRow("Enter on Chiudi presses Chiudi") << "CmdEsci" << false << false;
    QTest::addRow("Enter on the transfer button transfers") << "CmdTrasferisci" << false << false;
    // clang-format on
}

void tst_FrmFiltri::enterPressesTheDefaultButton()
{
    QFETCH(QString, control);
    QFETCH(bool, computes);
    QFETCH(bool, visible);

    // 100 × 10 = 1000 is the result already shown: ND 2 makes it 10000.
    TypeOver(TxtFi(1), QStringLiteral("2"));
    auto *w = Find<QWidget>(control);
    w->setFocus(Qt::TabFocusReason);
    // Makes sure that the control really took the focus; otherwise the key would be tried on a
    // control other than the row says.
    QCOMPARE(QApplication::focusWidget(), w);
    QTest::keyClick(w, Qt::Key_Return);

    QCOMPARE(window_->isVisible(), visible);
    QCOMPARE(Label("LblXFiltri")->text(), computes ? QStringLiteral("10000") : QStringLiteral("1000"));
    QCOMPARE(Label("LblNDFiltri")->text(), computes ? QStringLiteral("4") : QStringLiteral("3"));
    if (control == QStringLiteral("CmdTrasferisci")) {
        // The entry was changed to 2 but not computed, so the transfer still hands over the
        // results of the opening.
        QCOMPARE(Transfers(), (QList<QStringList>{{"3", "1000"}}));
    } else {
        QCOMPARE(Transfers(), QList<QStringList>());
    }
}

void tst_FrmFiltri::escapeClosesNothing()
{
    // Differs from the default 100, so a window that was reset or rebuilt would be noticed at the
    // end.
    TypeOver(TxtFi(0), QStringLiteral("1000"));
    for (const char *name : {"TxtFi_0", "ScrNumFiltri", "OptFX_0", "CmdCalcolaFiltro"}) {
        auto *w = Find<QWidget>(QString::fromLatin1(name));
        w->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w, Qt::Key_Escape);
        // The pointer is tested first: if Escape had closed the window it might be gone, and
        // asking it for its visibility would crash the test.
        QVERIFY2(window_ && window_->isVisible(), name);
    }
    // Lets a deletion that a close may have queued take place before the pointer is looked at.
    QTest::qWait(0);
    QVERIFY(!window_.isNull());
    QVERIFY(window_->isVisible());
    QCOMPARE(TxtFi(0)->text(), QStringLiteral("1000"));
    QCOMPARE(Label("LblXFiltri")->text(), QStringLiteral("1000"));
    QCOMPARE(Transfers(), QList<QStringList>());
}

// Tab enters a pair of option buttons at the chosen one, so only one button of each pair is
// listed. Each list ends with the name it began with, which shows that the round closes.
void tst_FrmFiltri::theTabOrderFollowsTheFrames_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("firstNd");
    QTest::addColumn<QStringList>("order");

    // clang-format off
    QTest::addRow("two frames: the first entry before its pair, the second pair before its entry") << 2 << false << QStringList{"TxtFi_0", "ScrNumFiltri", "OptFX_0", "CmdCalcolaFiltro", "OptFND_1", "TxtFi_1", "CmdTrasferisci", "CmdEsci", "TxtFi_0"};
    QTest::addRow("ND chosen in the first frame: Tab lands on ND") << 2 << true << QStringList{"TxtFi_0", "ScrNumFiltri", "OptFND_0", "CmdCalcolaFiltro", "OptFND_1", "TxtFi_1", "CmdTrasferisci", "CmdEsci", "TxtFi_0"};
    QTest::addRow("four frames: the hidden ones are skipped") << 4 << false << QStringList{"TxtFi_0", "ScrNumFiltri", "OptFX_0", "CmdCalcolaFiltro", "OptFND_1", "TxtFi_1", "OptFX_2", "TxtFi_2", "OptFX_3", "TxtFi_3", "CmdTrasferisci", "CmdEsci", "TxtFi_0"};
    QTest::addRow("eight frames, in frame order") << 8 << false << QStringList{"TxtFi_0", "ScrNumFiltri", "OptFX_0", "CmdCalcolaFiltro", "OptFND_1", "TxtFi_1", "OptFX_2", "TxtFi_2", "OptFX_3", "TxtFi_3", "OptFX_4", "TxtFi_4", "OptFX_5", "TxtFi_5", "OptFX_6", "TxtFi_6", "OptFX_7", "TxtFi_7", "CmdTrasferisci", "CmdEsci", "TxtFi_0"};
    // clang-format on
}

void tst_FrmFiltri::theTabOrderFollowsTheFrames()
{
    QFETCH(int, count);
    QFETCH(bool, firstNd);
    QFETCH(QStringList, order);

    ChooseNumber(count);
    if (firstNd) {
        Click(OptFND(0));
    }
    // Set after the clicks, which may have moved the focus: the walk has to begin at the first
    // name of the list.
    TxtFi(0)->setFocus(Qt::TabFocusReason);
    QStringList seen{QApplication::focusWidget()->objectName()};
    // The starting control is already noted, so nine names take eight key presses.
    for (int i = 1; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        seen << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(seen, order);

    // Shift+Tab walks the same way back.
    QStringList backwards{QApplication::focusWidget()->objectName()};
    for (int i = 1; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        // Put in front, so that the backward walk reads in forward order and can be compared with
        // the same list.
        backwards.prepend(QApplication::focusWidget()->objectName());
    }
    QCOMPARE(backwards, order);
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
        // Only the second frame opens with ND chosen.
        const bool nd = i == 1;
        // Asks for exactly one chosen button: ND as expected and X the opposite.
        QVERIFY2(OptFND(i)->isChecked() == nd && OptFX(i)->isChecked() != nd, qPrintable(Frame1(i)->title()));
    }

    // The whole rectangle of a button is clickable, past its caption too.
    QTest::mouseClick(OptFND(2), Qt::LeftButton, Qt::NoModifier,
                      QPoint(OptFND(2)->width() - 3, OptFND(2)->height() / 2));
    QVERIFY(OptFND(2)->isChecked());
    QVERIFY(!OptFX(2)->isChecked());
    // Back to X, because the final sum needs it: frame 2 holds 1, which as ND would multiply the
    // product by another 10 and give 100000.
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
    QTest::addColumn<int>("keyCode");
    // clang-format off
    QTest::addRow("Down") << int(Qt::Key_Down);
    QTest::addRow("Up") << int(Qt::Key_Up);
    QTest::addRow("Right") << int(Qt::Key_Right);
    QTest::addRow("Left") << int(Qt::Key_Left);
    // clang-format on
}

// A frame has only two option buttons, so each arrow key, whichever way it points, goes to the
// other one, and a second press comes back.
void tst_FrmFiltri::arrowKeysMoveBetweenXAndND()
{
    QFETCH(int, keyCode);
    const auto key = static_cast<Qt::Key>(keyCode);

    QSignalSpy ndClick(OptFND(0), &QRadioButton::clicked);
    OptFX(0)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(OptFX(0), key);
    QCOMPARE(QApplication::focusWidget(), OptFND(0));
    QVERIFY(OptFND(0)->isChecked());
    QVERIFY(!OptFX(0)->isChecked());
    // Moving by arrow chooses the button and counts as one click, just as the mouse would.
    QCOMPARE(ndClick.count(), 1);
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

// What is handed over is shorter than what is shown: the rows expect the density cut to one
// decimal, and a small factor too.
void tst_FrmFiltri::theTransferHandsOverDensityAndFactorThenHides_data()
{
    QTest::addColumn<QList<FilterSetting>>("filters");
    QTest::addColumn<QString>("density");
    QTest::addColumn<QString>("factor");

    // clang-format off
    QTest::addRow("the defaults hand over 3 and 1000") << QList<FilterSetting>{} << "3" << "1000";
    // The labels show 3.981072 and 0.6; the factor is cut to 3.9, where rounding would give 4.
    QTest::addRow("two ND filters of 0.3 hand over 0.6 and 3.9") << QList<FilterSetting>{{"0.3", true}, {"0.3", true}} << "0.6" << "3.9";
    // The shown density of 12.19 becomes 12.1, while a factor in exponent form has no decimals to
    // spare and goes over as it stands.
    QTest::addRow("two ND filters of 6.1 hand over 12.1 and the factor in full") << QList<FilterSetting>{{"6.1", true}, {"6.1", true}} << "12.1" << "1.584892E+12";
    QTest::addRow("ND 6.1 with X 1 hands over 6 and 1258925") << QList<FilterSetting>{{"6.1", true}, {"1", false}} << "6" << "1258925";
    QTest::addRow("three ND filters of 4 hand over 12 and 1E+12") << QList<FilterSetting>{{"4", true}, {"4", true}, {"4", true}} << "12" << "1E+12";
    // clang-format on
}

void tst_FrmFiltri::theTransferHandsOverDensityAndFactorThenHides()
{
    QFETCH(QList<FilterSetting>, filters);
    QFETCH(QString, density);
    QFETCH(QString, factor);

    // The row without filters leaves the window untouched, to show that the results of the opening
    // can be handed over without a computation.
    if (!filters.isEmpty()) {
        SetFilters(filters);
        Click(Button("CmdCalcolaFiltro"));
        QVERIFY(!Label("LblErrore")->isVisible());
    }

    // Whether the window was still shown when the texts were handed over:
    // the receiver's writes run inside the transfer.
    QStringList atTransfer;
    // Signal and receiver are in one thread, so this runs in the middle of the emission and sees
    // the window as the main window's code would.
    connect(window_, &FrmFiltri::DataTransferred, this,
            [&] { atTransfer << (window_->isVisible() ? "shown" : "hidden"); });
    Click(Button("CmdTrasferisci"));

    QCOMPARE(Transfers(), (QList<QStringList>{{Loc(density), Loc(factor)}}));
    QCOMPARE(atTransfer, QStringList{"shown"});
    QVERIFY(!window_->isVisible());
    // Hidden, not closed: a close would lead to the window's deletion.
    QVERIFY(!window_.isNull());
}

void tst_FrmFiltri::everyTransferHandsTheTextsOverAgain()
{
    // Whether the texts differ from what the receiver holds is the
    // receiver's business: each click hands them over.
    Click(Button("CmdTrasferisci"));
    QVERIFY(!window_->isVisible());
    // The same window is shown again, with its spy still attached, so both transfers end up in one
    // list.
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_));
    Click(Button("CmdTrasferisci"));
    QCOMPARE(Transfers(), (QList<QStringList>{{"3", "1000"}, {"3", "1000"}}));
    QVERIFY(!window_->isVisible());
}

void tst_FrmFiltri::theTransferUsesTheLastSuccessfulComputation()
{
    // Entries changed after the computation are not read.
    SetFilters({{"0.3", true}, {"0.3", true}});
    // The last computation that succeeds here: 3.981072 and 0.6 are what the transfer must still
    // hand over at the end.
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
    // A second kind of failure: the first had valid entries and a product too large, this one an
    // entry that cannot be read.
    TypeOver(TxtFi(2), QString());
    Click(Button("CmdCalcolaFiltro"));
    QVERIFY(Label("LblErrore")->isVisible());

    Click(Button("CmdTrasferisci"));
    QCOMPARE(Transfers(), (QList<QStringList>{{Loc("0.6"), Loc("3.9")}}));
}

void tst_FrmFiltri::chiudiHidesAndKeepsEverything()
{
    // Four filters are set and the count is then lowered to three, so the empty fourth entry is
    // hidden and does not stop the computation.
    SetFilters({{"2", false}, {"0.5", true}, {"3", false}, {"", false}});
    ChooseNumber(3);
    Click(Button("CmdCalcolaFiltro"));
    const QString factor = Label("LblXFiltri")->text();
    // 2 × 10^0.5 × 3 = 18.97367. Its logarithm is about 1.278, which is cut to the 1.27 expected
    // below, not rounded to 1.28.
    QCOMPARE(factor, Loc("18.97367"));
    Click(Button("CmdEsci"));
    QVERIFY(!window_->isVisible());
    // Gives a queued deletion the chance to run, so that a window closed instead of hidden would
    // be found out on the next line.
    QTest::qWait(0);
    QVERIFY(!window_.isNull());
    QCOMPARE(Transfers(), QList<QStringList>());

    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_));
    QCOMPARE(Scr()->value(), 3);
    QVERIFY(Frame1(2)->isVisible());
    QVERIFY(!Frame1(3)->isVisible());
    QCOMPARE(TxtFi(0)->text(), QStringLiteral("2"));
    QCOMPARE(TxtFi(1)->text(), Loc("0.5"));
    QVERIFY(OptFND(1)->isChecked());
    // The hidden fourth frame keeps its empty entry too, and is not set back to 1.
    QCOMPARE(TxtFi(3)->text(), QString());
    QCOMPARE(Label("LblXFiltri")->text(), factor);
    QCOMPARE(Label("LblNDFiltri")->text(), Loc("1.27"));
}

void tst_FrmFiltri::theCloseBoxDestroysTheWindow()
{
    TypeOver(TxtFi(0), QStringLiteral("7"));
    QVERIFY(window_->close());
    QCOMPARE(Transfers(), QList<QStringList>());
    // The deletion takes place later, from the event loop, so the check is repeated until the
    // pointer is null or the time runs out.
    QTRY_VERIFY(window_.isNull());

    // A new window has to start from the defaults and not from the 7 typed before. It also leaves
    // cleanup() a window to delete.
    Open();
    QCOMPARE(TxtFi(0)->text(), QStringLiteral("100"));
    QCOMPARE(Label("LblXFiltri")->text(), QStringLiteral("1000"));
}

void tst_FrmFiltri::theKeypadsDecimalKeyInEveryEntry_data()
{
    QTest::addColumn<int>("filter");
    QTest::addColumn<TypedKey>("key");
    // What the key types under Italian and under C or English.
    QTest::addColumn<QString>("underComma");
    QTest::addColumn<QString>("underPoint");

    // One key and the character expected from it under each separator. The keypad's key follows
    // the language; the full stop and comma keys type their own character everywhere.
    struct KeyCase {
        const char *sentence;
        TypedKey key;
        const char *underComma;
        const char *underPoint;
    };
    // clang-format off
    const KeyCase keyCases[] = {
        {"the keypad's decimal key sending a point types the language's separator", KeypadPoint(), ",", "."},
        {"the keypad's decimal key sending a comma types the language's separator", KeypadComma(), ",", "."},
        {"the full stop key types a point", FullStop(), ".", "."},
        {"the comma key types a comma", Comma(), ",", ","},
    };
    // clang-format on
    for (int filter = 0; filter < 8; ++filter) {
        for (const KeyCase &keyCase : keyCases) {
            // Eight entries with four keys make 32 rows. The name counts the filters from 1, the
            // column from 0.
            QTest::addRow("in the entry of filter %d %s", filter + 1, keyCase.sentence)
                << filter << keyCase.key << keyCase.underComma << keyCase.underPoint;
        }
    }
}

void tst_FrmFiltri::theKeypadsDecimalKeyInEveryEntry()
{
    QFETCH(int, filter);
    QFETCH(TypedKey, key);
    QFETCH(QString, underComma);
    QFETCH(QString, underPoint);

    // Eight ND filters: 0.3 in this entry, typed with the key, and in the
    // next one, 0 in the others.
    QList<FilterSetting> filters(8, FilterSetting{"0", true});
    // The remainder wraps round: for the last entry, index 7, the next one is index 0.
    filters[(filter + 1) % 8].text = "0.3";
    SetFilters(filters);
    QLineEdit *entry = TxtFi(filter);
    // The 0 is typed over the old text, then the key and the 3 follow one by one, so the separator
    // arrives as a key press and not as part of a finished text.
    TypeOver(entry, "0");
    Press(entry, key);
    QTest::keyClicks(entry, "3");
    Click(Button("CmdCalcolaFiltro"));

    // The locale in use decides which of the two columns applies to this run.
    const QString typed = DecimalPoint() == "," ? underComma : underPoint;
    QCOMPARE(entry->text(), "0" + typed + "3");
    // The key gave the locale's own separator, so the entry reads as 0.3. With the 0.3 beside it
    // and six factors of 10^0 = 1, the product is 10^0.6.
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

// Supplies main() with a QApplication, which the widgets need, and runs the slots. The .moc file
// has to be included after it because the class with Q_OBJECT is defined in this source file and
// not in a header.
QTEST_MAIN(tst_FrmFiltri)
#include "tst_frmfiltri.moc"
