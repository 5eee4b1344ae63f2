// SPDX-License-Identifier: MIT
// The main window driven as a user drives it: keys and mouse clicks on the
// real controls, found by name, and what the labels then show.
//
// The same test runs twice: under the C locale and under a generated Italian
// locale, where the decimal separator is the comma and the C library itself
// would read "1.5" as 1. Texts with decimals are written here with a point and
// turned into the locale's separator by Loc().

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QDialog>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QTest>

#include <algorithm>
#include <limits>
#include <memory>

#ifdef Q_OS_WIN
// SendInput, for the key messages of the system itself.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

#include "appfonts.h"
#include "controls.h"
#include "frmeclisse.h"
#include "groupboxframestyle.h"
#include "modalanswerer.h"
#include "testlocale.h"
#include "typedkey.h"
#include "userinput.h"

using namespace ombrafot::testing;

namespace {

// The order is the one the arrow keys follow, and arrowsThroughThePhases() pairs it index by index
// with its list of times. The first entry is the phase the window opens with. The first two are
// the partial phases, the ones that show the filter frame, so a phase inserted or moved here
// shifts both the expected times and the "index < 2" test.
const QStringList kPhases = {"OptEclParA", "OptEclParB", "OptProt",          "OptCromosf",
                             "OptBaily",   "OptRing",    "OptCoronaInterna", "OptCoronaEsterna"};

}  // namespace

// Qt Test finds the private slots by name: initTestCase() runs once, init() and cleanup() run
// round each test function and each of its data rows, and a slot ending in _data fills the table
// for its namesake. A test can therefore leave the window in whatever state it likes, since the
// next row gets a new one, but it cannot rely on anything an earlier test did.
class tst_FrmEclisse : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startState();
    void windowProperties();
    void controls_data();
    void controls();
    void labelsBeneathTheirContainer();
    void noControlsOverlap();
    void captionsFit();
    void errorLabel();
    void groupBoxFramesAsFusionDrawsThem();
    void groupBoxFrameStyle_data();
    void groupBoxFrameStyle();

    void retypingTheIso();
    void secondSeparatorInTheIso();
    void results_data();
    void results();
    void otherSeparatorIsNotANumber_data();
    void otherSeparatorIsNotANumber();
    void limitsAtFullPrecision_data();
    void limitsAtFullPrecision();
    void outerCoronaAndBack();
    void invalidFactorDuringTotality();
    void phaseChosenOnInvalidInputs();
    void factorTypedOnInvalidInputs();
    void transferredDensityIsKept();
    void densityKeptWhileTheFrameIsHidden();

    void tabRound_data();
    void tabRound();
    void arrowsThroughThePhases();
    void wholeRectangleSelectsAPhase();
    void enterAndEscapePressNothing();
    void enterPressesAFocusedButton();

    void multiFilterWindowOpensBeside();
    void exitMessagePieces();
    void exitCancelled_data();
    void exitCancelled();
    void exitConfirmed();
    void exitBoxBelongsToAWindowOnScreen_data();
    void exitBoxBelongsToAWindowOnScreen();
    void closeBoxEndsWithoutAsking();

    void keypadDecimalKey_data();
    void keypadDecimalKey();
    void keypadDecimalKeyTypesAsTheKeyboardDoes_data();
    void keypadDecimalKeyTypesAsTheKeyboardDoes();
    void pasteKeepsItsSeparator_data();
    void pasteKeepsItsSeparator();
    void keypadDecimalKeyOfTheSystem();

private:
    // Looks in the window that window_ holds at the moment of the call. A pointer got from here
    // dies with that window, so it must not be kept across cleanup() or across a test's own
    // replacement of window_.
    template <typename T> T *Find(const char *name) const
    {
        return FindControl<T>(window_.get(), QString::fromLatin1(name));
    }
    QLineEdit *Box(const char *name) const { return Find<QLineEdit>(name); }
    QLabel *Label(const char *name) const { return Find<QLabel>(name); }
    // The byte array made by toLatin1() is a temporary that lives until the end of the full
    // expression, which is long enough for Find() to turn it back into a QString. Storing
    // constData() in a variable first would leave a dangling pointer.
    QRadioButton *Phase(const QString &name) const { return Find<QRadioButton>(name.toLatin1().constData()); }
    QString Result() const { return Label("lblRisultato")->text(); }
    // isVisible() is true only if the window itself is shown as well, so this answers properly
    // only after init() has shown the window. On a hidden or closed window it returns false
    // whatever the state of the inputs.
    bool ErrorShown() const { return Label("LblErrore")->isVisible(); }

    // Deletes the box's text key by key and types the new one, as a user does.
    void Retype(const char *name, const QString &text) { RetypeKeyByKey(Box(name), text); }

    // With no position given, the click lands on the centre of the button's rectangle. It also
    // moves the focus to the button, which takes it away from a text box; tests that go on typing
    // name their box explicitly.
    void ClickPhase(const QString &name) { QTest::mouseClick(Phase(name), Qt::LeftButton); }

    // Owns the window of the current test. The multi-filter window is found among its children, so
    // resetting this pointer destroys both windows. One test also replaces it halfway, to start a
    // second session from a new window.
    std::unique_ptr<ombrafot::FrmEclisse> window_;
};

// A failing check in here makes Qt Test skip the test functions, so a wrong locale shows up as one
// clear failure instead of a long row of wrong texts.
void tst_FrmEclisse::initTestCase()
{
    // Fonts come first because init() builds the windows afterwards: captionsFit() and controls()
    // measure and inspect the fonts the controls resolve to, and those depend on what is installed
    // and on the application's default.
    ombrafot::InstallFonts();
    QApplication::setFont(ombrafot::DefaultFont());
    // The Italian run must really run under the Italian locale, the C
    // library's included, or the trap it is there for stays closed.
    const QString mismatch = LocaleMismatch();
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

void tst_FrmEclisse::init()
{
    window_ = std::make_unique<ombrafot::FrmEclisse>();
    window_->show();
    // Waiting for exposure would not be enough here. QApplication::focusWidget() returns null
    // until a window of the program is active, and the focus checks in startState(), tabRound()
    // and arrowsThroughThePhases() read it straight away.
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
}

// Runs after a failed test too, so a window left with a box in error or with a second window open
// does not reach the next test.
void tst_FrmEclisse::cleanup() { window_.reset(); }

// The three inputs and the two outputs belong together: ISO 100, F/11 and a factor of 100000 give
// 1/388 s, and the density 5 is the base-10 logarithm of 100000. Many later tests start from these
// values without setting them, so a changed default breaks those as well.
void tst_FrmEclisse::startState()
{
    QCOMPARE(window_->windowTitle(), QString("Win Ombrafot v1.5"));
    QCOMPARE(QApplication::focusWidget(), Box("TxtISO"));
    QCOMPARE(Result(), QString("1/388 di secondo"));
    QCOMPARE(Label("LblND")->text(), QString("5"));
    QCOMPARE(Box("TxtISO")->text(), QString("100"));
    QCOMPARE(Box("TxtF")->text(), QString("11"));
    QCOMPARE(Box("TxtX")->text(), QString("100000"));
    QVERIFY(Find<QGroupBox>("FrameFiltro")->isVisible());
    QVERIFY(Label("LblFiltroSolare")->isVisible());
    QVERIFY(!ErrorShown());
    for (const QString &name : kPhases) {
        QCOMPARE(Phase(name)->isChecked(), name == "OptEclParA");
    }
    // The eight buttons are one exclusive group, so one is always selected.
    QButtonGroup *group = Phase("OptEclParA")->group();
    QVERIFY(group != nullptr);
    QVERIFY(group->exclusive());
    QCOMPARE(group->buttons().size(), 8);
    // Clicking the button that is already chosen must leave it chosen. Checkable buttons outside
    // an exclusive group would toggle off here, and the window would have no phase to calculate
    // for.
    ClickPhase("OptEclParA");
    QVERIFY(Phase("OptEclParA")->isChecked());
}

void tst_FrmEclisse::windowProperties()
{
    // geometry() leaves out the frame the window system draws, so 70, 52 is the corner of the
    // client area. Equal minimum and maximum sizes in the next two checks are what makes the
    // window impossible to resize.
    QCOMPARE(window_->geometry(), QRect(70, 52, 539, 459));
    QCOMPARE(window_->minimumSize(), QSize(539, 459));
    QCOMPARE(window_->maximumSize(), QSize(539, 459));
    const Qt::WindowFlags flags = window_->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(window_->windowState() == Qt::WindowNoState);
    QVERIFY(window_->findChild<QMenuBar *>() == nullptr);
    const QList<QSize> sizes = window_->windowIcon().availableSizes();
    QVERIFY(sizes.contains(QSize(16, 16)));
    QVERIFY(sizes.contains(QSize(32, 32)));
    // The window shows the renderings of its drawing kept beside it.
    for (int size : {16, 32}) {
        const QImage rendered(QStringLiteral(OMBRAFOT_MAIN_ICONS_DIR "/winombrafot-%1.png").arg(size));
        QVERIFY(!rendered.isNull());
        // Both sides are converted to the same format because QImage's comparison treats images of
        // different formats as different, even when their colours agree.
        QCOMPARE(window_->windowIcon().pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32),
                 rendered.convertToFormat(QImage::Format_ARGB32));
    }
    // The icon is mostly black with a light crescent on its left.
    const QImage icon = window_->windowIcon().pixmap(32, 32).toImage();
    // The two sample points lie on the same row, one right of the centre and one near the left
    // edge. A mirrored icon would put black at x = 2 and fail, and so would an empty one. Alpha is
    // checked apart from lightness because a transparent pixel can still carry a light colour.
    QCOMPARE(icon.pixelColor(20, 16).lightness(), 0);
    QVERIFY(icon.pixelColor(2, 16).lightness() > 100);
    QVERIFY(icon.pixelColor(2, 16).alpha() > 200);
}

// Places are in twips, 15 to a pixel and rounded: the filter frame's 3615 x 2055 are the 241 x 137
// pixels of groupBoxFrameStyle_data(), and the credit frame's 3012 x 612, or 200.8 x 40.8, become
// 201 x 41. A place is relative to the container named in the same row, so the controls inside
// FrameFiltro are measured from the frame's corner and not from the window's.
void tst_FrmEclisse::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("container");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("tooltip");
    // A small code that controls() takes apart: a text starting with "9.75" asks for that size and
    // other texts for 8.25, a text ending in "underline" asks for an underline, and "bold" must
    // match whole. "error" stands for the one font with a family, size and style of its own. A new
    // code has to fit these tests or it is read as plain 8.25.
    QTest::addColumn<QString>("font");

    const QString window = "FrmEclisse";
    const QString bold = "bold";
    const QString plain = "8.25";
    // clang-format off
    QTest::addRow("Frame6, the box of the credit line") << "Frame6" << "QGroupBox" << window << Twips(600, 6120, 3012, 612) << "" << "" << plain;
    QTest::addRow("Label19, the credit line") << "Label19" << "QLabel" << "Frame6" << Twips(240, 240, 2655, 255) << "Win Ombrafot" << "Win Ombrafot v1.5" << bold;
    QTest::addRow("CmdEsci") << "CmdEsci" << "QPushButton" << window << Twips(4200, 5880, 1575, 495) << "&Esci" << "Chiudi l'applicazione" << plain;
    QTest::addRow("Command2") << "Command2" << "QPushButton" << window << Twips(4200, 5040, 1575, 495) << "Se hai più filtri....." << "Clicca se vuoi calcolare il fatt. di esp. con 2 o + filtri" << "underline";
    QTest::addRow("FrameFiltro") << "FrameFiltro" << "QGroupBox" << window << Twips(240, 3960, 3615, 2055) << "Fattore filtro" << "" << plain;
    QTest::addRow("TxtX") << "TxtX" << "QLineEdit" << "FrameFiltro" << Twips(1680, 720, 1575, 495) << "100000" << "Inserisci il fattore di espos. del filtro" << plain;
    QTest::addRow("LblND") << "LblND" << "QLabel" << "FrameFiltro" << Twips(1680, 1320, 1575, 495) << "5" << "Il fattore del filtro in Neutral Density" << plain;
    QTest::addRow("Label5") << "Label5" << "QLabel" << "FrameFiltro" << Twips(720, 360, 1815, 375) << "Devi usare un filtro:" << "" << plain;
    QTest::addRow("LblNDlabel") << "LblNDlabel" << "QLabel" << "FrameFiltro" << Twips(360, 1440, 855, 255) << "ND del filtro" << "" << plain;
    QTest::addRow("LblX") << "LblX" << "QLabel" << "FrameFiltro" << Twips(360, 720, 1215, 495) << "Fattore di esposizione in X" << "" << plain;
    QTest::addRow("OptCoronaEsterna") << "OptCoronaEsterna" << "QRadioButton" << window << Twips(6000, 4320, 1935, 495) << "Esterno della corona" << "" << plain;
    QTest::addRow("OptCoronaInterna") << "OptCoronaInterna" << "QRadioButton" << window << Twips(6000, 3600, 1815, 495) << "Interno della corona" << "" << plain;
    QTest::addRow("OptRing") << "OptRing" << "QRadioButton" << window << Twips(6000, 2880, 1815, 495) << "Anello di diamante" << "" << plain;
    QTest::addRow("OptBaily") << "OptBaily" << "QRadioButton" << window << Twips(6000, 2160, 1575, 495) << "Grani di Baily" << "" << plain;
    QTest::addRow("OptCromosf") << "OptCromosf" << "QRadioButton" << window << Twips(6000, 1440, 1575, 495) << "Cromosfera" << "" << plain;
    QTest::addRow("OptProt") << "OptProt" << "QRadioButton" << window << Twips(6000, 720, 1575, 495) << "Protuberanze" << "" << plain;
    QTest::addRow("OptEclParB") << "OptEclParB" << "QRadioButton" << window << Twips(600, 2760, 1575, 495) << "Eclisse > del 90 %" << "" << plain;
    QTest::addRow("OptEclParA") << "OptEclParA" << "QRadioButton" << window << Twips(600, 2040, 1575, 495) << "Eclisse < del 90%" << "" << plain;
    QTest::addRow("TxtF") << "TxtF" << "QLineEdit" << window << Twips(4200, 1920, 975, 495) << "11" << "Focale / diam. obiettivo" << plain;
    QTest::addRow("TxtISO") << "TxtISO" << "QLineEdit" << window << Twips(4200, 1080, 975, 495) << "100" << "Sensibilità della pellicola" << plain;
    QTest::addRow("Label8") << "Label8" << "QLabel" << window << Twips(6120, 120, 1215, 495) << "Sole in eclisse totale:" << "" << plain;
    QTest::addRow("LblFiltroSolare") << "LblFiltroSolare" << "QLabel" << window << Twips(600, 3600, 3135, 255) << "DEVI USARE IL FILTRO SOLARE!!!" << "" << bold;
    QTest::addRow("Label6") << "Label6" << "QLabel" << window << Twips(120, 120, 2895, 495) << "Utility per il calcolo del tempo di esposizione durante un'eclissi di Sole" << "" << plain;
    // This label's container is the window although its rectangle falls inside the filter frame's:
    // at 88, 304 and 89 x 41 pixels it lies within the frame's 16, 264 and 241 x 137. The two are
    // siblings that overlap on purpose, as labelsBeneathTheirContainer() checks.
    QTest::addRow("LblNessunFiltro") << "LblNessunFiltro" << "QLabel" << window << Twips(1320, 4560, 1335, 615) << "Fotografare senza filtro" << "" << "9.75";
    QTest::addRow("Label3") << "Label3" << "QLabel" << window << Twips(6360, 5280, 1215, 495) << "Tempo di esposizione:" << "" << "9.75 underline";
    QTest::addRow("LblErrore") << "LblErrore" << "QLabel" << window << Twips(3240, 2760, 2055, 735) << "Errore!!!" << "" << "error";
    QTest::addRow("Label4") << "Label4" << "QLabel" << window << Twips(720, 1320, 1455, 495) << "Sole in eclisse parziale:" << "" << plain;
    QTest::addRow("lblRisultato") << "lblRisultato" << "QLabel" << window << Twips(6240, 6120, 1455, 495) << "1/388 di secondo" << "Questo è il tempo da impostare sulla fotocamera" << bold;
    QTest::addRow("Label2") << "Label2" << "QLabel" << window << Twips(3480, 2040, 375, 255) << "F/" << "" << plain;
    QTest::addRow("Label1") << "Label1" << "QLabel" << window << Twips(3480, 1200, 495, 255) << "ISO" << "" << plain;
    // clang-format on
}

void tst_FrmEclisse::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QString, container);
    QFETCH(QRect, place);
    QFETCH(QString, caption);
    QFETCH(QString, tooltip);
    QFETCH(QString, font);

    auto *control = window_->findChild<QWidget *>(name);
    QVERIFY(control != nullptr);
    // inherits() also accepts a subclass, so the window may use its own kinds of button or box as
    // long as they derive from the Qt class in the table.
    QVERIFY(control->inherits(kind.toLatin1().constData()));
    QCOMPARE(control->parentWidget()->objectName(), container);
    QCOMPARE(control->geometry(), place);
    QVERIFY(control->isEnabled());
    QCOMPARE(control->toolTip(), tooltip);
    QString text;
    if (auto *label = qobject_cast<QLabel *>(control)) {
        text = label->text();
        // Captions wrap inside the rectangle, anchored at its top; centred
        // means centred across.
        const QStringList bordered = {"LblND", "Label6", "lblRisultato"};
        // The two lists hold names because the table has no column for borders or centring. A
        // label missing from them is expected to have no frame and to be left-aligned, so a new
        // bordered or centred label must be entered here as well as in controls_data().
        const QStringList centred = {"Label5", "Label6", "LblNessunFiltro", "Label3", "lblRisultato"};
        QVERIFY(label->wordWrap());
        QCOMPARE(label->frameShape(), bordered.contains(name) ? QFrame::Panel : QFrame::NoFrame);
        const Qt::Alignment across = centred.contains(name) ? Qt::AlignHCenter : Qt::AlignLeft;
        QCOMPARE(label->alignment() & (Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask), across | Qt::AlignTop);
    } else if (auto *button = qobject_cast<QAbstractButton *>(control)) {
        text = button->text();
    } else if (auto *box = qobject_cast<QLineEdit *>(control)) {
        text = box->text();
        // No length limit: a long paste is checked whole, never cut.
        QCOMPARE(box->maxLength(), std::numeric_limits<int>::max());
        QVERIFY(box->alignment().testFlag(Qt::AlignLeft));
    } else if (auto *frame = qobject_cast<QGroupBox *>(control)) {
        text = frame->title();
    }
    QCOMPARE(text, caption);

    // font() tells what was asked for, with family and size as set, whether or not such a font
    // exists on the machine. What is really drawn comes from QFontInfo further down, and the two
    // must not be mixed up.
    const QFont shown = control->font();
    if (font == "error") {
        QCOMPARE(shown.family(), QString("Book Antiqua"));
        QCOMPARE(shown.pointSizeF(), 24.0);
        QVERIFY(shown.bold());
        QVERIFY(shown.italic());
        QVERIFY(shown.underline());
        // Leaves before the checks below, which expect 8.25 or 9.75 points, no italics and one of
        // the sans serif families. The family this caption resolves to is checked in errorLabel().
        return;
    }
    QCOMPARE(shown.pointSizeF(), font.startsWith("9.75") ? 9.75 : 8.25);
    QCOMPARE(shown.underline(), font.endsWith("underline"));
    QVERIFY(!shown.italic());
    QCOMPARE(shown.bold(), font == "bold");
    // A bold caption must look bold: the family it resolves to has to have a
    // bold face, which the bitmap MS Sans Serif (a regular face the toolkit
    // cannot embolden) and its pixel copies have not.
    const QFontInfo resolved(shown);
    if (font == "bold") {
        const QString family = resolved.family();
        const QStringList styles = QFontDatabase::styles(family);
        // The font database is asked for the resolved family's styles because bold() on the
        // requested font is true even when no bold face stands behind it. One style of at least
        // Bold weight is enough.
        QVERIFY2(std::any_of(
                     styles.begin(), styles.end(),
                     [&family](const QString &style) { return QFontDatabase::weight(family, style) >= QFont::Bold; }),
                 qPrintable(family + ": " + styles.join(", ")));
    }
    if (font != "bold") {
        // MS Sans Serif itself, or on Windows the copy of its strike drawn
        // for this very size (the 8 or the 10 point one).
        const bool large = font.startsWith("9.75");
        const QString pixelFace = large ? "Ombrafot Sans 10" : "Ombrafot Sans";
        QVERIFY2(shown.family() == "MS Sans Serif" || shown.family() == pixelFace, qPrintable(shown.family()));
        if (shown.family() == pixelFace) {
            // The pixel sizes follow from the point sizes at 96 dpi: 8.25 x 96 / 72 = 11 and 9.75
            // x 96 / 72 = 13. A face drawn for one exact size must be used at that size, or its
            // outlines no longer fall on whole pixels.
            QCOMPARE(resolved.pixelSize(), large ? 13 : 11);
        }
    }
}

void tst_FrmEclisse::labelsBeneathTheirContainer()
{
    auto *frame = Find<QGroupBox>("FrameFiltro");
    QLabel *hidden = Label("LblNessunFiltro");
    const QPoint centre = hidden->geometry().center();
    QVERIFY(frame->geometry().contains(hidden->geometry()));

    // While the frame shows, the label is covered: neither the mouse nor the
    // eye reaches it.
    QWidget *atCentre = window_->childAt(centre);
    // childAt() gives the topmost visible child at the point, which may be the frame or something
    // inside it; either answer proves that the label is covered.
    QVERIFY(atCentre == frame || frame->isAncestorOf(atCentre));
    const QImage covered = window_->grab(hidden->geometry()).toImage();
    hidden->hide();
    const QImage without = window_->grab(hidden->geometry()).toImage();
    // Hiding and showing a child keeps its place in the stacking order, so the label is back
    // beneath the frame for the checks that follow.
    hidden->show();
    QCOMPARE(covered, without);

    // With a phase of totality the frame goes and the label is seen.
    ClickPhase("OptProt");
    QVERIFY(!frame->isVisible());
    QCOMPARE(window_->childAt(centre), hidden);
    QVERIFY(hidden->alignment().testFlag(Qt::AlignHCenter));
    QVERIFY(window_->grab(hidden->geometry()).toImage() != without);

    // A partial phase hides it completely again.
    ClickPhase("OptEclParB");
    // The earlier picture can be reused because the strip shows parts of the frame, of LblX and of
    // the factor box, and neither click changes their text. The click also leaves the focus on the
    // phase button, so no text cursor can blink in the box and spoil the comparison.
    QCOMPARE(window_->grab(hidden->geometry()).toImage(), without);
}

void tst_FrmEclisse::noControlsOverlap()
{
    // Within one container no two controls share more than a pixel row,
    // except the label that lies beneath the filter frame.
    QWidgetList containers = window_->findChildren<QWidget *>();
    // findChildren() returns descendants but not the window itself, which is the container of most
    // controls and has to be added by hand.
    containers.append(window_.get());
    for (QWidget *container : containers) {
        const QList<QWidget *> controls = container->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        for (int i = 0; i < controls.size(); ++i) {
            for (int j = i + 1; j < controls.size(); ++j) {
                const QStringList pair = {controls[i]->objectName(), controls[j]->objectName()};
                if (pair.contains("LblNessunFiltro") && pair.contains("FrameFiltro")) {
                    continue;
                }
                // Widgets without a name and the inner edit of a spin box are parts Qt makes for
                // itself. They lie over their owners by design and say nothing about the layout.
                if (pair.contains("qt_spinbox_lineedit") || controls[i]->objectName().isEmpty() ||
                    controls[j]->objectName().isEmpty()) {
                    continue;
                }
                const QRect overlap = controls[i]->geometry() & controls[j]->geometry();
                // One shared row or column is allowed because the layout has such places. In the
                // filter frame, Label5 starts at y = 24 and is 25 pixels high, so it ends on row
                // 48, which is also the first row of TxtX and of LblX.
                QVERIFY2(overlap.isEmpty() || overlap.height() <= 1 || overlap.width() <= 1,
                         qPrintable(pair.join(" overlaps ")));
            }
        }
    }
}

void tst_FrmEclisse::captionsFit()
{
    // Every caption, in the font it actually resolves to, within its
    // rectangle at 96 dpi; a wrapped text that runs past the bottom, or a
    // word wider than the label, is cut off.
    QStringList cut;
    // boundingRect() lays the text out inside the given room with the given flags, so with word
    // wrap the height grows line by line while the width exceeds the room only for a word that
    // cannot be broken. Misfits are collected rather than failed at once, so that one run names
    // them together.
    const auto check = [&cut](const QString &name, const QFontMetrics &metrics, const QRect &room, int flags,
                              const QString &text) {
        const QRect needed = metrics.boundingRect(room, flags, text);
        if (needed.width() > room.width() || needed.height() > room.height()) {
            cut << QString("%1 \"%2\" needs %3x%4 in %5x%6")
                       .arg(name, text)
                       .arg(needed.width())
                       .arg(needed.height())
                       .arg(room.width())
                       .arg(room.height());
        }
    };
    ClickPhase("OptProt");  // uncovers "Fotografare senza filtro"
    for (QLabel *label : window_->findChildren<QLabel *>()) {
        QStringList texts = {label->text()};
        if (label->objectName() == "lblRisultato") {
            // The label is measured with long answers instead of the short one it happens to show.
            // The first is the time for a factor of 1 at ISO 100 and F/11, and the other two come
            // from rows of results_data(). The decimal one goes through Loc() because the
            // separator is part of the text measured.
            texts = QStringList{"1/38842974 di secondo", "1/12292080 di secondo", Loc("170212.8 secondi")};
        }
        const int flags = int(label->alignment()) | Qt::TextWordWrap;
        for (const QString &text : texts) {
            check(label->objectName(), label->fontMetrics(), label->contentsRect(), flags, text);
        }
    }
    for (QRadioButton *button : window_->findChildren<QRadioButton *>()) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        // The style says how much of the button is left for the caption once the circle is taken
        // off; measuring against the whole rectangle would let a caption pass that is really cut.
        const QRect room = button->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, button);
        check(button->objectName(), button->fontMetrics(), room, Qt::AlignLeft | Qt::TextShowMnemonic, button->text());
    }
    for (QPushButton *button : window_->findChildren<QPushButton *>()) {
        QStyleOptionButton option;
        option.initFrom(button);
        const QRect room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        // With TextShowMnemonic the ampersand of "&Esci" is taken as the mark of the mnemonic and
        // not measured as a character.
        check(button->objectName(), button->fontMetrics(), room, Qt::AlignCenter | Qt::TextShowMnemonic,
              button->text());
    }
    auto *frame = Find<QGroupBox>("FrameFiltro");
    check("FrameFiltro", frame->fontMetrics(), frame->rect(), Qt::AlignLeft, frame->title());
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join("; ")));
}

void tst_FrmEclisse::errorLabel()
{
    QLabel *error = Label("LblErrore");
    QCOMPARE(error->foregroundRole(), QPalette::Highlight);
    const QFontInfo resolved(error->font());
    // The caption asks for Book Antiqua; on a machine without it one of the two other families in
    // the list has to answer. Another family here means that the substitution did not work and
    // that the caption's width is not the one captionsFit() is meant to judge.
    QVERIFY2(QStringList({"Book Antiqua", "TeX Gyre Pagella", "P052"}).contains(resolved.family()),
             qPrintable(resolved.family()));
    // An empty f-number is the simplest way into the error state. The label has to be visible for
    // ErrorShown(), while the picture below is taken of the label alone.
    Retype("TxtF", "");
    QVERIFY(ErrorShown());
    // The text is drawn in the highlight colour.
    const QImage image = error->grab().toImage();
    const QColor highlight = error->palette().color(QPalette::Highlight);
    bool found = false;
    for (int y = 0; y < image.height() && !found; ++y) {
        for (int x = 0; x < image.width() && !found; ++x) {
            // An exact match can be expected although the edges of letters may be blended with the
            // background: strokes of bold 24 point text are wide enough to have fully covered
            // pixels, and one of them suffices.
            found = image.pixelColor(x, y) == highlight;
        }
    }
    QVERIFY(found);
}

// The group boxes' frames are drawn by the window's own style rather than by
// Fusion: the window must look exactly as Fusion draws it, with the filter
// frame shown and hidden.
void tst_FrmEclisse::groupBoxFramesAsFusionDrawsThem()
{
    auto *filterFrame = Find<QGroupBox>("FrameFiltro");
    auto *creditFrame = Find<QGroupBox>("Frame6");
    const bool fusion = QApplication::style()->name().compare("fusion", Qt::CaseInsensitive) == 0;
    if (!fusion || !ombrafot::GroupBoxFrameStyleFitsThisQt()) {
        // Under any other style (Windows' own), or another Qt's Fusion, the
        // boxes keep the application's style.
        QCOMPARE(filterFrame->style(), QApplication::style());
        QCOMPARE(creditFrame->style(), QApplication::style());
        return;
    }
    QVERIFY(qobject_cast<ombrafot::GroupBoxFrameStyle *>(filterFrame->style()) != nullptr);
    QVERIFY(qobject_cast<ombrafot::GroupBoxFrameStyle *>(creditFrame->style()) != nullptr);

    // One partial phase, with the filter frame on screen, and one phase of totality, where it is
    // hidden and the credit frame alone is left to compare.
    for (const char *phase : {"OptEclParA", "OptCoronaInterna"}) {
        ClickPhase(QString::fromLatin1(phase));
        const QImage drawn = window_->grab().toImage();
        // setStyle() does not take ownership. The style in use is remembered and put back before
        // the check at the end of the loop, because a failing check returns at once and destroys
        // byFusionStyle, and the frames would then be left pointing at a dead style.
        QStyle *const ours = filterFrame->style();
        const std::unique_ptr<QStyle> byFusionStyle(QStyleFactory::create(QStringLiteral("fusion")));
        filterFrame->setStyle(byFusionStyle.get());
        creditFrame->setStyle(byFusionStyle.get());
        const QImage byFusion = window_->grab().toImage();
        filterFrame->setStyle(ours);
        creditFrame->setStyle(ours);
        // Guards the comparison after it: two empty pictures would also be equal.
        QCOMPARE(drawn.size(), QSize(539, 459));
        QVERIFY2(drawn == byFusion, phase);
    }
}

void tst_FrmEclisse::groupBoxFrameStyle_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("title");
    QTest::addColumn<double>("pointSize");
    QTest::addColumn<bool>("filled");
    QTest::addColumn<double>("pixelRatio");

    // The first two rows use the real sizes of the window's two frames, with title and background
    // as given here. The others push the drawing to places where it could differ from Fusion's:
    // odd sizes, a large title, a frame barely high or wide enough, and scaled painting.
    QTest::newRow("the filter frame") << QSize(241, 137) << "Fattore filtro" << 8.25 << true << 1.0;
    QTest::newRow("the credit frame") << QSize(201, 41) << "" << 8.25 << false << 1.0;
    QTest::newRow("odd sizes, large title font") << QSize(97, 203) << "Titolo" << 24.0 << false << 1.0;
    QTest::newRow("taller than the painting threads' threshold") << QSize(120, 400) << "Alto" << 8.25 << true << 1.0;
    QTest::newRow("frame just 12 px high") << QSize(60, 12 + 19) << "" << 8.25 << true << 1.0;
    QTest::newRow("too small to hold the corners") << QSize(11, 25) << "" << 8.25 << false << 1.0;
    // Untitled: Qt 6.4 leaks the glyphs it caches for text drawn at scale 2
    // into an image, which the leak checker of the sanitizer build reports.
    QTest::newRow("painted at scale 2") << QSize(241, 137) << "" << 8.25 << true << 2.0;
    QTest::newRow("painted at scale 1.25") << QSize(201, 41) << "" << 8.25 << false << 1.25;
}

// A group box drawn by the style and by Fusion, onto an opaque ground as in
// the windows: the same pixels.
void tst_FrmEclisse::groupBoxFrameStyle()
{
    QFETCH(QSize, size);
    QFETCH(QString, title);
    QFETCH(double, pointSize);
    QFETCH(bool, filled);
    QFETCH(double, pixelRatio);

    QWidget ground;
    ground.resize(size + QSize(20, 20));
    ground.setAutoFillBackground(true);
    QPalette palette = ground.palette();
    // A strong colour for the ground makes translucent parts of the frame visible in the
    // comparison: blended wrongly, they would give a different pixel, which could pass unseen on
    // black or white.
    palette.setColor(QPalette::Window, QColor(0x40, 0x90, 0xd0));
    ground.setPalette(palette);
    // The box is a child of ground and both live on the stack, so the order of these declarations
    // matters. The box is destroyed first and takes itself off its parent; the other way round,
    // ground would try to delete an object it did not allocate.
    QGroupBox box(title, &ground);
    box.setGeometry(QRect(QPoint(7, 9), size));
    box.setAutoFillBackground(filled);
    QFont font = ombrafot::DefaultFont();
    font.setPointSizeF(pointSize);
    box.setFont(font);

    const auto render = [&]() {
        // The image is sized in device pixels. A box of 241 x 137 gives a ground of 261 x 157,
        // which at scale 2 is painted into 522 x 314. The ratio set on the next line makes the
        // painter scale its drawing to fill it.
        QImage image((ground.size() * pixelRatio), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(pixelRatio);
        image.fill(Qt::black);
        ground.render(&image);
        return image;
    };
    ombrafot::GroupBoxFrameStyle ours;
    box.setStyle(&ours);
    const QImage drawn = render();
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("fusion")));
    box.setStyle(fusion.get());
    const QImage byFusion = render();
    // Detaches the box from both local styles before they go out of scope; they are declared after
    // the box and so are destroyed before it. There is no check between setting the first style
    // and this line, so an early return cannot skip it.
    box.setStyle(nullptr);
    box.hide();
    const QImage without = render();

    // Something was drawn at all.
    QVERIFY(drawn != without);
    // The loops below take their bounds from one image and read both, so the sizes have to agree
    // first. Comparing pixel by pixel lets the failure name the first place that differs and its
    // two colours.
    QCOMPARE(drawn.size(), byFusion.size());
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            if (drawn.pixel(x, y) != byFusion.pixel(x, y)) {
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2): %3 drawn, %4 by Fusion")
                                     .arg(x)
                                     .arg(y)
                                     .arg(drawn.pixel(x, y), 8, 16)
                                     .arg(byFusion.pixel(x, y), 8, 16)));
            }
        }
    }
}

void tst_FrmEclisse::retypingTheIso()
{
    QLineEdit *iso = Box("TxtISO");
    iso->setFocus();
    // Puts the cursor after the last digit and drops a selection. With the text selected, the
    // first Backspace would empty the box instead of turning 100 into 10.
    iso->end(false);
    QTest::keyClick(iso, Qt::Key_Backspace);
    // A tenth of the ISO needs ten times the time: the denominator goes from 388.4 to 38.84 and is
    // cut to 38, not rounded to 39. The next Backspace leaves 1, below the lowest accepted ISO of
    // 10, so the error comes before the box is empty.
    QCOMPARE(Result(), QString("1/38 di secondo"));
    QVERIFY(!ErrorShown());
    QTest::keyClick(iso, Qt::Key_Backspace);
    QVERIFY(ErrorShown());
    QCOMPARE(Result(), QString());
    QTest::keyClick(iso, Qt::Key_Backspace);
    QCOMPARE(iso->text(), QString());
    QVERIFY(ErrorShown());
    QCOMPARE(Result(), QString());

    QTest::keyClicks(iso, "1");
    QVERIFY(ErrorShown());
    QCOMPARE(Result(), QString());
    QTest::keyClicks(iso, "0");
    QVERIFY(!ErrorShown());
    QCOMPARE(Result(), QString("1/38 di secondo"));
    QTest::keyClicks(iso, "0");
    QVERIFY(!ErrorShown());
    QCOMPARE(Result(), QString("1/388 di secondo"));
    QCOMPARE(Label("LblND")->text(), QString("5"));
}

void tst_FrmEclisse::secondSeparatorInTheIso()
{
    const QString sep = DecimalPoint();
    const QString other = sep == "," ? "." : ",";
    Retype("TxtISO", "100" + sep + "5");
    // At ISO 100.5 the denominator is 388.43 x 1.005, about 390.4, shown as 390. Reading the text
    // only up to its separator would give 388 again, so this also proves that the decimals count.
    QCOMPARE(Result(), QString("1/390 di secondo"));
    for (const QString &second : {sep, other}) {
        QTest::keyClicks(Box("TxtISO"), second);
        QVERIFY(ErrorShown());
        QCOMPARE(Result(), QString());
        QTest::keyClick(Box("TxtISO"), Qt::Key_Backspace);
        QVERIFY(!ErrorShown());
        QCOMPARE(Result(), QString("1/390 di secondo"));
    }
    // These two texts are typed as they stand under both locales. Each has two separators, so it
    // is no number whichever of them the language uses.
    Retype("TxtISO", "1.5.0");
    QVERIFY(ErrorShown());
    QCOMPARE(Result(), QString());
    Retype("TxtISO", "100,5.");
    QVERIFY(ErrorShown());
    QCOMPARE(Result(), QString());
}

// The time grows with the factor and with the square of the f-number and falls with the ISO;
// during totality the factor drops out. Inputs are written with a point and go through Loc() in
// results(), but expected texts with decimals must be passed through Loc() here, as results()
// compares them as they come.
void tst_FrmEclisse::results_data()
{
    QTest::addColumn<QString>("phase");
    QTest::addColumn<QString>("iso");
    QTest::addColumn<QString>("f");
    QTest::addColumn<QString>("factor");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("density");

    // clang-format off
    QTest::addRow("the partial phase at the defaults gives 1/388 di secondo") << "OptEclParA" << "100" << "11" << "100000" << "1/388 di secondo" << "5";
    // addRow() takes a printf format, so a percent sign in a row's name has to be doubled.
    QTest::addRow("above 90 %% at the defaults gives 1/194 di secondo") << "OptEclParB" << "100" << "11" << "100000" << "1/194 di secondo" << "5";
    QTest::addRow("above 90 %% with factor 1000 gives 3 and 1/19421 di secondo") << "OptEclParB" << "100" << "11" << "1000" << "1/19421 di secondo" << "3";
    QTest::addRow("the prominences at the defaults give 1/499 di secondo") << "OptProt" << "100" << "11" << "100000" << "1/499 di secondo" << "5";
    QTest::addRow("the chromosphere at the defaults gives 1/999 di secondo") << "OptCromosf" << "100" << "11" << "100000" << "1/999 di secondo" << "5";
    QTest::addRow("Baily's beads at the defaults give 1/2000 di secondo") << "OptBaily" << "100" << "11" << "100000" << "1/2000 di secondo" << "5";
    QTest::addRow("the diamond ring at the defaults gives 1/32 di secondo") << "OptRing" << "100" << "11" << "100000" << "1/32 di secondo" << "5";
    QTest::addRow("the inner corona at the defaults gives 1/8 di secondo") << "OptCoronaInterna" << "100" << "11" << "100000" << "1/8 di secondo" << "5";
    QTest::addRow("the outer corona at the defaults gives 2 secondi") << "OptCoronaEsterna" << "100" << "11" << "100000" << "2 secondi" << "5";
    // Half the ISO doubles the 1/8 s of the defaults to exactly 0.25 s. This is the edge between
    // the two ways of writing a time: from a quarter of a second up it is shown in seconds, below
    // that as a fraction.
    QTest::addRow("a quarter of a second is shown in seconds") << "OptCoronaInterna" << "50" << "11" << "100000" << Loc("0.25 secondi") << "5";
    // Ten times the f-number means a hundred times the time, so the denominator 499 becomes 4.99.
    // Cut to 4, it reads as a quarter of a second although the time is still below it and
    // therefore written as a fraction.
    QTest::addRow("just below a quarter the denominator is rounded down") << "OptProt" << "100" << "110" << "100000" << "1/4 di secondo" << "5";
    // From F/11 to F/8 the 2 s shrink by 64/121 to about 1.058 s, which is cut to 1.05; rounding
    // would show 1.06.
    QTest::addRow("seconds are truncated to two decimals") << "OptCoronaEsterna" << "100" << "8" << "100000" << Loc("1.05 secondi") << "5";
    QTest::addRow("one second is 1 secondi") << "OptCoronaEsterna" << "200" << "11" << "100000" << "1 secondi" << "5";
    QTest::addRow("an f-number with decimals") << "OptEclParA" << "100" << "5.6" << "100000" << "1/1498 di secondo" << "5";
    // The logarithm of 3.16 is 0.4997, and the density is cut after two decimals like the time,
    // giving 0.49 and not 0.5.
    QTest::addRow("a factor with decimals has a density with decimals") << "OptEclParA" << "100" << "11" << "3.16" << "1/12292080 di secondo" << Loc("0.49");
    // This text is the upper limit of 1000000000 written in another way, so the row checks both
    // that an exponent is read and that the limit itself is accepted.
    QTest::addRow("a factor in exponent form") << "OptEclParA" << "100" << "11" << "1E+09" << Loc("25.74 secondi") << "9";
    QTest::addRow("the longest time keeps one decimal") << "OptEclParB" << "10" << "200" << "1000000000" << Loc("170212.8 secondi") << "9";
    // clang-format on
}

void tst_FrmEclisse::results()
{
    QFETCH(QString, phase);
    QFETCH(QString, iso);
    QFETCH(QString, f);
    QFETCH(QString, factor);
    QFETCH(QString, result);
    QFETCH(QString, density);

    // The factor first, while its box is shown.
    Retype("TxtX", Loc(factor));
    // The phases of totality hide the filter frame, the factor box with it, so typing the factor
    // after this click would not be something a user can do. The density expected during totality
    // is thus the one the factor left before the click.
    ClickPhase(phase);
    Retype("TxtISO", Loc(iso));
    Retype("TxtF", Loc(f));
    QCOMPARE(Result(), result);
    QCOMPARE(Label("LblND")->text(), density);
    QVERIFY(!ErrorShown());
}

void tst_FrmEclisse::otherSeparatorIsNotANumber_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    // The table is built when the test runs, so the rows follow the locale of the run: with a
    // comma as the separator the wrong texts have points, and the reverse. That is why the texts
    // must not go through Loc().
    const bool comma = DecimalPoint() == ",";
    // clang-format off
    // The separator that is not the locale's: "5.6" under an Italian locale
    // is neither 5 (as the C library would read it) nor 56.
    QTest::addRow("an f-number with the other separator") << "TxtF" << (comma ? "5.6" : "5,6");
    QTest::addRow("an ISO with the other separator") << "TxtISO" << (comma ? "100.5" : "100,5");
    QTest::addRow("a factor with the other separator") << "TxtX" << (comma ? "1000.5" : "1000,5");
    // clang-format on
}

void tst_FrmEclisse::otherSeparatorIsNotANumber()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    // The text passes through valid states on its way, such as "5" before "5.6", and a time is
    // shown then. The checks look at the end, where the time of the earlier text must be gone and
    // not merely joined by the error.
    Retype(box.toLatin1().constData(), text);
    QVERIFY(ErrorShown());
    QCOMPARE(Result(), QString());
}

void tst_FrmEclisse::limitsAtFullPrecision_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");  // empty: "Errore!!!"
    // More digits than a single holds: read as a single, each value outside
    // a limit would be the limit itself and give a time.
    // clang-format off
    QTest::addRow("an ISO of 9.9999999 is below 10") << "TxtISO" << "9.9999999" << "";
    QTest::addRow("an ISO of 10.000001 gives 1/38 di secondo") << "TxtISO" << "10.000001" << "1/38 di secondo";
    QTest::addRow("an ISO of 10000.0001 is above 10000") << "TxtISO" << "10000.0001" << "";
    QTest::addRow("an f-number of 200.000001 is above 200") << "TxtF" << "200.000001" << "";
    QTest::addRow("an f-number of 199.999999 gives 0.85 secondi") << "TxtF" << "199.999999" << "0.85 secondi";
    QTest::addRow("a factor of 0.99999999 is below 1") << "TxtX" << "0.99999999" << "";
    QTest::addRow("a factor of 1000000030 is above 1000000000") << "TxtX" << "1000000030" << "";
    QTest::addRow("a factor of 999999999 gives 25.74 secondi") << "TxtX" << "999999999" << "25.74 secondi";
    // clang-format on
}

void tst_FrmEclisse::limitsAtFullPrecision()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, result);
    Retype(box.toLatin1().constData(), Loc(text));
    // An empty expected result stands for the error, so one comparison covers both directions: the
    // error must show in those rows and must not show in the others.
    QCOMPARE(ErrorShown(), result.isEmpty());
    QCOMPARE(Result(), Loc(result));
}

void tst_FrmEclisse::outerCoronaAndBack()
{
    auto *frame = Find<QGroupBox>("FrameFiltro");
    Retype("TxtX", "1000");
    QCOMPARE(Label("LblND")->text(), QString("3"));
    ClickPhase("OptCoronaEsterna");
    // The same 2 seconds as with a factor of 100000 in results_data(), although the factor is now
    // 1000: during totality it has no part in the time.
    QCOMPARE(Result(), QString("2 secondi"));
    QVERIFY(!frame->isVisible());
    QVERIFY(!Label("LblFiltroSolare")->isVisible());
    QVERIFY(Label("LblNessunFiltro")->isVisible());
    QCOMPARE(window_->childAt(Label("LblNessunFiltro")->geometry().center()), Label("LblNessunFiltro"));

    ClickPhase("OptEclParA");
    QVERIFY(frame->isVisible());
    QVERIFY(Label("LblFiltroSolare")->isVisible());
    QCOMPARE(Label("LblND")->text(), QString("3"));
    // Back in a partial phase the factor of 1000 counts again. It is a hundredth of the default,
    // so the denominator 388.43 becomes 38842.
    QCOMPARE(Result(), QString("1/38842 di secondo"));
    Retype("TxtX", "100000");
    QCOMPARE(Result(), QString("1/388 di secondo"));
    QCOMPARE(Label("LblND")->text(), QString("5"));
}

void tst_FrmEclisse::invalidFactorDuringTotality()
{
    ClickPhase("OptProt");
    QCOMPARE(Result(), QString("1/499 di secondo"));
    // The hidden box can only be written by the program (the multi-filter
    // window's transfer); the factor is checked although it is not used.
    QLineEdit *factor = Box("TxtX");
    // setText() emits textChanged but not textEdited, so this works only as long as the window
    // listens to the former. A window that listened to textEdited would miss values written by the
    // program.
    factor->setText("2000000000");
    QVERIFY(ErrorShown());
    QCOMPARE(Result(), QString());
    factor->setText("1000");
    QVERIFY(!ErrorShown());
    QCOMPARE(Result(), QString("1/499 di secondo"));
    // The density follows the accepted factor even though its label is hidden with the frame, so
    // it is right when a partial phase brings the frame back.
    QCOMPARE(Label("LblND")->text(), QString("3"));
}

void tst_FrmEclisse::phaseChosenOnInvalidInputs()
{
    auto *frame = Find<QGroupBox>("FrameFiltro");
    // A phase of totality chosen while the f-number is empty: the phase is
    // taken, the result waits for the f-number.
    Retype("TxtF", "");
    ClickPhase("OptCoronaEsterna");
    QVERIFY(ErrorShown());
    QCOMPARE(Result(), QString());
    // The controls follow the phase at once, without waiting for valid numbers. Otherwise the user
    // would see a filter demanded for a phase that needs none until the f-number is corrected.
    QVERIFY(!frame->isVisible());
    QVERIFY(!Label("LblFiltroSolare")->isVisible());
    QTest::keyClicks(Box("TxtF"), "11");
    QVERIFY(!ErrorShown());
    QCOMPARE(Result(), QString("2 secondi"));

    // And back to a partial phase the same way: the filter comes back with
    // the factor in its box.
    Retype("TxtF", "");
    ClickPhase("OptEclParA");
    QVERIFY(ErrorShown());
    QVERIFY(frame->isVisible());
    QVERIFY(Label("LblFiltroSolare")->isVisible());
    QTest::keyClicks(Box("TxtF"), "11");
    QCOMPARE(Result(), QString("1/388 di secondo"));
    QCOMPARE(Label("LblND")->text(), QString("5"));

    // Between the two partial phases.
    Retype("TxtISO", "");
    ClickPhase("OptEclParB");
    QVERIFY(ErrorShown());
    QTest::keyClicks(Box("TxtISO"), "100");
    // The time of 1/194 s, and not 1/388, shows that the phase clicked during the error was
    // recorded: nothing after the click chooses it again.
    QCOMPARE(Result(), QString("1/194 di secondo"));
}

void tst_FrmEclisse::factorTypedOnInvalidInputs()
{
    Retype("TxtISO", "");
    Retype("TxtX", "1000");
    QVERIFY(ErrorShown());
    // The factor of 1000 is itself valid and would give 3, but the label is not written while
    // another input is in error.
    QCOMPARE(Label("LblND")->text(), QString("5"));
    // Once the ISO is valid again the time belongs to the factor in the box.
    QTest::keyClicks(Box("TxtISO"), "100");
    QVERIFY(!ErrorShown());
    QCOMPARE(Label("LblND")->text(), QString("3"));
    QCOMPARE(Result(), QString("1/38842 di secondo"));
}

void tst_FrmEclisse::transferredDensityIsKept()
{
    // The multi-filter window writes a one-decimal density into LblND and a
    // factor into TxtX; when the box already holds that factor it raises no
    // change, and the one-decimal density stays until the factor changes.
    Retype("TxtX", Loc("3.16"));
    QCOMPARE(Label("LblND")->text(), Loc("0.49"));
    Label("LblND")->setText(Loc("0.4"));
    // QLineEdit emits no textChanged when the new text equals the old one, so the window does not
    // learn of this call and has no reason to recompute 0.49 over the 0.4.
    Box("TxtX")->setText(Loc("3.16"));
    Retype("TxtISO", "200");
    QCOMPARE(Label("LblND")->text(), Loc("0.4"));
    // Twice the ISO gives twice the denominator. The 12292080 shown at ISO 100 has its fraction
    // cut off, which is why the doubled value ends in 1 and is not exactly 24584160.
    QCOMPARE(Result(), QString("1/24584161 di secondo"));
}

void tst_FrmEclisse::densityKeptWhileTheFrameIsHidden()
{
    // A transfer whose factor the box already holds leaves the transferred
    // one-decimal density in LblND. Only an accepted partial phase or factor
    // writes the label again: a phase of totality, and a partial phase
    // chosen on an invalid ISO, must leave it alone.
    Retype("TxtX", Loc("3.9"));
    QCOMPARE(Label("LblND")->text(), Loc("0.59"));
    QWidget *filters = OpenFiltersWindow(window_.get());
    QVERIFY(filters != nullptr);
    // Two filters of density 0.3 add up to 0.6, and 10 to the power 0.6 is 3.981072. The box keeps
    // its 3.9 through the transfer while the label goes from 0.59 to 0.6, which makes it possible
    // to tell who wrote the label last.
    SetFilters(filters, {{"0.3", true}, {"0.3", true}});
    QTest::mouseClick(FindControl<QPushButton>(filters, "CmdCalcolaFiltro"), Qt::LeftButton);
    QCOMPARE(FindControl<QLabel>(filters, "LblXFiltri")->text(), Loc("3.981072"));
    QTest::mouseClick(FindControl<QPushButton>(filters, "CmdTrasferisci"), Qt::LeftButton);
    QVERIFY(!filters->isVisible());
    QCOMPARE(Box("TxtX")->text(), Loc("3.9"));
    QCOMPARE(Label("LblND")->text(), Loc("0.6"));

    ClickPhase("OptProt");
    QCOMPARE(Result(), QString("1/499 di secondo"));
    // An ISO of 5 is below the limit of 10. The partial phase is then chosen in the error state,
    // which brings the frame back but must not touch the 0.6.
    Retype("TxtISO", "5");
    QVERIFY(ErrorShown());
    ClickPhase("OptEclParA");
    QVERIFY(ErrorShown());
    QVERIFY(Find<QGroupBox>("FrameFiltro")->isVisible());
    QCOMPARE(Label("LblND")->text(), Loc("0.6"));

    // Once the ISO is valid the time and the density belong to the factor in
    // the box.
    Retype("TxtISO", "100");
    QVERIFY(!ErrorShown());
    // Retyping 100 passes through 10, already a valid ISO, so the label is rewritten from the
    // factor in the box: the logarithm of 3.9 is 0.591, cut to 0.59.
    QCOMPARE(Label("LblND")->text(), Loc("0.59"));
    QCOMPARE(Result(), QString("1/9959737 di secondo"));
}

// A round starts at the ISO box and names the stops in the order Tab reaches them. Of the eight
// phases just one appears, the chosen one, because Tab enters an exclusive group of buttons at its
// checked member and leaves it again at the next press.
void tst_FrmEclisse::tabRound_data()
{
    QTest::addColumn<QString>("phase");
    QTest::addColumn<QStringList>("round");
    // clang-format off
    QTest::addRow("with the first partial phase the factor box is visited") << "OptEclParA" << QStringList{"TxtISO", "TxtF", "OptEclParA", "TxtX", "Command2", "CmdEsci"};
    QTest::addRow("with the second partial phase the focus lands on it") << "OptEclParB" << QStringList{"TxtISO", "TxtF", "OptEclParB", "TxtX", "Command2", "CmdEsci"};
    QTest::addRow("during totality the hidden factor box is skipped") << "OptCoronaEsterna" << QStringList{"TxtISO", "TxtF", "OptCoronaEsterna", "Command2", "CmdEsci"};
    QTest::addRow("during totality from the middle of the group") << "OptBaily" << QStringList{"TxtISO", "TxtF", "OptBaily", "Command2", "CmdEsci"};
    // clang-format on
}

void tst_FrmEclisse::tabRound()
{
    QFETCH(QString, phase);
    QFETCH(QStringList, round);
    ClickPhase(phase);
    Box("TxtISO")->setFocus();
    // The modulo makes the last step return to the start: with six stops the steps 1 to 6 expect
    // the entries 1, 2, 3, 4, 5 and 0. The focus is then on the ISO box again, where the way back
    // begins, its first Shift+Tab expecting the last entry.
    for (int step = 1; step <= round.size(); ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), round.at(step % round.size()));
    }
    for (int step = round.size() - 1; step >= 0; --step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget()->objectName(), round.at(step));
    }
    // Tabbing round changes nothing.
    QVERIFY(Phase(phase)->isChecked());
}

void tst_FrmEclisse::arrowsThroughThePhases()
{
    // Runs parallel to kPhases, with the inputs at their defaults; the values are those of
    // results_data().
    const QStringList results = {"1/388 di secondo",  "1/194 di secondo", "1/499 di secondo", "1/999 di secondo",
                                 "1/2000 di secondo", "1/32 di secondo",  "1/8 di secondo",   "2 secondi"};
    Box("TxtF")->setFocus();
    QTest::keyClick(Box("TxtF"), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Phase("OptEclParA"));
    // Down and Right go forward in tab order, wrapping after the last.
    for (int step = 1; step <= 8; ++step) {
        // Steps 1 to 8 give the entries 1 to 7 and then 0, so the eighth press checks the wrap
        // from the last phase to the first. The loop ends on the first phase, where the way back
        // starts with entry 7. Odd and even steps alternate between the two keys, so both are used
        // in both directions.
        const int index = step % 8;
        QTest::keyClick(QApplication::focusWidget(), step % 2 ? Qt::Key_Down : Qt::Key_Right);
        QCOMPARE(QApplication::focusWidget(), Phase(kPhases.at(index)));
        QVERIFY(Phase(kPhases.at(index))->isChecked());
        QCOMPARE(Result(), results.at(index));
        QCOMPARE(Find<QGroupBox>("FrameFiltro")->isVisible(), index < 2);
    }
    // Up and Left go back, wrapping before the first.
    for (int step = 1; step <= 8; ++step) {
        const int index = (8 - step) % 8;
        QTest::keyClick(QApplication::focusWidget(), step % 2 ? Qt::Key_Up : Qt::Key_Left);
        QCOMPARE(QApplication::focusWidget(), Phase(kPhases.at(index)));
        QVERIFY(Phase(kPhases.at(index))->isChecked());
        QCOMPARE(Result(), results.at(index));
    }
}

void tst_FrmEclisse::wholeRectangleSelectsAPhase()
{
    // A click past the end of the caption, inside the button's rectangle.
    QRadioButton *button = Phase("OptProt");
    // For a width of 105 pixels the click lands at x = 103, right of the caption. A plain
    // QRadioButton reacts to its circle and caption but not to the empty rest, so this needs the
    // window's own kind of button.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->width() - 2, button->height() / 2));
    QVERIFY(button->isChecked());
    QCOMPARE(Result(), QString("1/499 di secondo"));
}

void tst_FrmEclisse::enterAndEscapePressNothing()
{
    // The window has no default button: Enter in a box or on a phase, and
    // Escape anywhere, press nothing.
    ModalAnswerer answerer([](QMessageBox *box) { box->reject(); });
    const QStringList places = {"TxtISO", "TxtF", "OptEclParA", "TxtX", "Command2", "CmdEsci"};
    for (const QString &name : places) {
        auto *control = window_->findChild<QWidget *>(name);
        control->setFocus();
        const bool button = qobject_cast<QPushButton *>(control) != nullptr;
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
            // Enter on a focused command button does press it, as enterPressesAFocusedButton()
            // checks, so on the two buttons Escape alone is tried.
            if (button && key != Qt::Key_Escape) {
                continue;
            }
            QTest::keyClick(control, key);
            // Runs the event loop for a moment, so that a click or a box that comes with a delay
            // happens within the test and is seen by the checks below.
            QTest::qWait(20);
        }
    }
    QVERIFY(!answerer.Seen().shown);
    QVERIFY(window_->isVisible());
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *other : windows) {
        QVERIFY2(other == window_.get() || !other->isVisible(), qPrintable(other->objectName()));
    }
    QCOMPARE(Result(), QString("1/388 di secondo"));
}

void tst_FrmEclisse::enterPressesAFocusedButton()
{
    // Enter on a focused command button presses it, as Space does, and as
    // it does in the multi-filter window: the main window's two buttons.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto *command2 = Find<QPushButton>("Command2");
        command2->setFocus();
        QTest::keyClick(command2, key);
        auto *filters = window_->findChild<QDialog *>("FrmFiltri");
        QVERIFY2(filters != nullptr && filters->isVisible(), "Enter on Command2 did not open the multi-filter window");
        // Hidden again so that in the second round its being visible proves that the second key
        // opened it. The exit box also takes a different owner while this window is on screen.
        filters->hide();

        // Made anew in each round, so a box seen with the first key cannot count for the second.
        ModalAnswerer answerer([](QMessageBox *box) { box->reject(); });
        auto *exit = Find<QPushButton>("CmdEsci");
        exit->setFocus();
        QTest::keyClick(exit, key);
        QVERIFY2(answerer.Seen().shown, "Enter on CmdEsci did not show the exit box");
        QVERIFY(window_->isVisible());
    }
}

void tst_FrmEclisse::multiFilterWindowOpensBeside()
{
    auto *command2 = Find<QPushButton>("Command2");
    QTest::mouseClick(command2, Qt::LeftButton);
    auto *filters = window_->findChild<QDialog *>("FrmFiltri");
    QVERIFY(filters != nullptr);
    QVERIFY(filters->isVisible());
    QVERIFY(filters->isWindow());
    QVERIFY(!filters->isModal());
    QVERIFY(QApplication::activeModalWidget() == nullptr);

    // The main window stays usable beside it.
    Retype("TxtISO", "200");
    QCOMPARE(Result(), QString("1/776 di secondo"));

    // Hidden and asked for again, it is the same window.
    filters->hide();
    QTest::mouseClick(command2, Qt::LeftButton);
    // Counting the children catches a second window built beside the hidden one, which looking up
    // a single child by name could miss.
    QCOMPARE(window_->findChildren<QDialog *>("FrmFiltri").size(), 1);
    QCOMPARE(window_->findChild<QDialog *>("FrmFiltri"), filters);
    QVERIFY(filters->isVisible());

    // Minimized, the button brings it back.
    filters->showMinimized();
    // The window system may report the change of state later, so the test polls for it. Going on
    // too early would let the next click meet a window that is not minimized yet.
    QTRY_VERIFY(filters->isMinimized());
    QTest::mouseClick(command2, Qt::LeftButton);
    QVERIFY(!filters->isMinimized());
    QVERIFY(filters->isVisible());

    // Its close box destroys it; the next request builds a new one.
    QPointer<QDialog> first = filters;
    first->close();
    // The QPointer turns null when the dialog is destroyed. Polling leaves room for a destruction
    // that waits for the event loop. The new window is then searched by name, since a plain
    // pointer to the old one would be dangling.
    QTRY_VERIFY(first.isNull());
    QTest::mouseClick(command2, Qt::LeftButton);
    QVERIFY(window_->findChild<QDialog *>("FrmFiltri") != nullptr);
    QVERIFY(window_->findChild<QDialog *>("FrmFiltri")->isVisible());
}

void tst_FrmEclisse::exitMessagePieces()
{
    // These are the raw characters, carriage returns included. exitCancelled() compares the box's
    // text with plain line feeds: there CR CR LF has become two line breaks, one for the lone CR
    // and one for the pair, and the closing CR has become one.
    QCOMPARE(ombrafot::FrmEclisse::ExitMessage(),
             QString("Grazie per aver utilizzato questo programma\r\r\nPer critiche e consigli scrivete a:\r\r\n"
                     "ombrafot@example.org\r\r\nVuoi VERAMENTE uscire?\r"));
}

void tst_FrmEclisse::exitCancelled_data()
{
    QTest::addColumn<bool>("byEscape");
    // clang-format off
    QTest::addRow("Annulla leaves the window as it was") << false;
    QTest::addRow("Escape leaves the window as it was") << true;
    // clang-format on
}

void tst_FrmEclisse::exitCancelled()
{
    QFETCH(bool, byEscape);
    Retype("TxtISO", "200");
    QTest::mouseClick(Find<QPushButton>("Command2"), Qt::LeftButton);
    QPointer<QDialog> filters = window_->findChild<QDialog *>("FrmFiltri");
    QVERIFY(filters != nullptr);
    // The multi-filter window just opened may have become the active one, and the Alt+E below is
    // meant for the main window.
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    ModalAnswerer answerer([byEscape](QMessageBox *box) {
        if (byEscape) {
            QTest::keyClick(box, Qt::Key_Escape);
        } else {
            QTest::mouseClick(ButtonWithText(box, "Annulla"), Qt::LeftButton);
        }
    });
    // Alt+E presses "&Esci", which clicks a moment later, as a mnemonic does.
    QTest::keyClick(window_->windowHandle(), Qt::Key_E, Qt::AltModifier);
    // A reference to the answerer's own record, so the polling on the next line sees it change
    // when the box appears. A copy taken here would stay empty.
    const ModalSeen &seen = answerer.Seen();
    QTRY_VERIFY(seen.shown);
    QCOMPARE(seen.title, QString("Ombrafot  v1.5"));
    QCOMPARE(seen.icon, QMessageBox::Information);
    QCOMPARE(seen.text, QString("Grazie per aver utilizzato questo programma\n\nPer critiche e consigli scrivete a:\n\n"
                                "ombrafot@example.org\n\nVuoi VERAMENTE uscire?\n"));
    QCOMPARE(seen.buttonTexts, QStringList({"Annulla", "OK"}));
    QCOMPARE(seen.defaultButtonText, QString("OK"));
    QVERIFY(window_->isVisible());
    QVERIFY(!filters.isNull());
    QVERIFY(filters->isVisible());
    // The ISO of 200 was typed before the box was opened; finding it again with its time shows
    // that cancelling neither resets nor recalculates the window to its defaults.
    QCOMPARE(Box("TxtISO")->text(), QString("200"));
    QCOMPARE(Result(), QString("1/776 di secondo"));
}

void tst_FrmEclisse::exitConfirmed()
{
    QTest::mouseClick(Find<QPushButton>("Command2"), Qt::LeftButton);
    QPointer<QDialog> filters = window_->findChild<QDialog *>("FrmFiltri");
    QVERIFY(filters != nullptr);
    // OK is the default: Enter answers it.
    ModalAnswerer answerer([](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Return); });
    QTest::mouseClick(Find<QPushButton>("CmdEsci"), Qt::LeftButton);
    QVERIFY(answerer.Seen().shown);
    QVERIFY(!window_->isVisible());
    // Leaving may destroy the multi-filter window or merely hide it, and both are accepted. The
    // QPointer makes the question possible without touching a deleted object.
    QVERIFY(filters.isNull() || !filters->isVisible());
}

void tst_FrmEclisse::exitBoxBelongsToAWindowOnScreen_data()
{
    QTest::addColumn<QString>("filters");  // what became of the multi-filter window
    QTest::addColumn<QString>("owner");
    // clang-format off
    QTest::addRow("never opened, the box belongs to the main window") << "never opened" << "FrmEclisse";
    QTest::addRow("shown, the box belongs to the multi-filter window") << "shown" << "FrmFiltri";
    QTest::addRow("minimized, the box belongs to the main window") << "minimized" << "FrmEclisse";
    QTest::addRow("hidden, the box belongs to the main window") << "hidden" << "FrmEclisse";
    // clang-format on
}

// A box stays above the window it belongs to; one that belonged to a
// minimized or hidden window would be out of sight, the program blocked
// behind it.
void tst_FrmEclisse::exitBoxBelongsToAWindowOnScreen()
{
    QFETCH(QString, filters);
    QFETCH(QString, owner);
    if (filters != "never opened") {
        QWidget *opened = OpenFiltersWindow(window_.get());
        QVERIFY(opened != nullptr);
        if (filters == "minimized") {
            opened->showMinimized();
            QTRY_VERIFY(opened->isMinimized());
        } else if (filters == "hidden") {
            opened->hide();
        }
    }
    QPointer<QWidget> ownerSeen;
    // Recorded while the box is open, because after the answer the state of the windows may be a
    // different one. The answerer is declared after both variables it writes to, so it is gone
    // before they are.
    bool ownerOnScreen = false;
    ModalAnswerer answerer([&](QMessageBox *box) {
        ownerSeen = box->parentWidget();
        ownerOnScreen = ownerSeen != nullptr && ownerSeen->isVisible() && !ownerSeen->isMinimized();
        box->reject();
    });
    QTest::mouseClick(Find<QPushButton>("CmdEsci"), Qt::LeftButton);
    QVERIFY(answerer.Seen().shown);
    QVERIFY(ownerSeen != nullptr);
    QCOMPARE(ownerSeen->objectName(), owner);
    QVERIFY2(ownerOnScreen, qPrintable(ownerSeen->objectName()));
    QVERIFY(window_->isVisible());
}

void tst_FrmEclisse::closeBoxEndsWithoutAsking()
{
    QTest::mouseClick(Find<QPushButton>("Command2"), Qt::LeftButton);
    QPointer<QDialog> filters = window_->findChild<QDialog *>("FrmFiltri");
    QVERIFY(filters != nullptr);
    // Hidden but not destroyed, the second window must neither hold up the close nor come back
    // through it.
    filters->hide();
    ModalAnswerer answerer([](QMessageBox *box) { box->reject(); });
    QVERIFY(window_->close());
    // Gives a box that is opened late the time to appear; checking at once could miss it.
    QTest::qWait(50);
    QVERIFY(!answerer.Seen().shown);
    QVERIFY(!window_->isVisible());
    QVERIFY(filters.isNull() || !filters->isVisible());
}

// Each row is a box combined with a key: "before" is typed, then the key is pressed, then "after"
// is typed. In F/, 5 and 6 make 5.6 if the key gives the language's separator. Three boxes and
// five keys make fifteen rows, and a new box or key needs one line in its list.
void tst_FrmEclisse::keypadDecimalKey_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("before");
    QTest::addColumn<TypedKey>("key");
    QTest::addColumn<QString>("after");
    // What the key types under Italian and under C or English.
    QTest::addColumn<QString>("underComma");
    QTest::addColumn<QString>("underPoint");
    // With the locale's separator in the box: the time and the density.
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("density");
    QTest::addColumn<QString>("densityBefore");

    struct Box {
        const char *name;
        const char *caption;
        const char *before;
        const char *after;
        const char *result;
        const char *density;
        // The density the label keeps through an error: that of the text
        // typed before the key.
        const char *densityBefore;
    };
    // clang-format off
    const Box boxes[] = {
        {"TxtF", "F/", "5", "6", "1/1498 di secondo", "5", "5"},
        {"TxtISO", "ISO", "12", "5", "1/48 di secondo", "5", "5"},
        {"TxtX", "the factor", "3", "16", "1/12292080 di secondo", "0.49", "0.47"},
    };
    struct Key {
        const char *sentence;
        TypedKey key;
        const char *underComma;
        const char *underPoint;
    };
    // The first two keys are the ones whose character changes with the language. The other three
    // are controls: the main keyboard's point and comma stay what they are, and the keypad's minus
    // shows that the keypad's other characters are left alone.
    const Key keys[] = {
        {"the keypad's decimal key sending a point types the language's separator", KeypadPoint(), ",", "."},
        {"the keypad's decimal key sending a comma types the language's separator", KeypadComma(), ",", "."},
        {"the full stop key types a point", FullStop(), ".", "."},
        {"the comma key types a comma", Comma(), ",", ","},
        {"the keypad's minus types a minus", KeypadMinus(), "-", "-"},
    };
    // clang-format on
    for (const Box &box : boxes) {
        for (const Key &key : keys) {
            QTest::addRow("in %s %s", box.caption, key.sentence)
                << box.name << box.before << key.key << box.after << key.underComma << key.underPoint << box.result
                << Loc(box.density) << Loc(box.densityBefore);
        }
    }
}

void tst_FrmEclisse::keypadDecimalKey()
{
    QFETCH(QString, box);
    QFETCH(QString, before);
    QFETCH(TypedKey, key);
    QFETCH(QString, after);
    QFETCH(QString, underComma);
    QFETCH(QString, underPoint);
    QFETCH(QString, result);
    QFETCH(QString, density);
    QFETCH(QString, densityBefore);

    QLineEdit *edit = Box(box.toLatin1().constData());
    RetypeKeyByKey(edit, before);
    Press(edit, key);
    QTest::keyClicks(edit, after);

    // The same row expects different texts in the two runs. The full stop key in F/ gives "5.6" in
    // both: under a point locale that is a number and yields 1/1498 s, under a comma locale it is
    // an error.
    const QString typed = DecimalPoint() == "," ? underComma : underPoint;
    QCOMPARE(edit->text(), before + typed + after);
    if (typed == DecimalPoint()) {
        QVERIFY(!ErrorShown());
        QCOMPARE(Result(), result);
        QCOMPARE(Label("LblND")->text(), density);
    } else {
        // "5.6" is no number under Italian, nor "5,6" under C: as typed or
        // pasted, so with the main keyboard.
        QVERIFY(ErrorShown());
        QCOMPARE(Result(), QString());
        // An error leaves the density label as it was. In the factor box the last valid text was
        // the 3 typed before the key, whose logarithm 0.477 is shown as 0.47.
        QCOMPARE(Label("LblND")->text(), densityBefore);
    }
}

void tst_FrmEclisse::keypadDecimalKeyTypesAsTheKeyboardDoes_data()
{
    QTest::addColumn<TypedKey>("key");
    // clang-format off
    QTest::addRow("the keypad's decimal key sending a point") << KeypadPoint();
    QTest::addRow("the keypad's decimal key sending a comma") << KeypadComma();
    // clang-format on
}

void tst_FrmEclisse::keypadDecimalKeyTypesAsTheKeyboardDoes()
{
    QFETCH(TypedKey, key);
    // The main keyboard's key that types the language's separator.
    const TypedKey separatorKey = DecimalPoint() == "," ? Comma() : FullStop();

    // In a window as it opens, "106" typed into F/, the "0" selected, then
    // the key, undo and redo: what the box emits, and the time each change
    // leaves shown, at each signal.
    auto session = [this](const TypedKey &typed) {
        window_ = std::make_unique<ombrafot::FrmEclisse>();
        window_->show();
        if (!QTest::qWaitForWindowActive(window_.get())) {
            // QVERIFY cannot be used in here, as it expands to a return without a value. The
            // failure goes into the log instead, where the checks for the expected lines find it.
            return QStringList{"the window did not become active"};
        }
        QLineEdit *edit = Box("TxtF");
        RetypeKeyByKey(edit, "106");
        QTest::keyClick(edit, Qt::Key_Home);
        QTest::keyClick(edit, Qt::Key_Right);
        // The cursor stands after the 1 and the selection covers the 0, so the key has to replace
        // a selection and not merely insert: 106 becomes 1.6. Undo must restore the 106 in one
        // step.
        QTest::keyClick(edit, Qt::Key_Right, Qt::ShiftModifier);
        QStringList seen;
        // The window outlives this lambda while the log does not, so connections left in place
        // would write into a dead list. Tied to this object, they are cut when it goes out of
        // scope.
        QObject context;
        connect(edit, &QLineEdit::textChanged, &context,
                [&seen, this](const QString &text) { seen << "textChanged " + text + " -> " + Result(); });
        connect(edit, &QLineEdit::textEdited, &context, [&seen](const QString &text) { seen << "textEdited " + text; });
        connect(edit, &QLineEdit::cursorPositionChanged, &context,
                [&seen](int from, int to) { seen << QString("cursorPositionChanged %1 %2").arg(from).arg(to); });
        connect(edit, &QLineEdit::selectionChanged, &context, [&seen] { seen << "selectionChanged"; });
        Press(edit, typed);
        seen << "shown " + edit->text() + " " + Result();
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        seen << "undone " + edit->text() + " " + Result();
        QTest::keySequence(edit, QKeySequence::Redo);
        seen << "redone " + edit->text() + " " + Result();
        return seen;
    };

    // The main keyboard's session is the model. Joined into one text, the two logs are compared
    // whole, which covers the number and the order of the signals as well as their contents.
    const QStringList typedSession = session(separatorKey);
    const QStringList keypadSession = session(key);
    QCOMPARE(keypadSession.join('\n'), typedSession.join('\n'));
    // Equal logs alone would not be enough, since two sessions that failed in the same way are
    // equal too. These lines pin the values: from F/11 to F/1.6 the denominator grows by 121/2.56
    // to 18359, and at F/106 it shrinks to 4.18, shown as 4.
    QVERIFY2(keypadSession.contains("shown " + Loc("1.6") + " 1/18359 di secondo"),
             qPrintable(keypadSession.join('\n')));
    QVERIFY2(keypadSession.contains("undone 106 1/4 di secondo"), qPrintable(keypadSession.join('\n')));
    QVERIFY2(keypadSession.contains("redone " + Loc("1.6") + " 1/18359 di secondo"),
             qPrintable(keypadSession.join('\n')));
    QVERIFY2(keypadSession.contains("textEdited " + Loc("1.6")), qPrintable(keypadSession.join('\n')));
}

void tst_FrmEclisse::pasteKeepsItsSeparator_data()
{
    QTest::addColumn<QString>("pasted");
    // clang-format off
    QTest::addRow("a pasted point stays a point") << "5.6";
    QTest::addRow("a pasted comma stays a comma") << "5,6";
    // clang-format on
}

void tst_FrmEclisse::pasteKeepsItsSeparator()
{
    QFETCH(QString, pasted);
    QLineEdit *edit = Box("TxtF");
    QApplication::clipboard()->setText(pasted);
    edit->setFocus();
    edit->selectAll();
    QTest::keySequence(edit, QKeySequence::Paste);
    QCOMPARE(edit->text(), pasted);
    // Under a given locale one of the two rows is a number and the other an error. The text must
    // arrive unchanged in both cases: translating the separator belongs to the keypad's key and
    // not to text from the clipboard.
    const bool number = pasted.contains(DecimalPoint());
    QCOMPARE(ErrorShown(), !number);
    QCOMPARE(Result(), number ? QString("1/1498 di secondo") : QString());
}

void tst_FrmEclisse::keypadDecimalKeyOfTheSystem()
{
#ifdef Q_OS_WIN
    if (QGuiApplication::platformName() != "windows") {
        QSKIP("only the windows platform turns the system's key messages into Qt's key events");
    }
    // The keypad's decimal key as Windows sends it: VK_DECIMAL with the
    // keypad's scan code, through the layout in use; Qt's key mapper makes
    // it a key press with the keypad modifier and the layout's character.
    QLineEdit *edit = Box("TxtF");
    RetypeKeyByKey(edit, "5");
    // SendInput() gives its events to whatever has the keyboard focus in the system, not to a
    // chosen widget. Both conditions are awaited so that the key does not land in another window.
    QTRY_VERIFY(edit->hasFocus() && QGuiApplication::focusWindow() == window_->windowHandle());
    INPUT keys[2] = {};
    for (INPUT &input : keys) {
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = VK_DECIMAL;
        input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(VK_DECIMAL, MAPVK_VK_TO_VSC));
    }
    // The loop has filled both entries alike; this makes the second one the release. Without it
    // the system would go on regarding the key as held down.
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    // SendInput() returns how many events it queued, so a lower number means that the system
    // refused them and that the wait below would be pointless.
    QCOMPARE(SendInput(2, keys, sizeof(INPUT)), UINT(2));
    // The events travel through the system's message queue and arrive later, hence the polling;
    // the "6" is typed only once the separator is in the box, or the two could change places.
    QTRY_COMPARE(edit->text(), "5" + DecimalPoint());
    QTest::keyClicks(edit, "6");
    QCOMPARE(edit->text(), Loc("5.6"));
    QVERIFY(!ErrorShown());
    QCOMPARE(Result(), QString("1/1498 di secondo"));
#else
    QSKIP("this sends Windows' own key messages; elsewhere the keys come from the display server");
#endif
}

QTEST_MAIN(tst_FrmEclisse)
#include "tst_frmeclisse.moc"
