// SPDX-License-Identifier: MIT
// What a screen reader is told about both windows, read through the same
// QAccessible interfaces the AT-SPI bridge reads: every control that takes
// the focus has a name to speak, the tooltips are the descriptions, the
// labels whose text is the information are read with their current text and
// say what they are in their description, and a result that changes raises
// the event that makes the screen reader's copy of it change too. What Orca
// speaks: the announcements (a notification shown with the result, once the
// input pauses), the text boxes' attribute runs (Orca reads a value up to
// the run's end), the phase groups and the covered label's state.

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QElapsedTimer>
#include <QHash>
#include <QTest>

#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <vector>

#include "accessibility.h"
#include "announcer.h"
#include "appfonts.h"
#include "controls.h"
#include "frmeclisse.h"
#include "spokentext.h"
#include "testlocale.h"

using namespace ombrafot::testing;

namespace {

// What the screen reader would be sent: one entry per event, with the name
// the object had right after it.
struct Heard {
    // The QObject's objectName, empty when the event has no object or the object has no name. It
    // does not tell the windows apart: both have a LblErrore, so a test that matches on it has to
    // know which window is acting.
    QString object;
    QAccessible::Event type;
    QString name;
    // True when the object is the announcer or the label inside it, which lets
    // theAnnouncerIsAHiddenNotification pick out the sequence of one announcement from the other
    // events the window sends.
    bool announcement;
    // The class name as the meta-object gives it, namespace included ("ombrafot::Announcer").
    // Announced() compares against that full form, so a renamed class or namespace has to be
    // changed there too.
    QString className;
    // The new value of a ValueChanged event as text; empty for the other event types.
    QString value;
};

// The one list shared by the handler and the tests. It is handed out by reference, so callers can
// both append and clear. init() empties it for each test, and a test clears it again just before
// the action it is about, so that focus changes and window openings are not counted.
std::vector<Heard> &Events()
{
    static std::vector<Heard> events;
    return events;
}

// Installed by initTestCase() as QAccessible's update handler, so it is called while the widget is
// still raising the event. The name is therefore read at that moment: when a label is renamed
// twice, two entries with two names are kept, where reading it later would give the last name
// twice.
void Record(QAccessibleEvent *event)
{
    QObject *object = event->object();
    // An event can come without an interface; its name is then left empty instead of being read
    // through a null pointer.
    QAccessibleInterface *iface = event->accessibleInterface();
    QString name = iface != nullptr ? iface->text(QAccessible::Name) : QString();
    const bool announcement =
        qobject_cast<ombrafot::Announcer *>(object) != nullptr || qobject_cast<ombrafot::AnnouncementText *>(object);
    // The notification has an empty name of its own, and its text is the name of its one child.
    // Taking the child's name here makes Heard::name of an announcer's ObjectShow the spoken text,
    // which is what Announced() collects. With no child, or with more than one, the announcer's
    // own name is kept.
    if (qobject_cast<ombrafot::Announcer *>(object) != nullptr && iface != nullptr && iface->childCount() == 1) {
        // Orca speaks a notification's label.
        name = iface->child(0)->text(QAccessible::Name);
    }
    QString value;
    if (event->type() == QAccessible::ValueChanged) {
        // The cast rests on the type tested just above: Qt sends ValueChanged as a
        // QAccessibleValueChangeEvent, while other events are of other classes and have no value()
        // to read.
        value = static_cast<QAccessibleValueChangeEvent *>(event)->value().toString();
    }
    Events().push_back({object != nullptr ? object->objectName() : QString(), event->type(), name, announcement,
                        object != nullptr ? QString::fromLatin1(object->metaObject()->className()) : QString(), value});
}

// What Orca speaks as notifications: each time an announcer comes into
// view, its name.
QStringList Announced()
{
    QStringList spoken;
    for (const Heard &heard : Events()) {
        // One announcement raises several events (hide, label renamed, label shown, announcer
        // shown). Counting just the announcer's ObjectShow gives one entry for each, with the text
        // held at that time. The same text said twice gives two entries, which the tests on
        // repetition need. The window is not recorded, so the announcements of both windows end up
        // in one list.
        if (heard.className == u"ombrafot::Announcer" && heard.type == QAccessible::ObjectShow) {
            spoken << heard.name;
        }
    }
    return spoken;
}

ombrafot::Announcer *AnnouncerOf(const QWidget *window)
{
    // The multi-filter window is a child of the main window and has an announcer of its own, so a
    // recursive search from the main window could return the wrong one. Restricting it to direct
    // children gives each window its own, or null when it has none.
    return window->findChild<ombrafot::Announcer *>(QString(), Qt::FindDirectChildrenOnly);
}

// The interface belongs to Qt's cache and must not be deleted by the caller. As it is cached for
// each object, two queries for the same living object give the same pointer, and the tests on
// parents and children compare pointers on that ground.
QAccessibleInterface *Accessible(QObject *object) { return QAccessible::queryAccessibleInterface(object); }

// In the order of the entries: item i is the frame caption of TxtFi_i, so item 0, "Primo filtro",
// goes with TxtFi_0 and item 7, "Ottavo filtro", with TxtFi_7. The rows of focusableControls are
// built from the index, so the order must hold.
const QStringList kOrdinali = {"Primo filtro",  "Secondo filtro", "Terzo filtro",   "Quarto filtro",
                               "Quinto filtro", "Sesto filtro",   "Settimo filtro", "Ottavo filtro"};

}  // namespace

// Qt Test runs init() and cleanup() around each row of each test function, so every row gets a
// main window with its default entries and an empty event list, and no row depends on what an
// earlier one typed. What lasts for the whole run is set in initTestCase(): fonts, accessibility,
// the event handler.
class tst_Accessibility : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void windowsAreNamedByTheirTitles();
    void focusableControls_data();
    void focusableControls();
    void everyControlThatTakesTheFocusHasAName();
    void readings_data();
    void readings();
    void aChangedResultIsSent_data();
    void aChangedResultIsSent();
    void theErrorStateIsSent();
    void announcements_data();
    void announcements();
    void theTransferIsAnnounced();
    void aResultIsConfirmedAndAnErrorToldAgain();
    void theAnnouncersRules_data();
    void theAnnouncersRules();
    void everyChangeStartsTheWaitAgain();
    void theWaitFollowsTheUsersRhythm_data();
    void theWaitFollowsTheUsersRhythm();
    void spokenResults_data();
    void spokenResults();
    void otherTextsAreSpokenAsShown_data();
    void otherTextsAreSpokenAsShown();
    void cardinalWords_data();
    void cardinalWords();
    void theWrongBoxIsNamed_data();
    void theWrongBoxIsNamed();
    void theCombinedFactorOutOfRangeIsNamed();
    void aFilterBoxIsMendedByItsKind();
    void theFilterAdviceIsSpoken();
    void theFirstResultsAreNotAnnounced();
    void theAnnouncerIsAHiddenNotification();
    void textBoxesReportOneRunOverTheirText_data();
    void textBoxesReportOneRunOverTheirText();
    void textBoxesKeepWhatQtReports();
    void thePhasesAreInTheirGroups_data();
    void thePhasesAreInTheirGroups();
    void aPhaseChosenThroughTheScreenReaderIsComputed();
    void theCoveredLabelIsNotShown();

private:
    // The multi-filter window, opened through the main window's button if it is not on screen yet.
    // Null when it did not show, which the callers check before using it.
    QWidget *FiltersWindow();
    // The window a data row is about. With true it opens the multi-filter window if need be, and
    // opening raises events, so tests call it before they clear the list.
    QWidget *Window(bool filters);

    // Made by init() and deleted by cleanup(). The multi-filter window is its child, so a pointer
    // to that window is good for the current test and no longer.
    ombrafot::FrmEclisse *main_ = nullptr;
};

namespace {

// True when an object of that name sent a NameChanged carrying exactly this name at any time since
// the list was last cleared. Other changes before or after it do not matter, which suits typing,
// where each key may change the result. An empty name is a valid question: it asks whether the
// label was emptied.
bool HeardName(const QString &object, const QString &name)
{
    for (const Heard &heard : Events()) {
        if (heard.object == object && heard.type == QAccessible::NameChanged && heard.name == name) {
            return true;
        }
    }
    return false;
}

}  // namespace

void tst_Accessibility::initTestCase()
{
    // As the program starts.
    ombrafot::InstallAccessibility();
    // Done before init() makes the first window, so the windows are built with the program's fonts
    // from the start.
    ombrafot::InstallFonts();
    QApplication::setFont(ombrafot::DefaultFont());
    // Qt sends accessibility events only while a screen reader is attached
    // (AT-SPI on a desktop). The headless platform has none: switch its
    // accessibility on as Qt's own tests do, and take the events here.
    QPlatformAccessibility *platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
    // Checked before the next line calls through it: a platform plugin may offer no accessibility
    // object.
    QVERIFY(platform != nullptr);
    platform->setActive(true);
    // If this did not hold, Qt would send no events at all. The checks that something was heard
    // would fail, but those that nothing was heard would pass without having tested anything.
    QVERIFY(QAccessible::isActive());
    // The handler takes the place of the delivery to the platform, and stays in place for the
    // whole run.
    QAccessible::installUpdateHandler(Record);
    const QString mismatch = LocaleMismatch();
    // The expected texts contain numbers and separators, so a run under another locale than the
    // one it was asked for stops here: when initTestCase() fails, Qt Test runs none of the test
    // functions, instead of letting many rows fail for one cause.
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

void tst_Accessibility::init()
{
    main_ = new ombrafot::FrmEclisse;
    main_->show();
    QVERIFY(QTest::qWaitForWindowExposed(main_));
    // Showing the window raises events of its own. They are dropped here, after the exposure, so
    // that each test starts from a window already on screen and an empty list.
    Events().clear();
}

void tst_Accessibility::cleanup()
{
    // Runs after a failed test as well, so the next init() does not leave an earlier window on
    // screen, which ShownWindow() could find by name. The multi-filter window, a child, goes with
    // it.
    delete main_;
    main_ = nullptr;
}

QWidget *tst_Accessibility::FiltersWindow()
{
    // A second call within a test must give the window already open: pressing the button again is
    // neither needed nor part of what is tested.
    if (QWidget *window = ShownWindow(QStringLiteral("FrmFiltri"))) {
        return window;
    }
    return OpenFiltersWindow(main_);
}

QWidget *tst_Accessibility::Window(bool filters) { return filters ? FiltersWindow() : main_; }

void tst_Accessibility::windowsAreNamedByTheirTitles()
{
    QCOMPARE(Accessible(main_)->text(QAccessible::Name), QStringLiteral("Win Ombrafot v1.5"));
    QCOMPARE(Accessible(main_)->role(), QAccessible::Window);
    QWidget *filters = FiltersWindow();
    QVERIFY(filters != nullptr);
    QCOMPARE(Accessible(filters)->text(QAccessible::Name), QStringLiteral("Calcolo della densità con più filtri"));
    QCOMPARE(Accessible(filters)->role(), QAccessible::Dialog);
}

void tst_Accessibility::focusableControls_data()
{
    QTest::addColumn<bool>("filters");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");

    // Makes the rows readable as sentences. The sentence goes through "%s" so that a percent sign
    // in it would not be taken as a format, and the texts go through fromUtf8 because they contain
    // accented letters.
    const auto row = [](const char *sentence, bool filters, const char *control, QAccessible::Role role,
                        const char *name, const char *description) {
        // clang-format off
        QTest::addRow("%s", sentence) << filters << QString::fromUtf8(control) << role << QString::fromUtf8(name) << QString::fromUtf8(description);
    };
    row("the ISO box is named after its label", false, "TxtISO", QAccessible::EditableText, "ISO",
        "Sensibilità della pellicola");
    row("the f-number box is named after its label", false, "TxtF", QAccessible::EditableText, "F/",
        "Focale diviso diametro dell'obiettivo");
    row("the factor box is named after its label, not its frame", false, "TxtX", QAccessible::EditableText,
        "Fattore di esposizione in X", "Inserisci il fattore di esposizione del filtro");
    row("the multi-filter button is read with its caption, without the trailing dots", false, "Command2",
        QAccessible::Button, "Se hai più filtri", "Clicca se vuoi calcolare il fattore di esposizione con 2 o più filtri");
    row("the exit button is read without its access-key mark", false, "CmdEsci", QAccessible::Button, "Esci",
        "Chiudi l'applicazione");
    const QList<std::pair<const char *, const char *>> phases = {{"OptEclParA", "Eclisse < del 90%"},
                                                               {"OptEclParB", "Eclisse > del 90 %"},
                                                               {"OptProt", "Protuberanze"},
                                                               {"OptCromosf", "Cromosfera"},
                                                               {"OptBaily", "Grani di Baily"},
                                                               {"OptRing", "Anello di diamante"},
                                                               {"OptCoronaInterna", "Interno della corona"},
                                                               {"OptCoronaEsterna", "Esterno della corona"}};
    // Each phase says its place in its group, as Orca says it of a list's
    // items: the partial phases are two, the total ones six.
    for (int i = 0; i < phases.size(); ++i) {
        const auto &[control, caption] = phases.at(i);
        // The place goes into the description column, while the caption stays the name. For i = 0
        // and 1 it is "1 di 2" and "2 di 2"; from i = 2 the count starts again, 2 - 1 = 1, up to
        // "6 di 6" for i = 7. This works because the two partial phases come first in the list
        // above; a phase added or moved has to change these numbers too.
        const QString place = i < 2 ? QStringLiteral("%1 di 2").arg(i + 1) : QStringLiteral("%1 di 6").arg(i - 1);
        QTest::addRow("the phase %s is read with its caption and its place %s", control, qPrintable(place)) << false << QString::fromUtf8(control) << QAccessible::RadioButton << QString::fromUtf8(caption) << place;
    }

    for (int i = 0; i < kOrdinali.size(); ++i) {
        // All eight entries are checked whatever the number of filters in use: FindControl goes by
        // name and window, not by visibility. The empty description means these boxes have nothing
        // to add to their name while their entry is not marked as wrong.
        QTest::addRow("filter entry %d is named after its frame, %s", i, qPrintable(kOrdinali.at(i))) << true << QStringLiteral("TxtFi_%1").arg(i) << QAccessible::EditableText << kOrdinali.at(i) << QString();
        // clang-format on
    }
    row("the filter count is named after the caption its line leads to and says its range", true, "ScrNumFiltri",
        QAccessible::ScrollBar, "Scegli il numero dei filtri da utilizzare", "Numero dei filtri, da 2 a 8");
    row("the compute button is read with its caption", true, "CmdCalcolaFiltro", QAccessible::Button,
        "Calcola valore dei filtri", "Calcola il fattore di esposizione e il fattore Neutral Density");
    row("the transfer button is read with its caption", true, "CmdTrasferisci", QAccessible::Button,
        "Chiudi e trasferisci i dati nel programma principale", "Trasferisci il fattore di esposizione in Ombrafot");
    row("the close button of the multi-filter window is read with its caption", true, "CmdEsci", QAccessible::Button,
        "Chiudi", "Chiudi questa form");
    row("the X choice of a filter is read as X", true, "OptFX_3", QAccessible::RadioButton, "X", "");
    row("the ND choice of a filter is read as ND", true, "OptFND_3", QAccessible::RadioButton, "ND", "");
}

void tst_Accessibility::focusableControls()
{
    QFETCH(bool, filters);
    QFETCH(QString, control);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);
    QFETCH(QString, description);
    QWidget *window = Window(filters);
    QVERIFY(window != nullptr);
    // No null check is needed: FindControl ends the program when the control is missing. It is
    // asked for as a plain QWidget because the rows cover boxes, buttons, option buttons and a
    // scroll bar.
    auto *widget = FindControl<QWidget>(window, control);
    QAccessibleInterface *iface = Accessible(widget);
    QVERIFY(iface != nullptr);
    QCOMPARE(iface->role(), role);
    QCOMPARE(iface->text(QAccessible::Name), name);
    QCOMPARE(iface->text(QAccessible::Description), description);
    // Reported from the widget's focus policy, so it can be asked without moving the focus there.
    QVERIFY(iface->state().focusable);
}

void tst_Accessibility::everyControlThatTakesTheFocusHasAName()
{
    // Also catches a control added later and left unnamed.
    for (bool filters : {false, true}) {
        // The main window goes first, before this loop opens the other one. findChildren descends
        // through all levels, and the multi-filter window is a child of the main window.
        QWidget *window = Window(filters);
        QVERIFY(window != nullptr);
        for (QWidget *widget : window->findChildren<QWidget *>()) {
            // Option buttons that are not the selected one of their group
            // are left out of the tab chain but still take the focus.
            if (!(widget->focusPolicy() & Qt::ClickFocus)) {
                // The policies are bit sets: ClickFocus is 2, and StrongFocus (11) and WheelFocus
                // (15) contain it, so boxes and buttons pass. NoFocus (0), as labels and frames
                // normally have, does not, and neither does TabFocus alone (1).
                continue;
            }
            QAccessibleInterface *iface = Accessible(widget);
            // A name of nothing but blanks would be silent, so it counts as missing. The failure
            // message gives window and control as "window.control", since a loop over every widget
            // would not otherwise show which one it was.
            QVERIFY2(iface != nullptr && !iface->text(QAccessible::Name).trimmed().isEmpty(),
                     qPrintable(window->objectName() + QLatin1Char('.') + widget->objectName()));
        }
    }
}

void tst_Accessibility::readings_data()
{
    QTest::addColumn<bool>("filters");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("description");
    // clang-format off
    QTest::addRow("the exposure time is read as 1/388 di secondo") << false << "lblRisultato" << "1/388 di secondo" << "Questo è il tempo da impostare sulla fotocamera";
    // The default factor is 100000, whose decimal logarithm is 5.
    QTest::addRow("the filter density is read as 5") << false << "LblND" << "5" << "Il fattore del filtro in Neutral Density";
    // The two default filters are 100 in X and 1 in ND: 100 times 10 to the 1 is 1000, and its
    // decimal logarithm is the 3 of the next row. The window shows these from the start; no row of
    // this test presses the compute button.
    QTest::addRow("the combined factor is read as 1000") << true << "LblXFiltri" << "1000" << "Fattore di esposizione, 10 elevato a ND";
    QTest::addRow("the combined density is read as 3") << true << "LblNDFiltri" << "3" << "Fattore ND, il logaritmo decimale di X";
    QTest::addRow("the main window's error label says what it means") << false << "LblErrore" << "Errore!!!" << "Uno dei valori inseriti non è valido";
    QTest::addRow("the multi-filter window's error label says what it means") << true << "LblErrore" << "Errore!!!" << "Uno dei valori inseriti non è valido";
    // clang-format on
}

void tst_Accessibility::readings()
{
    QFETCH(bool, filters);
    QFETCH(QString, label);
    QFETCH(QString, text);
    QFETCH(QString, description);
    QWidget *window = Window(filters);
    QVERIFY(window != nullptr);
    // Found as a QLabel rather than a QWidget: a control of another type under that name would not
    // do, since the point is that the label's own text is what gets read.
    auto *widget = FindControl<QLabel>(window, label);
    // A label's accessible name would replace its text for the screen
    // reader: the text is what must be read, so the name stays empty.
    QVERIFY(widget->accessibleName().isEmpty());
    QAccessibleInterface *iface = Accessible(widget);
    QCOMPARE(iface->role(), QAccessible::StaticText);
    QCOMPARE(iface->text(QAccessible::Name), text);
    QCOMPARE(iface->text(QAccessible::Description), description);
}

void tst_Accessibility::aChangedResultIsSent_data()
{
    QTest::addColumn<bool>("filters");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("heard");
    // clang-format off
    QTest::addRow("ISO 200 sends the new time 1/776 di secondo") << false << "TxtISO" << "200" << "lblRisultato" << "1/776 di secondo";
    // The factor goes from 100000 to 1000, a hundred times less, so the density falls from 5 to 3
    // and the time from 1/388 to 1/38842. That also explains the row above: 38842 / 100 is 388.42,
    // twice that is 776.84, and the label shows 776, so the expected texts drop the fraction and
    // do not round it.
    QTest::addRow("a factor of 1000 sends the new density 3") << false << "TxtX" << "1000" << "LblND" << "3";
    QTest::addRow("a factor of 1000 sends the new time 1/38842 di secondo") << false << "TxtX" << "1000" << "lblRisultato" << "1/38842 di secondo";
    QTest::addRow("a first filter of 1000, computed, sends the combined factor 10000") << true << "TxtFi_0" << "1000" << "LblXFiltri" << "10000";
    // clang-format on
}

void tst_Accessibility::aChangedResultIsSent()
{
    QFETCH(bool, filters);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, label);
    QFETCH(QString, heard);
    QWidget *window = Window(filters);
    QVERIFY(window != nullptr);
    auto *edit = FindControl<QLineEdit>(window, box);
    QVERIFY(edit != nullptr);
    edit->setFocus();
    // With the whole text selected the first key replaces it; without this "200" would be typed
    // into the old number.
    edit->selectAll();
    // Cleared after the focus and the selection, which raise events themselves, so that what
    // follows comes from typing and computing.
    Events().clear();
    QTest::keyClicks(edit, typed);
    if (filters) {
        // The multi-filter window computes when its button is pressed, while the main window
        // computes at every key. Without this click the labels would keep the previous result.
        QTest::mouseClick(FindControl<QPushButton>(window, QStringLiteral("CmdCalcolaFiltro")), Qt::LeftButton);
    }
    // Checked before the event, so that a failure tells a wrong result from a right one that was
    // not sent. The keys pass through other states (2, then 20, then 200); HeardName() accepts the
    // expected name among the changes these cause.
    QCOMPARE(FindControl<QLabel>(window, label)->text(), heard);
    QVERIFY2(HeardName(label, heard), qPrintable(label + QStringLiteral(" sent no change to ") + heard));
}

void tst_Accessibility::theErrorStateIsSent()
{
    auto *iso = FindControl<QLineEdit>(main_, QStringLiteral("TxtISO"));
    auto *errorLabel = FindControl<QLabel>(main_, QStringLiteral("LblErrore"));
    iso->setFocus();
    iso->selectAll();
    Events().clear();
    // One Backspace empties the box because the whole text is selected. An empty ISO is an error:
    // the error label comes into view and the result is cleared, and the checks below want both to
    // be sent.
    QTest::keyClick(iso, Qt::Key_Backspace);
    bool shown = false;
    for (const Heard &heard : Events()) {
        shown = shown || (heard.object == QLatin1String("LblErrore") && heard.type == QAccessible::ObjectShow);
    }
    QVERIFY2(shown, "the error label's appearance was not sent");
    QVERIFY(!Accessible(errorLabel)->state().invisible);
    QVERIFY2(HeardName(QStringLiteral("lblRisultato"), QString()), "the emptied result was not sent");

    QTest::keyClicks(iso, QStringLiteral("100"));
    // The list is not cleared before typing again, and need not be: when it was last cleared the
    // label already showed 1/388, so this name can have entered it only through the change back
    // from the empty text.
    QVERIFY(HeardName(QStringLiteral("lblRisultato"), QStringLiteral("1/388 di secondo")));
    QVERIFY(Accessible(errorLabel)->state().invisible);
}

// Each row acts as a user would, in one burst, and is heard once the input
// pauses: nothing while acting (which would cut off the typed characters'
// echo), then exactly the one text.
void tst_Accessibility::announcements_data()
{
    QTest::addColumn<bool>("filters");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("heard");
    // An empty text types nothing: the box is emptied; a button is clicked.
    // clang-format off
    QTest::addRow("ISO 400 is heard as the new time") << false << "TxtISO" << "400" << "Tempo di esposizione, un millecinquecentocinquantatreesimo di secondo";
    QTest::addRow("an emptied ISO is heard as the error naming ISO") << false << "TxtISO" << "" << "Errore, ISO da 10 a 10000";
    // The time goes with the square of the f-number: (11 / 8) squared is 1.89, times 388.42 is
    // 734.4, hence 1/734. The density stays the same and so is not part of the text.
    QTest::addRow("an f-number of 8 is heard as the new time") << false << "TxtF" << "8" << "Tempo di esposizione, un settecentotrentaquattresimo di secondo";
    // The density changes here, from 5 to 3, so it is said as well, before the time.
    QTest::addRow("a factor of 1000 is heard as the filter's density and the new time") << false << "TxtX" << "1000" << "ND del filtro, 3. Tempo di esposizione, un trentottomilaottocentoquarantaduesimo di secondo";
    QTest::addRow("a factor below 1 is heard as the error naming the factor") << false << "TxtX" << "0.5" << "Errore, fattore di esposizione in X da 1 a 1000000000";
    QTest::addRow("a phase of totality is heard as the advice and its time") << false << "OptProt" << "" << "Fotografare senza filtro. Tempo di esposizione, un quattrocentonovantanovesimo di secondo";
    QTest::addRow("computing the defaults is heard as the combined factor and density") << true << "CmdCalcolaFiltro" << "" << "Fattore di esposizione, 1000. Fattore ND, 3";
    QTest::addRow("a first filter of 1000, computed, is heard as factor 10000 and density 4") << true << "TxtFi_0" << "1000" << "Fattore di esposizione, 10000. Fattore ND, 4";
    // The second filter is in ND by default and the first in X, so the same mistake is told with a
    // different range: 0 to 6.1 here, 1 to 1000000 in the next row.
    QTest::addRow("an emptied ND filter, computed, is heard as the error naming it") << true << "TxtFi_1" << "" << "Errore, secondo filtro in ND da 0 a 6.1";
    QTest::addRow("an emptied X filter, computed, is heard as the error naming it") << true << "TxtFi_0" << "" << "Errore, primo filtro in X da 1 a 1000000";
    QTest::addRow("a third filter is heard as the filters in use") << true << "ScrNumFiltri" << "3" << "Filtri in uso 3, fino al terzo filtro";
    // The bar starts at 2, so this takes six keys. The five counts in between must not be heard,
    // and the article changes before a vowel: "all'ottavo" against "al terzo".
    QTest::addRow("the eighth filter is heard with the elided article") << true << "ScrNumFiltri" << "8" << "Filtri in uso 8, fino all'ottavo filtro";
    // clang-format on
}

void tst_Accessibility::announcements()
{
    QFETCH(bool, filters);
    QFETCH(QString, control);
    QFETCH(QString, typed);
    QFETCH(QString, heard);
    QWidget *window = Window(filters);
    QVERIFY(window != nullptr);
    ombrafot::Announcer *announcer = AnnouncerOf(window);
    QVERIFY(announcer != nullptr);
    auto *widget = FindControl<QWidget>(window, control);
    widget->setFocus();
    Events().clear();
    // The kind of control decides how a user would act on it: a box is typed into, a scroll bar is
    // moved with keys, and whatever remains is a button to click. For a button the typed column is
    // empty and is not used.
    if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
        edit->selectAll();
        if (typed.isEmpty()) {
            QTest::keyClick(edit, Qt::Key_Backspace);
        } else {
            QTest::keyClicks(edit, typed);
        }
        if (filters) {
            QTest::mouseClick(FindControl<QPushButton>(window, QStringLiteral("CmdCalcolaFiltro")), Qt::LeftButton);
        }
    } else if (auto *scrollBar = qobject_cast<QScrollBar *>(widget)) {
        // One Down for each step. Every step is a change of its own that starts the wait again, so
        // the keys must follow each other well within the pause for one announcement to come out.
        while (scrollBar->value() < typed.toInt()) {
            QTest::keyClick(scrollBar, Qt::Key_Down);
        }
    } else {
        QTest::mouseClick(widget, Qt::LeftButton);
    }
    // Looked at before the event loop gets time to run the wait out. If the announcer spoke from
    // inside a change, the text would already be in the list here.
    QVERIFY2(Announced().isEmpty(), qPrintable(QStringLiteral("spoken while acting: ") + Announced().join(u'|')));
    // Runs the event loop until the announcer has nothing pending. The comparison below is on the
    // whole list, so an extra or repeated announcement fails just as a missing one does.
    QTRY_VERIFY(!announcer->Waiting());
    QCOMPARE(Announced(), QStringList{heard});
}

void tst_Accessibility::theTransferIsAnnounced()
{
    QWidget *filters = FiltersWindow();
    QVERIFY(filters != nullptr);
    auto *firstEntry = FindControl<QLineEdit>(filters, QStringLiteral("TxtFi_0"));
    firstEntry->setFocus();
    firstEntry->selectAll();
    QTest::keyClicks(firstEntry, QStringLiteral("1000"));
    QTest::mouseClick(FindControl<QPushButton>(filters, QStringLiteral("CmdCalcolaFiltro")), Qt::LeftButton);
    // The multi-filter window's announcement of its own result has to be over before the list is
    // cleared, or it would be counted among what the transfer says.
    QTRY_VERIFY(!AnnouncerOf(filters)->Waiting());
    Events().clear();
    QTest::mouseClick(FindControl<QPushButton>(filters, QStringLiteral("CmdTrasferisci")), Qt::LeftButton);
    QVERIFY(!filters->isVisible());
    // It is the main window's announcer that speaks now. The list holds what both windows say, so
    // the exact comparison also requires the closed window to stay silent. Its text follows from
    // the numbers: 1000 times 10 is 10000, the density is 4, and ten times 388.42 gives 1/3884.
    QTRY_VERIFY(!AnnouncerOf(main_)->Waiting());
    QCOMPARE(Announced(),
             QStringList{QStringLiteral(
                 "Fattore di esposizione in X, 10000. Devi usare il filtro solare. ND del filtro, 4. Tempo di "
                 "esposizione, un tremilaottocentottantaquattresimo di secondo")});
}

void tst_Accessibility::aResultIsConfirmedAndAnErrorToldAgain()
{
    ombrafot::Announcer *announcer = AnnouncerOf(main_);
    // Types the text over the old one, or empties the box when there is none, and then waits for
    // the announcer. The wait inside is what makes each call one announcement; without it,
    // successive calls would run together into the last state.
    const auto retype = [announcer](QLineEdit *edit, const QString &text) {
        edit->setFocus();
        edit->selectAll();
        if (text.isEmpty()) {
            QTest::keyClick(edit, Qt::Key_Backspace);
        } else {
            QTest::keyClicks(edit, text);
        }
        QTRY_VERIFY(!announcer->Waiting());
    };
    auto *iso = FindControl<QLineEdit>(main_, QStringLiteral("TxtISO"));
    auto *f = FindControl<QLineEdit>(main_, QStringLiteral("TxtF"));
    auto *x = FindControl<QLineEdit>(main_, QStringLiteral("TxtX"));
    const QString time = QStringLiteral("Tempo di esposizione, un trecentottantottesimo di secondo");
    const QString isoWrong = QStringLiteral("Errore, ISO da 10 a 10000");

    // Typed over with the same number: the time is said again, so that the
    // user can check it; the density, the same, is not.
    retype(f, QStringLiteral("11"));
    // The intermediate texts (1, 10, 100 and so on) give other densities, but the announcer
    // compares what it said last with the state once the input pauses, and that is 5 again. Hence
    // the second time without a density.
    retype(x, QStringLiteral("100000"));
    // The error names the box; it is said again whenever it changes: the
    // same box holding another wrong text, another box wrong as well, and
    // back to the one box.
    retype(iso, QString());
    // The same box and the same message as for the emptied one, but another wrong text, so it is
    // told again.
    retype(iso, QStringLiteral("5"));
    retype(f, QStringLiteral("0"));
    retype(f, QStringLiteral("11"));
    // A phase while the error stands: the advice, and not the same error.
    QTest::mouseClick(FindControl<QRadioButton>(main_, QStringLiteral("OptProt")), Qt::LeftButton);
    // Without this wait the two clicks would be one input to the announcer, ending in the phase it
    // began with, and neither advice would be heard on its own.
    QTRY_VERIFY(!announcer->Waiting());
    QTest::mouseClick(FindControl<QRadioButton>(main_, QStringLiteral("OptEclParA")), Qt::LeftButton);
    QTRY_VERIFY(!announcer->Waiting());
    retype(iso, QStringLiteral("100"));
    // One entry for each wait, nine in all: two times confirmed, ISO empty, ISO 5, ISO and F wrong
    // together, ISO alone again, the two pieces of advice, and the mended state. The last one has
    // the density, although it is 5 as before: the error had taken it away, so it counts as new.
    QCOMPARE(Announced(),
             (QStringList{time, time, isoWrong, isoWrong, isoWrong + QStringLiteral(". F maggiore di 0 e fino a 200"),
                          isoWrong, QStringLiteral("Fotografare senza filtro"),
                          QStringLiteral("Devi usare il filtro solare"), QStringLiteral("ND del filtro, 5. ") + time}));
}

// The announcer's rules, one row each, on a window of the test's own: a
// density (said when it changes), a time (said after every change), the
// filter's advice and an error label. Each row is a script of actions; after
// every action but "wait" nothing may have been said yet (the pause), and at
// the end exactly the texts in heard must have been said, in order.
//   nd=TEXT, time=TEXT      a result's new text (empty: emptied)
//   show:WHAT, hide:WHAT    nd, time, advice or error comes into / goes out
//                           of view
//   error:TEXT|ENTRIES      what the error is and what the boxes hold
//   changed, requested, say:TEXT, settle   the announcer's calls
//   wait                    until the announcer has spoken
void tst_Accessibility::theAnnouncersRules_data()
{
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<QStringList>("heard");
    const QString a = QStringLiteral("Tempo di esposizione, un trecentottantottesimo di secondo");
    const QString b = QStringLiteral("Tempo di esposizione, un millecinquecentocinquantatreesimo di secondo");
    const QString nd5 = QStringLiteral("ND del filtro, 5");
    const QString advice = QStringLiteral("Devi usare il filtro solare");
    const auto row = [](const char *rule, const char *script, const QStringList &heard) {
        // A script is split at blanks, so a text inside an action is written with underscores,
        // "Filtri_in_uso_3", and theAnnouncersRules() turns them back into blanks.
        QTest::addRow("%s", rule) << QString::fromUtf8(script).split(u' ') << heard;
    };
    // clang-format off
    row("once the input pauses, the latest state only, written for the ear",
        "time=1/388 changed time=1/1553 changed wait", {b});
    row("the same time after a change is said again", "changed wait changed wait", {a, a});
    // Setting the density to 5 makes it news once. The first announcement holds both parts; in the
    // second the density is unchanged and drops out, while the time, watched as Confirmed, is said
    // after every change.
    row("the same density is not said again, the parts with a sentence break",
        "nd=5 changed wait changed wait", {nd5 + QStringLiteral(". ") + a, a});
    // The settle takes 5 as heard, so it is not the value that makes it news: the density left the
    // screen for one announcement, and that alone has it said again with the same text.
    row("a result that went out of sight is news when it comes back",
        "nd=5 settle hide:nd changed wait show:nd changed wait", {a, nd5 + QStringLiteral(". ") + a});
    row("a text said is said once, before the results, and not again",
        "say:Filtri_in_uso_3 wait time=1/1553 changed wait", {QStringLiteral("Filtri in uso 3"), b});
    row("asked for, the whole state", "nd=5 show:advice settle requested wait",
        {advice + QStringLiteral(". ") + nd5 + QStringLiteral(". ") + a});
    // Both labels changed, but the settle makes that state the known one. The text said afterwards
    // brings out nothing else, because no change has been reported since.
    row("settled, the state is taken as heard", "nd=5 time=1/1553 settle say:Filtri_in_uso_3 wait",
        {QStringLiteral("Filtri in uso 3")});
    row("advice coming into view is said first, and not again while in view",
        "show:advice time=1/1553 changed wait changed wait", {advice + QStringLiteral(". ") + b, b});
    // The time label still holds 1/388 and yet is not expected: while an error stands the results
    // are not said. The advice is, and the unchanged error is not repeated with it.
    row("advice coming into view is said while an error stands",
        "show:error error:Errore,_ISO|5 changed wait show:advice changed wait",
        {QStringLiteral("Errore, ISO"), advice});
    // Three changes and two announcements. Going from 5 to 50000 leaves the message as it was, so
    // the entry is what makes the error new; the third change alters neither and says nothing.
    row("the error is said again when the box holds another wrong text, not when it holds the same",
        "show:error error:Errore,_ISO|5 changed wait error:Errore,_ISO|50000 changed wait changed wait",
        {QStringLiteral("Errore, ISO"), QStringLiteral("Errore, ISO")});
    // The reverse of the row above: the entry is 5 both times and the message differs.
    row("the error is said again when another box is wrong",
        "show:error error:Errore,_ISO|5 changed wait error:Errore,_F|5 changed wait",
        {QStringLiteral("Errore, ISO"), QStringLiteral("Errore, F")});
    row("asked for, the error is said again",
        "show:error error:Errore,_ISO|5 changed wait requested wait",
        {QStringLiteral("Errore, ISO"), QStringLiteral("Errore, ISO")});
    // The error empties the density, "nd=" with nothing after it, so when 5 returns it is compared
    // with an empty text and is news. The time is said again as after any change.
    row("a result the error emptied is news when the error goes",
        "nd=5 settle show:error error:Errore,_ISO|5 nd= changed wait hide:error nd=5 changed wait",
        {QStringLiteral("Errore, ISO"), nd5 + QStringLiteral(". ") + a});
    // clang-format on
}

void tst_Accessibility::theAnnouncersRules()
{
    QFETCH(QStringList, script);
    QFETCH(QStringList, heard);
    // The window is not shown in this test. Every label in it therefore has isVisible() false, and
    // yet the rows expect their texts: what counts as being in view is whether the label itself
    // was hidden, as advice and error are below.
    QWidget window;
    window.setObjectName(QStringLiteral("Finestra"));
    // Starts without a text, and an empty result is not said: the rows that do not set nd hear the
    // time alone.
    auto *nd = new QLabel(&window);
    auto *time = new QLabel(QStringLiteral("1/388 di secondo"), &window);
    auto *advice = new QLabel(QStringLiteral("DEVI USARE IL FILTRO SOLARE!!!"), &window);
    auto *error = new QLabel(QStringLiteral("Errore!!!"), &window);
    advice->hide();
    error->hide();
    auto *announcer = new ombrafot::Announcer(&window);
    // Watched under a text of its own, since the label's capitals and exclamation marks are not
    // what should be spoken. The expected announcements put advice, density and time in the order
    // in which they are watched here.
    announcer->WatchAdvice(advice, QStringLiteral("Devi usare il filtro solare"));
    announcer->Watch(nd, QStringLiteral("ND del filtro"));
    // Confirmed is what makes the time heard after each change even when it is the same; the
    // density, watched without it, is said when it is new.
    announcer->Watch(time, QStringLiteral("Tempo di esposizione"), ombrafot::Announcer::Repeat::Confirmed);
    announcer->WatchError(error);
    // Takes the starting state as heard, so that the time the label begins with is not pending
    // when the script starts.
    announcer->Settle();
    const QHash<QString, QLabel *> labels = {{QStringLiteral("nd"), nd},
                                             {QStringLiteral("time"), time},
                                             {QStringLiteral("advice"), advice},
                                             {QStringLiteral("error"), error}};
    Events().clear();
    for (const QString &action : script) {
        const qsizetype before = Announced().size();
        // What follows the first colon. From "error:Errore,_ISO|5" it gives "Errore, ISO|5", which
        // is cut at the bar further down into the message "Errore, ISO" and the entry "5". For
        // actions without a colon it is empty.
        const QString argument = action.section(u':', 1).replace(u'_', u' ');
        if (action == u"wait") {
            QTRY_VERIFY(!announcer->Waiting());
            // Waiting is the one action during which something may be said, so it skips the check
            // at the end of the loop.
            continue;
        }
        if (action.startsWith(u"nd=")) {
            nd->setText(action.mid(3));
        } else if (action.startsWith(u"time=")) {
            // "time=" alone is five characters long and empties the label; anything longer is
            // completed, so "time=1/1553" shows "1/1553 di secondo", the form in which the window
            // writes a time.
            time->setText(action.size() > 5 ? action.mid(5) + QStringLiteral(" di secondo") : QString());
        } else if (action.startsWith(u"show:") || action.startsWith(u"hide:")) {
            labels.value(argument)->setVisible(action.startsWith(u"show:"));
        } else if (action.startsWith(u"error:")) {
            announcer->SetError(argument.section(u'|', 0, 0), argument.section(u'|', 1));
        } else if (action == u"changed") {
            announcer->Changed();
        } else if (action == u"requested") {
            announcer->Requested();
        } else if (action.startsWith(u"say:")) {
            announcer->Say(argument);
        } else if (action == u"settle") {
            announcer->Settle();
        } else {
            // A misspelt action must fail: if it were passed over, a row that expects silence
            // could pass without doing what it says.
            QFAIL(qPrintable(QStringLiteral("unknown action ") + action));
        }
        // Compares the number of announcements from before and after this action, so earlier ones
        // do not disturb it, and names the action that spoke too soon.
        QVERIFY2(Announced().size() == before, qPrintable(QStringLiteral("spoken at once after ") + action));
    }
    QCOMPARE(Announced(), heard);
}

void tst_Accessibility::everyChangeStartsTheWaitAgain()
{
    QWidget window;
    auto *time = new QLabel(QStringLiteral("1/388 di secondo"), &window);
    auto *announcer = new ombrafot::Announcer(&window);
    announcer->Watch(time, QStringLiteral("Tempo di esposizione"), ombrafot::Announcer::Repeat::Confirmed);
    announcer->Settle();
    Events().clear();
    announcer->Changed();
    // Half the wait gone, a new change: the whole wait again from there.
    QElapsedTimer clock;
    clock.start();
    // QTRY_VERIFY runs the event loop while it waits, so the announcer's timer could fire in this
    // time if its pause were too short. The next line checks that it did not.
    QTRY_VERIFY(clock.elapsed() >= announcer->Pause().count() / 2);
    QVERIFY(announcer->Waiting());
    time->setText(QStringLiteral("1/1553 di secondo"));
    announcer->Changed();
    // Restarted right after the change, so it measures from there and not from the first one. Had
    // the first wait simply gone on, the text would come after about half the pause.
    clock.restart();
    QTRY_VERIFY(!announcer->Waiting());
    // Pause() is asked again here because the gap just made is itself a rhythm and may have
    // altered the pause; the value wanted is the one that applied to the last change. The 20 ms
    // allow for the clock starting a moment after the timer and for the timer's own inexactness.
    QVERIFY2(clock.elapsed() >= announcer->Pause().count() - 20,
             qPrintable(QStringLiteral("spoken %1 ms after the last change").arg(clock.elapsed())));
    QCOMPARE(Announced(),
             QStringList{QStringLiteral("Tempo di esposizione, un millecinquecentocinquantatreesimo di secondo")});
}

// The wait follows the user's rhythm: one and a half times the last gap
// between two inputs, within its bounds; a gap too short (one action) or
// too long (the user waiting) leaves it as it was.
void tst_Accessibility::theWaitFollowsTheUsersRhythm_data()
{
    QTest::addColumn<QList<int>>("gaps");
    QTest::addColumn<int>("pause");
    // One and a half times 100 is 150, below the lower bound, so it is raised to 600. The next row
    // reaches that bound exactly: 400 times 1.5 is 600.
    QTest::addRow("a fast typist, 100 ms a key, waits the shortest pause") << QList<int>{100, 100} << 600;
    QTest::addRow("a gap of 400 ms is still the shortest pause") << QList<int>{400} << 600;
    QTest::addRow("a gap of 500 ms waits 750 ms") << QList<int>{500} << 750;
    QTest::addRow("a slow typist, 700 ms a key, waits 1050 ms") << QList<int>{700, 700} << 1050;
    QTest::addRow("a gap of 1000 ms reaches the longest pause") << QList<int>{1000} << 1500;
    // 1500 times 1.5 would be 2250, which is cut to 1500. In the row before, 1000 times 1.5
    // arrives there by itself.
    QTest::addRow("a gap of 1500 ms is the longest pause") << QList<int>{1500} << 1500;
    // The 700 sets 1050, and the 5000 is then ignored instead of being cut to 1500. The next row
    // checks the same at the other end: a gap of 10 leaves 1050 where 100, in the last row, brings
    // it down to 600.
    QTest::addRow("a gap longer than the longest pause is the user waiting") << QList<int>{700, 5000} << 1050;
    QTest::addRow("changes 10 ms apart are one action") << QList<int>{700, 10} << 1050;
    QTest::addRow("a fast typist after a slow one is waited for less") << QList<int>{700, 100} << 600;
}

void tst_Accessibility::theWaitFollowsTheUsersRhythm()
{
    QFETCH(QList<int>, gaps);
    QFETCH(int, pause);
    QWidget window;
    auto *box = new QLineEdit(&window);
    auto *announcer = new ombrafot::Announcer(&window);
    std::chrono::milliseconds now{1000};
    // The announcer reads the time from this variable, so the gaps are exact and the test takes no
    // time to pass them. The variable is captured by reference: advancing it below is what the
    // announcer sees.
    announcer->SetClock([&now] { return now; });
    QCOMPARE(announcer->Pause(), ombrafot::Announcer::kPause);
    // The first input and each after its gap; keys and changes alike.
    announcer->Changed();
    for (int i = 0; i < gaps.size(); ++i) {
        now += std::chrono::milliseconds(gaps.at(i));
        // Keys and reported changes take turns, to show that they count alike. For the gaps 700
        // and 700 the first change is at 1000, the key at 1700 and the next change at 2400. The
        // box is not connected to the announcer here, so the key must be noticed by itself. Its
        // press and release fall on the same instant, which is a gap too short to count.
        if (i % 2 == 0) {
            QTest::keyClick(box, Qt::Key_5);
        } else {
            announcer->Changed();
        }
    }
    QCOMPARE(announcer->Pause().count(), pause);
}

void tst_Accessibility::spokenResults_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("spoken");
    // clang-format off
    QTest::addRow("a quarter of a second") << "1/4 di secondo" << "un quarto di secondo";
    QTest::addRow("a tenth") << "1/10 di secondo" << "un decimo di secondo";
    QTest::addRow("eleven: the last vowel gives way") << "1/11 di secondo" << "un undicesimo di secondo";
    QTest::addRow("twenty-one: the tens lose their vowel before uno") << "1/21 di secondo" << "un ventunesimo di secondo";
    QTest::addRow("twenty-three keeps its e, without the accent") << "1/23 di secondo" << "un ventitreesimo di secondo";
    QTest::addRow("twenty-six keeps its i") << "1/26 di secondo" << "un ventiseiesimo di secondo";
    QTest::addRow("twenty-eight: the tens lose their vowel before otto") << "1/28 di secondo" << "un ventottesimo di secondo";
    QTest::addRow("a hundredth") << "1/100 di secondo" << "un centesimo di secondo";
    QTest::addRow("one hundred and eight: cento loses its o") << "1/108 di secondo" << "un centottesimo di secondo";
    QTest::addRow("one hundred and eighty") << "1/180 di secondo" << "un centottantesimo di secondo";
    QTest::addRow("the default time") << "1/388 di secondo" << "un trecentottantottesimo di secondo";
    QTest::addRow("a thousandth") << "1/1000 di secondo" << "un millesimo di secondo";
    QTest::addRow("1553") << "1/1553 di secondo" << "un millecinquecentocinquantatreesimo di secondo";
    // "duemila" becomes "duemill-" before the ending, where 1000 gives plain "millesimo".
    QTest::addRow("two thousandths: mila gives millesimo") << "1/2000 di secondo" << "un duemillesimo di secondo";
    QTest::addRow("3884") << "1/3884 di secondo" << "un tremilaottocentottantaquattresimo di secondo";
    QTest::addRow("38842") << "1/38842 di secondo" << "un trentottomilaottocentoquarantaduesimo di secondo";
    QTest::addRow("a millionth") << "1/1000000 di secondo" << "un milionesimo di secondo";
    // Read in groups of three: 12 million, 292 thousand, 80. The ordinal ending goes on the last
    // group alone, and everything is one word.
    QTest::addRow("12292080, the millions written together") << "1/12292080 di secondo" << "un dodicimilioniduecentonovantaduemilaottantesimo di secondo";
    QTest::addRow("one second is singular") << "1 secondi" << "1 secondo";
    QTest::addRow("two seconds stay as shown") << "2 secondi" << "2 secondi";
    QTest::addRow("a decimal number of seconds stays as shown") << "0,25 secondi" << "0,25 secondi";
    QTest::addRow("a density stays as shown") << "0,49" << "0,49";
    // clang-format on
}

void tst_Accessibility::spokenResults()
{
    QFETCH(QString, shown);
    QFETCH(QString, spoken);
    QCOMPARE(ombrafot::SpokenResult(shown), spoken);
    // A screen reader would read out a slash or a colon, or pause at it, so no spoken form may
    // keep one, whichever row it comes from.
    QVERIFY(!spoken.contains(u'/') && !spoken.contains(u':'));
}

void tst_Accessibility::otherTextsAreSpokenAsShown_data()
{
    QTest::addColumn<QString>("shown");
    // clang-format off
    QTest::addRow("a fraction without its denominator stays as shown") << "1/ di secondo";
    QTest::addRow("a denominator with a letter in it stays as shown") << "1/38a di secondo";
    // QString's own number conversion accepts a leading plus sign, so this row needs the
    // characters to be checked as digits and not just the conversion to succeed.
    QTest::addRow("a denominator with a sign stays as shown") << "1/+38 di secondo";
    QTest::addRow("a denominator with a space before it stays as shown") << "1/ 38 di secondo";
    QTest::addRow("a numerator other than 1 stays as shown") << "21/4 di secondo";
    QTest::addRow("a fraction with more after it stays as shown") << "1/4 di secondo.";
    // Twenty nines are beyond a 64-bit integer, whose largest signed value has nineteen digits.
    // The conversion fails, and the text must come back whole instead of as the words for some
    // other number.
    QTest::addRow("a denominator too large to read stays as shown") << "1/99999999999999999999 di secondo";
    QTest::addRow("a denominator of 1 stays as shown") << "1/1 di secondo";
    // clang-format on
}

void tst_Accessibility::otherTextsAreSpokenAsShown()
{
    QFETCH(QString, shown);
    QCOMPARE(ombrafot::SpokenResult(shown), shown);
}

void tst_Accessibility::cardinalWords_data()
{
    // The column is qint64, and Qt Test requires the data to have exactly the column's type, hence
    // the casts in the rows.
    QTest::addColumn<qint64>("number");
    QTest::addColumn<QString>("words");
    QTest::addRow("3") << qint64(3) << "tre";
    // The accent belongs to the cardinal, where "tre" ends the word; the ordinal of the same
    // number, "ventitreesimo", goes without it.
    QTest::addRow("23 ends with an accent") << qint64(23) << QString::fromUtf8("ventitré");
    QTest::addRow("101") << qint64(101) << "centouno";
    QTest::addRow("1553") << qint64(1553) << QString::fromUtf8("millecinquecentocinquantatré");
    QTest::addRow("1000000") << qint64(1000000) << "un milione";
    // As a cardinal the millions stand apart as a word of their own, unlike in the ordinals, which
    // are written together.
    QTest::addRow("2300000") << qint64(2300000) << "due milioni trecentomila";
    QTest::addRow("1000000000") << qint64(1000000000) << "un miliardo";
}

void tst_Accessibility::cardinalWords()
{
    QFETCH(qint64, number);
    QFETCH(QString, words);
    QCOMPARE(ombrafot::CardinalWords(number), words);
}

// Every check of both windows: the error names the box and what it
// accepts, and the box says in its description that its entry is wrong,
// until it is mended.
void tst_Accessibility::theWrongBoxIsNamed_data()
{
    QTest::addColumn<bool>("filters");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("mended");
    QTest::addColumn<QString>("heard");
    QTest::addColumn<QString>("description");
    // clang-format off
    QTest::addRow("ISO below 10") << false << "TxtISO" << "9" << "100" << "Errore, ISO da 10 a 10000" << "Valore non valido, da 10 a 10000. Sensibilità della pellicola";
    QTest::addRow("ISO above 10000") << false << "TxtISO" << "10001" << "100" << "Errore, ISO da 10 a 10000" << "Valore non valido, da 10 a 10000. Sensibilità della pellicola";
    QTest::addRow("ISO with two separators") << false << "TxtISO" << "1.0.0" << "100" << "Errore, ISO da 10 a 10000" << "Valore non valido, da 10 a 10000. Sensibilità della pellicola";
    QTest::addRow("F of 0") << false << "TxtF" << "0" << "11" << "Errore, F maggiore di 0 e fino a 200" << "Valore non valido, maggiore di 0 e fino a 200. Focale diviso diametro dell'obiettivo";
    QTest::addRow("F above 200") << false << "TxtF" << "201" << "11" << "Errore, F maggiore di 0 e fino a 200" << "Valore non valido, maggiore di 0 e fino a 200. Focale diviso diametro dell'obiettivo";
    QTest::addRow("a factor above 1000000000") << false << "TxtX" << "1000000001" << "100000" << "Errore, fattore di esposizione in X da 1 a 1000000000" << "Valore non valido, da 1 a 1000000000. Inserisci il fattore di esposizione del filtro";
    // The limits depend on the filter's kind, so message and description both name it. The X limit
    // of 1000000 is one filter's; the main window's factor goes up to 1000000000.
    QTest::addRow("an X filter above 1000000") << true << "TxtFi_0" << "1000001" << "100" << "Errore, primo filtro in X da 1 a 1000000" << "Valore non valido, in X da 1 a 1000000.";
    QTest::addRow("an ND filter above 6.1") << true << "TxtFi_1" << "6.2" << "1" << "Errore, secondo filtro in ND da 0 a 6.1" << "Valore non valido, in ND da 0 a 6.1.";
    // clang-format on
}

void tst_Accessibility::theWrongBoxIsNamed()
{
    QFETCH(bool, filters);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, mended);
    QFETCH(QString, heard);
    QFETCH(QString, description);
    QWidget *window = Window(filters);
    QVERIFY(window != nullptr);
    ombrafot::Announcer *announcer = AnnouncerOf(window);
    auto *edit = FindControl<QLineEdit>(window, box);
    // Taken before anything is typed, so that the end of the test can require exactly this text
    // back and not just the absence of the mark.
    const QString plain = Accessible(edit)->text(QAccessible::Description);
    const auto type = [&](const QString &text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        if (filters) {
            QTest::mouseClick(FindControl<QPushButton>(window, QStringLiteral("CmdCalcolaFiltro")), Qt::LeftButton);
        }
        QTRY_VERIFY(!announcer->Waiting());
    };
    Events().clear();
    type(typed);
    QCOMPARE(Announced(), QStringList{heard});
    QCOMPARE(Accessible(edit)->text(QAccessible::Description), description);
    QVERIFY(ombrafot::IsInvalidEntry(edit));
    bool told = false;
    for (const Heard &event : Events()) {
        // The description is changed on a box that already has the focus, so the new text has to
        // be sent: a screen reader that keeps a copy would go on reading the old one.
        told = told || (event.object == box && event.type == QAccessible::DescriptionChanged);
    }
    QVERIFY2(told, "the box's new description was not sent");
    // The tooltip, on screen, stays as it was.
    QVERIFY(!edit->toolTip().contains(QStringLiteral("non valido")));
    // A good entry must undo all of it: the description, the mark and the error. The last
    // announcement is looked at by its beginning, as what it says after mending differs from row
    // to row.
    type(mended);
    QCOMPARE(Accessible(edit)->text(QAccessible::Description), plain);
    QVERIFY(!ombrafot::IsInvalidEntry(edit));
    QVERIFY(!Announced().last().startsWith(QStringLiteral("Errore")));
}

void tst_Accessibility::theCombinedFactorOutOfRangeIsNamed()
{
    QWidget *filters = FiltersWindow();
    QVERIFY(filters != nullptr);
    auto *count = FindControl<QScrollBar>(filters, QStringLiteral("ScrNumFiltri"));
    // Set directly, as the keys are not what this test is about. It causes an announcement of the
    // filters in use, which the wait further down lets pass before the list is cleared.
    count->setValue(7);
    for (int i = 0; i < 7; ++i) {
        // The kind comes first and the entry second: 1000000 is the largest X value accepted,
        // while in ND the limit is 6.1. Each box is thus right on its own, but together they make
        // 10 to the 42, so the error names the combined factor and no box.
        FindControl<QRadioButton>(filters, QStringLiteral("OptFX_%1").arg(i))->click();
        FindControl<QLineEdit>(filters, QStringLiteral("TxtFi_%1").arg(i))->setText(QStringLiteral("1000000"));
    }
    QTRY_VERIFY(!AnnouncerOf(filters)->Waiting());
    Events().clear();
    QTest::mouseClick(FindControl<QPushButton>(filters, QStringLiteral("CmdCalcolaFiltro")), Qt::LeftButton);
    QTRY_VERIFY(!AnnouncerOf(filters)->Waiting());
    QCOMPARE(Announced(), QStringList{QString::fromUtf8("Errore, il fattore complessivo dei filtri è troppo grande")});
}

// A marked filter box is mended by a kind that accepts its entry.
void tst_Accessibility::aFilterBoxIsMendedByItsKind()
{
    QWidget *filters = FiltersWindow();
    QVERIFY(filters != nullptr);
    auto *entry = FindControl<QLineEdit>(filters, QStringLiteral("TxtFi_1"));
    // The second filter is in ND, where 100 is above 6.1. Nothing is marked until the compute
    // button is pressed, and then just this box is: the first keeps its accepted entry.
    entry->setText(QStringLiteral("100"));
    QTest::mouseClick(FindControl<QPushButton>(filters, QStringLiteral("CmdCalcolaFiltro")), Qt::LeftButton);
    QVERIFY(ombrafot::IsInvalidEntry(entry));
    QVERIFY(!ombrafot::IsInvalidEntry(FindControl<QLineEdit>(filters, QStringLiteral("TxtFi_0"))));
    // The same 100 is within X's range of 1 to 1000000. The mark has to go with the change of kind
    // itself, with no second press of the compute button.
    FindControl<QRadioButton>(filters, QStringLiteral("OptFX_1"))->click();
    QVERIFY(!ombrafot::IsInvalidEntry(entry));
}

// The filter's advice, the photographer's safety, is said with the time
// whenever the filter frame hides or shows, and the density comes back with
// the frame.
void tst_Accessibility::theFilterAdviceIsSpoken()
{
    ombrafot::Announcer *announcer = AnnouncerOf(main_);
    for (const char *phase : {"OptProt", "OptCromosf", "OptEclParB"}) {
        QTest::mouseClick(FindControl<QRadioButton>(main_, QString::fromUtf8(phase)), Qt::LeftButton);
        // Each phase must be heard before the next click, or the three would be one announcement
        // of the last state.
        QTRY_VERIFY(!announcer->Waiting());
    }
    // The second phase also goes without a filter, so its advice has not changed and the time
    // stands alone. The third brings the filter back: new advice, and the density 5, unchanged but
    // out of sight until then.
    QCOMPARE(
        Announced(),
        (QStringList{
            QStringLiteral("Fotografare senza filtro. Tempo di esposizione, un quattrocentonovantanovesimo di secondo"),
            QStringLiteral("Tempo di esposizione, un novecentonovantanovesimo di secondo"),
            QStringLiteral("Devi usare il filtro solare. ND del filtro, 5. Tempo di esposizione, un "
                           "centonovantaquattresimo di secondo")}));
}

void tst_Accessibility::theFirstResultsAreNotAnnounced()
{
    // The window's first results are read with the window as it opens; a
    // notification on top would cut that reading short.
    QVERIFY(!AnnouncerOf(main_)->Waiting());
    // init() has cleared the event list, so the list cannot show whether something was said while
    // the window opened. The announcer's own text can: it is empty as long as it has said nothing.
    QVERIFY(AnnouncerOf(main_)->Text().isEmpty());
    QWidget *filters = FiltersWindow();
    QVERIFY(filters != nullptr);
    QVERIFY(!AnnouncerOf(filters)->Waiting());
    QCOMPARE(Announced(), QStringList());
}

void tst_Accessibility::theAnnouncerIsAHiddenNotification()
{
    ombrafot::Announcer *announcer = AnnouncerOf(main_);
    QAccessibleInterface *iface = Accessible(announcer);
    QVERIFY(iface != nullptr);
    QCOMPARE(iface->role(), QAccessible::Notification);
    // Out of view until it has something to say: the screen reader acts on the notification coming
    // into view, so it must not start out showing.
    QVERIFY(iface->state().invisible);
    // A desktop notification of the application: not among the window's
    // children, so reviewing the window does not read it.
    QCOMPARE(iface->parent(), Accessible(qApp));
    QAccessibleInterface *window = Accessible(main_);
    for (int i = 0; i < window->childCount(); ++i) {
        QVERIFY(window->child(i) != iface);
    }
    // The text is the one label inside, which Orca speaks after "notifica",
    // shows in braille and keeps; a name of the notification's own would be
    // spoken before it.
    QCOMPARE(iface->childCount(), 1);
    QAccessibleInterface *label = iface->child(0);
    QCOMPARE(label->role(), QAccessible::StaticText);
    QCOMPARE(label->parent(), iface);
    QCOMPARE(iface->indexOfChild(label), 0);
    QVERIFY(iface->text(QAccessible::Name).isEmpty());

    auto *iso = FindControl<QLineEdit>(main_, QStringLiteral("TxtISO"));
    iso->setFocus();
    iso->selectAll();
    QTest::keyClicks(iso, QStringLiteral("200"));
    QTRY_VERIFY(!announcer->Waiting());
    // Hidden, its label renamed, shown: the notification's showing is what
    // Orca speaks, with the label it holds then, itself showing.
    QStringList sent;
    for (const Heard &heard : Events()) {
        if (heard.announcement) {
            // The event type is written in hexadecimal, as Qt's header lists these values, so that
            // a failed comparison can be looked up.
            sent << QStringLiteral("%1 %2").arg(heard.className).arg(int(heard.type), 0, 16);
        }
    }
    const auto entry = [](const char *className, QAccessible::Event type) {
        return QStringLiteral("%1 %2").arg(QLatin1String(className)).arg(int(type), 0, 16);
    };
    // The order matters: the label has to hold the new text and be showing before the announcer
    // itself is shown, since that last event is what makes the text spoken. The hide at the start
    // is there for the show to be a change each time.
    QCOMPARE(sent, (QStringList{entry("ombrafot::Announcer", QAccessible::ObjectHide),
                                entry("ombrafot::AnnouncementText", QAccessible::ObjectHide),
                                entry("ombrafot::AnnouncementText", QAccessible::NameChanged),
                                entry("ombrafot::AnnouncementText", QAccessible::ObjectShow),
                                entry("ombrafot::Announcer", QAccessible::ObjectShow)}));
    QCOMPARE(label->text(QAccessible::Name),
             QStringLiteral("Tempo di esposizione, un settecentosettantaseiesimo di secondo"));
    // It stays in view after speaking, so that the text can still be read and reviewed; it is
    // hidden again as the next announcement begins.
    QVERIFY(!iface->state().invisible);
    QVERIFY(!label->state().invisible);
    QVERIFY(!iface->state().disabled);

    // On Windows the text also goes out as a value change of the window,
    // which Qt 6.4's UI Automation raises as a notification; elsewhere Qt
    // would only log it as a change without a value.
    QStringList values;
    for (const Heard &heard : Events()) {
        if (heard.type == QAccessible::ValueChanged && heard.object == main_->objectName()) {
            values << heard.value;
        }
    }
#ifdef Q_OS_WIN
    QCOMPARE(values, QStringList{QStringLiteral("Tempo di esposizione, un settecentosettantaseiesimo di secondo")});
#else
    QCOMPARE(values, QStringList());
#endif
}

void tst_Accessibility::textBoxesReportOneRunOverTheirText_data()
{
    QTest::addColumn<bool>("filters");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    // clang-format off
    QTest::addRow("ISO 100 is one run of three characters") << false << "TxtISO" << "100";
    QTest::addRow("the factor 100000 is one run of six characters") << false << "TxtX" << "100000";
    QTest::addRow("a single character is a run of one") << false << "TxtF" << "8";
    QTest::addRow("a filter entry of 1 is a run of one") << true << "TxtFi_1" << "1";
    // clang-format on
}

void tst_Accessibility::textBoxesReportOneRunOverTheirText()
{
    QFETCH(bool, filters);
    QFETCH(QString, box);
    QFETCH(QString, text);
    QWidget *window = Window(filters);
    QVERIFY(window != nullptr);
    auto *edit = FindControl<QLineEdit>(window, box);
    edit->setText(text);
    QAccessibleTextInterface *textInterface = Accessible(edit)->textInterface();
    QVERIFY(textInterface != nullptr);
    const int length = static_cast<int>(text.size());
    QCOMPARE(textInterface->characterCount(), length);
    // Every offset, the end (where the caret is after typing) and the caret
    // itself (-2) lie in the one run from 0 to the length.
    QList<int> offsets;
    for (int offset = 0; offset <= length; ++offset) {
        offsets << offset;
    }
    offsets << -2;
    for (int offset : offsets) {
        // Neither value can be part of the right answer for the start and the end, so a call that
        // leaves them untouched fails the check.
        int start = -1;
        int end = -1;
        const QString attributes = textInterface->attributes(offset, &start, &end);
        QVERIFY2(start == 0 && end == length,
                 qPrintable(QStringLiteral("offset %1: run from %2 to %3").arg(offset).arg(start).arg(end)));
        QVERIFY(attributes.contains(QStringLiteral("font-family:")));
    }
    // Set to 0 for the opposite reason: past the end the answer must be -1 and -1, and it has to
    // be written by the call. Those -1 then serve the empty box below, whose run must be reported
    // as 0 to 0.
    int start = 0;
    int end = 0;
    textInterface->attributes(length + 1, &start, &end);
    QCOMPARE(start, -1);
    QCOMPARE(end, -1);

    // An emptied box is an empty run.
    edit->clear();
    textInterface->attributes(0, &start, &end);
    QCOMPARE(start, 0);
    QCOMPARE(end, 0);
}

void tst_Accessibility::textBoxesKeepWhatQtReports()
{
    auto *iso = FindControl<QLineEdit>(main_, QStringLiteral("TxtISO"));
    QAccessibleInterface *iface = Accessible(iso);
    QCOMPARE(iface->role(), QAccessible::EditableText);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("ISO"));
    QCOMPARE(iface->text(QAccessible::Value), QStringLiteral("100"));
    QVERIFY(iface->state().editable);
    QVERIFY(iface->state().selectableText);
    QVERIFY(!iface->state().readOnly);
    QVERIFY(iface->editableTextInterface() != nullptr);

    QAccessibleTextInterface *text = iface->textInterface();
    QCOMPARE(text->text(0, 3), QStringLiteral("100"));
    iso->setFocus();
    // Start and length for QLineEdit, but start and end for the accessible interface: 1 and 2 here
    // are reported as 1 and 3 below.
    iso->setSelection(1, 2);
    QCOMPARE(text->selectionCount(), 1);
    int start = -1;
    int end = -1;
    text->selection(0, &start, &end);
    QCOMPARE(start, 1);
    QCOMPARE(end, 3);
    QCOMPARE(text->cursorPosition(), iso->cursorPosition());
    text->setCursorPosition(1);
    QCOMPARE(iso->cursorPosition(), 1);
    // The offset -2 stands for the caret, just moved to 1, so the character is the first 0 of
    // "100".
    QCOMPARE(text->textAtOffset(-2, QAccessible::CharBoundary, &start, &end), QStringLiteral("0"));

    // Each character's box lies inside the text box, left to right, and the
    // point at its centre is its offset.
    const QRect box(iso->mapToGlobal(QPoint(0, 0)), iso->size());
    QRect previous;
    for (int offset = 0; offset < 3; ++offset) {
        const QRect character = text->characterRect(offset);
        QVERIFY2(box.contains(character), qPrintable(QStringLiteral("character %1 at %2,%3 %4x%5 outside %6,%7 %8x%9")
                                                         .arg(offset)
                                                         .arg(character.x())
                                                         .arg(character.y())
                                                         .arg(character.width())
                                                         .arg(character.height())
                                                         .arg(box.x())
                                                         .arg(box.y())
                                                         .arg(box.width())
                                                         .arg(box.height())));
        // The first character has no neighbour to compare with. QRect's right() is the last pixel
        // inside the rectangle, so two boxes may share that one column but not overlap further.
        QVERIFY(previous.isNull() || character.left() >= previous.right());
        // One pixel in from the character's left edge, at half its height, which keeps the point
        // clear of the next character.
        QCOMPARE(text->offsetAtPoint(QPoint(character.left() + 1, character.center().y())), offset);
        previous = character;
    }

    // Written through the screen reader, the box changes as if typed.
    iface->editableTextInterface()->replaceText(0, 3, QStringLiteral("400"));
    QCOMPARE(iso->text(), QStringLiteral("400"));
    QCOMPARE(FindControl<QLabel>(main_, QStringLiteral("lblRisultato"))->text(), QStringLiteral("1/1553 di secondo"));
}

void tst_Accessibility::thePhasesAreInTheirGroups_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("caption");
    const QString partialGroup = QStringLiteral("Sole in eclisse parziale");
    const QString totalGroup = QStringLiteral("Sole in eclisse totale");
    for (const char *button : {"OptEclParA", "OptEclParB"}) {
        QTest::addRow("%s is in the partial eclipse's group", button)
            << QString::fromUtf8(button) << partialGroup << "Label4";
    }
    for (const char *button :
         {"OptProt", "OptCromosf", "OptBaily", "OptRing", "OptCoronaInterna", "OptCoronaEsterna"}) {
        QTest::addRow("%s is in the total eclipse's group", button)
            << QString::fromUtf8(button) << totalGroup << "Label8";
    }
}

void tst_Accessibility::thePhasesAreInTheirGroups()
{
    QFETCH(QString, button);
    QFETCH(QString, group);
    QFETCH(QString, caption);
    QAccessibleInterface *iface = Accessible(FindControl<QWidget>(main_, button));
    QAccessibleInterface *parent = iface->parent();
    QVERIFY(parent != nullptr);
    QCOMPARE(parent->role(), QAccessible::Grouping);
    QCOMPARE(parent->text(QAccessible::Name), group);
    // The tree reads the same both ways: the group holds the button, and the
    // window holds the group (and not the button itself).
    QCOMPARE(parent->child(parent->indexOfChild(iface)), iface);
    QAccessibleInterface *window = Accessible(main_);
    QCOMPARE(parent->parent(), window);
    QVERIFY(window->indexOfChild(parent) >= 0);
    QCOMPARE(window->child(window->indexOfChild(parent)), parent);
    // If the window listed the button as well as its group, a screen reader walking the tree would
    // meet it twice.
    QCOMPARE(window->indexOfChild(iface), -1);
    // Named after the caption on screen, without its colon, and not
    // labelled by it: Orca would read the caption's text, colon and all.
    QVERIFY(FindControl<QLabel>(main_, caption)->text().startsWith(group));
    QVERIFY(parent->relations(QAccessible::Label).isEmpty());
    QVERIFY(!parent->state().invisible);
    // The group's rectangle has to enclose its buttons, as a search by screen position goes down
    // from parent to child.
    QVERIFY(parent->rect().contains(iface->rect()));
    // Still an option button as Qt reports one.
    QCOMPARE(iface->role(), QAccessible::RadioButton);
    QVERIFY(iface->state().checkable);
    // The state's flags are bit-fields, so the value is made a plain bool for QCOMPARE, which
    // wants both sides to be of one type.
    QCOMPARE(bool(iface->state().checked), FindControl<QRadioButton>(main_, button)->isChecked());
}

void tst_Accessibility::aPhaseChosenThroughTheScreenReaderIsComputed()
{
    // Selected through the screen reader's action, the phase is chosen as
    // by a click: the window computes the phase's time.
    auto *corona = FindControl<QRadioButton>(main_, QStringLiteral("OptCoronaEsterna"));
    QAccessibleActionInterface *actions = Accessible(corona)->actionInterface();
    QVERIFY(actions != nullptr);
    // Asked for first, since doAction() returns nothing and an action that is not offered would
    // show up merely as a button left unchecked.
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    actions->doAction(QAccessibleActionInterface::toggleAction());
    QVERIFY(corona->isChecked());
    QVERIFY(Accessible(corona)->state().checked);
    // The label shows the new time at once, so the action has gone through the same computation as
    // a click and has not just moved the mark of the option button.
    QCOMPARE(FindControl<QLabel>(main_, QStringLiteral("lblRisultato"))->text(), QStringLiteral("2 secondi"));
}

void tst_Accessibility::theCoveredLabelIsNotShown()
{
    auto *label = FindControl<QLabel>(main_, QStringLiteral("LblNessunFiltro"));
    QVERIFY(Accessible(label)->state().invisible);
    // The identifier is taken while the label is covered, to compare with the one it has once
    // shown.
    const QAccessible::Id hidden = QAccessible::uniqueId(Accessible(label));
    QTest::mouseClick(FindControl<QRadioButton>(main_, QStringLiteral("OptProt")), Qt::LeftButton);
    QVERIFY(!Accessible(label)->state().invisible);
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN) && QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
    // Shown, it is a new object to the screen reader, whose states are read
    // afresh: Qt 6.4's AT-SPI bridge would only tell it "showing", and Orca
    // kept the label not visible (the Orca test's flat review holds it).
    QVERIFY(QAccessible::uniqueId(Accessible(label)) != hidden);
#else
    Q_UNUSED(hidden);
#endif
    QCOMPARE(Accessible(label)->text(QAccessible::Name), QStringLiteral("Fotografare senza filtro"));
    // Back to a phase that needs the filter: the label is covered again and must be reported as
    // not visible, so the state has to follow in both directions.
    QTest::mouseClick(FindControl<QRadioButton>(main_, QStringLiteral("OptEclParB")), Qt::LeftButton);
    QVERIFY(Accessible(label)->state().invisible);
}

QTEST_MAIN(tst_Accessibility)
#include "tst_accessibility.moc"
