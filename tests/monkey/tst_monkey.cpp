// SPDX-License-Identifier: MIT
// A seeded monkey over both windows: thousands of random user events (keys,
// pastes of texts up to 100000 characters, clicks on every control, the
// scroll bar, opening, hiding, closing and transferring), each followed by
// the checks of what the windows must show:
// - no crash, no hang, no modal box left open;
// - the main result is empty exactly while "Errore!!!" shows, and otherwise a
//   well-formed result text;
// - with valid inputs the result is the core's for the current texts and the
//   phase whose button is checked (factor "1" for totality, the text of TxtX
//   for a partial phase); with invalid ones the window is in its error state;
// - the multi-filter results change only on "Calcola valore dei filtri" (and
//   when the window is created), and then to the core's combination;
// - a transfer writes the core's transfer texts, then hides the window.
//
// OMBRAFOT_MONKEY_SEED repeats a run (the seed is printed at the start and on
// failure; "random" picks a new one), OMBRAFOT_MONKEY_EVENTS sets its length.

#include <QtTest>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <deque>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "appfonts.h"
#include "controls.h"
#include "coretext.h"
#include "filters.h"
#include "frmeclisse.h"
#include "numerictext.h"
#include "phases.h"
#include "testlocale.h"
#include "validation.h"

using ombrafot::FrmEclisse;
using namespace ombrafot::testing;

namespace {

// Drives the real windows with events drawn from one seeded Dice and compares them after each
// event with what the core computes from the texts they hold. In randomUserEvents an event runs
// through Act and ActOn, Settle lets its consequences finish, and Verify then reads the controls.
// Counters raised by button signals, the flags of the current event and a model of the last filter
// combination tell Verify which changes were allowed. A timer answers modal boxes meanwhile, since
// a box would otherwise block the event that opened it. A separate data-driven test pastes very
// long texts and applies the same main window check.
constexpr int kFilters = 8;
// Used when the environment names no seed, so ordinary runs all play the same events.
constexpr quint64 kDefaultSeed = 20261222;
constexpr int kDefaultEvents = 20000;
// An even number, so half as many repeats of a two-character piece give exactly this length.
constexpr int kLongestText = 100000;
// Bounds the history kept during a run; a failure prints these last events and not the thousands
// before them.
constexpr int kEventsShownOnFailure = 25;

// The main window's option button of each phase, in the order of Phase.
const char *const kPhaseButtons[] = {"OptEclParA", "OptEclParB", "OptProt",          "OptCromosf",
                                     "OptBaily",   "OptRing",    "OptCoronaInterna", "OptCoronaEsterna"};
// Ties the table to the core at compile time: a phase added without its button stops the build.
// Only the count is compared, so the order has to be kept by hand.
static_assert(std::size(kPhaseButtons) == std::tuple_size_v<std::decay_t<decltype(ombrafot::Phases())>>);

// Indexes the table by the enumerator's value, which therefore has to count from 0 in the table's
// order.
QString PhaseButton(ombrafot::Phase phase) { return QString::fromLatin1(kPhaseButtons[static_cast<int>(phase)]); }

// QTest warns for every key that no widget accepts (Enter and Escape in the
// main window are such keys by design) and the headless platform for every
// window raised: thousands of lines in a run that say nothing.
QtMessageHandler previousHandler = nullptr;

// Drops the two known warnings and hands everything else to the handler that was installed before,
// so other warnings of Qt still reach the test log.
void QuietUnacceptedKeys(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // The first message is compared whole and the second by its beginning.
    if (type == QtWarningMsg && (message == QLatin1String("Keyboard event not accepted by receiving widget") ||
                                 message.startsWith(QLatin1String("This plugin does not support")))) {
        return;
    }
    previousHandler(type, context, message);
}

// Quotes a text for a message, so that blanks at its ends and an empty text can be seen. A long
// paste is cut to its first 60 characters, followed by its full length.
QString Shown(const QString &text)
{
    constexpr int kShown = 60;
    if (text.size() <= kShown) {
        return QLatin1Char('"') + text + QLatin1Char('"');
    }
    return QStringLiteral("\"%1...\" (%2 characters)").arg(text.left(kShown)).arg(text.size());
}

// The result texts and the density as the core writes them, with the
// locale's separator.
bool WellFormedResult(const QString &text, QChar separator)
{
    // An unescaped point would match any character in the patterns and let a wrong separator
    // through.
    const QString s = QRegularExpression::escape(QString(separator));
    // The patterns are compiled once for each separator and kept, because this function runs after
    // nearly every event.
    static std::map<QChar, std::pair<QRegularExpression, QRegularExpression>> patterns;
    auto found = patterns.find(separator);
    if (found == patterns.end()) {
        // The denominator is a whole number of up to 15 digits or an exponent form whose mantissa
        // has no trailing zero: "1/388 di secondo" and "1/1.5E+20 di secondo" match, "1/1.50E+20
        // di secondo" does not.
        const QRegularExpression fraction(
            QStringLiteral("^1/([1-9][0-9]{0,14}|[1-9](%1[0-9]*[1-9])?E\\+[0-9]{2,3}) di secondo$").arg(s));
        // Up to seven whole digits and at most two decimals, the last one not zero: "12.25
        // secondi" and "0.3 secondi" match, "1.50 secondi" does not.
        const QRegularExpression seconds(QStringLiteral("^(0|[1-9][0-9]{0,6})(%1[0-9]?[1-9])? secondi$").arg(s));
        found = patterns.emplace(separator, std::make_pair(fraction, seconds)).first;
    }
    if (found->second.first.match(text).hasMatch()) {
        // Skips the "1/" and stops at the first blank: in "1/388 di secondo" the blank is at index
        // 5, so three characters from index 2 give "388".
        const QString denominator = text.mid(2, text.indexOf(QLatin1Char(' ')) - 2);
        // The denominator has to be 4 or more. An exponent or a second digit already guarantees
        // that, so the text comparison is left with a single digit, where it orders like the
        // numbers.
        return denominator.contains(QLatin1Char('E')) || denominator.size() > 1 || denominator >= QLatin1String("4");
    }
    if (found->second.second.match(text).hasMatch()) {
        // Takes the number in front of the first blank and reads it with the core's own parser.
        const std::optional<double> value =
            ombrafot::ParseDouble(ombrafot::ToCore(text.left(text.indexOf(QLatin1Char(' ')))), separator.toLatin1());
        // The other side of the same boundary, as 1/4 is 0.25: "0.2 secondi" fits the pattern but
        // is refused, because so short a time belongs in the fraction form.
        return value && *value >= 0.25;
    }
    return false;
}

bool WellFormedDensity(const QString &text, QChar separator)
{
    // One or two whole digits and at most two decimals without a trailing zero: "5" and "6.02"
    // match, "5.0" and "100" do not.
    const QRegularExpression density(
        QStringLiteral("^(0|[1-9][0-9]?)(%1[0-9]?[1-9])?$").arg(QRegularExpression::escape(QString(separator))));
    return density.match(text).hasMatch();
}

// A seeded source of choices.
class Dice {
public:
    // Has to run before the first draw. All choices come from this one engine, so adding, removing
    // or reordering a draw anywhere changes every later event of a given seed.
    void Seed(quint64 seed) { engine_.seed(seed); }
    // The distribution includes both ends, hence n - 1. The argument has to be at least 1.
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(engine_); }
    // The draw lies in [0, 1), so 0 never succeeds and 1 always does.
    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(engine_) < p; }
    double Between(double low, double high) { return std::uniform_real_distribution<double>(low, high)(engine_); }
    // The list must not be empty. The reference points into the list and is good only as long as
    // the list is.
    template <typename T> const T &Pick(const std::vector<T> &items) { return items[Below(int(items.size()))]; }
    // Returns an index with a probability of its weight over the sum of all weights.
    int Weighted(const std::vector<int> &weights)
    {
        return std::discrete_distribution<int>(weights.begin(), weights.end())(engine_);
    }

private:
    // The standard fixes this engine's sequence for a seed but leaves the distributions'
    // arithmetic to the library, so a seed repeats a run with the same standard library.
    std::mt19937_64 engine_;
};

// A new kind of event needs an entry in Actions(), or it is never drawn, and a case in ActOn.
// SwitchWindow is carried out by Act instead, because it chooses between the two windows.
enum class Action {
    Type,
    TypeNumber,
    Backspace,
    Delete,
    Arrow,
    HomeEnd,
    Tab,
    BackTab,
    Enter,
    Escape,
    Space,
    AltE,
    Undo,
    Paste,
    LongPaste,
    ClearAll,
    Click,
    PressButton,
    Wheel,
    Drag,
    OpenFilters,
    CloseFilters,
    CloseMain,
    SwitchWindow,
};

// The weight is relative to the sum of the table. The name is the key of the event's counter in
// the final summary.
struct Weighted {
    Action action;
    const char *name;
    int weight;
};

// The weights add up to 1051, so closing the main window, with weight 1, comes up about 19 times
// in the default 20000 events, while the two kinds of typing take 400 of the 1051.
const std::vector<Weighted> &Actions()
{
    // A draw is a position in this table and not an enumerator's value. Moving entries changes
    // what a seed plays, but does not break the lookup.
    static const std::vector<Weighted> actions = {
        {Action::Type, "type", 200},
        {Action::TypeNumber, "type a number", 200},
        {Action::PressButton, "press a button", 60},
        {Action::Backspace, "backspace", 60},
        {Action::Delete, "delete", 25},
        {Action::Arrow, "arrow", 50},
        {Action::HomeEnd, "home/end", 15},
        {Action::Tab, "tab", 50},
        {Action::BackTab, "shift+tab", 25},
        {Action::Enter, "enter", 25},
        {Action::Escape, "escape", 10},
        {Action::Space, "space", 20},
        {Action::AltE, "alt+e", 3},
        {Action::Undo, "undo/redo", 10},
        {Action::Paste, "paste", 50},
        {Action::LongPaste, "long paste", 3},
        {Action::ClearAll, "clear", 15},
        {Action::Click, "click", 150},
        {Action::Wheel, "wheel", 10},
        {Action::Drag, "drag", 8},
        {Action::OpenFilters, "open", 15},
        {Action::CloseFilters, "close box", 6},
        {Action::CloseMain, "close main", 1},
        {Action::SwitchWindow, "switch window", 40},
    };
    return actions;
}

// What the multi-filter window last computed, as the monkey expects it.
struct FiltersModel {
    // Becomes null by itself when the window is destroyed, so it is null both before the first
    // opening and after the window is gone.
    QPointer<QWidget> window;
    QString factorText;
    QString densityText;
    // The numbers behind the two texts are kept as well, because a transfer is computed from them
    // and not from the texts shown.
    float product = 0;
    float density = 0;
    // Set by a failed computation, which leaves the texts and numbers above as they were.
    bool error = false;
};

// Counters of the clicks on the multi-filter window's buttons and on the
// main window's partial phases, raised by the buttons' own signals whatever
// the user did to press them (mouse, Enter, Space).
struct Presses {
    // The counters only ever grow, even across restarts. An event's presses are the difference
    // from the copy taken before it.
    int compute = 0;
    int transfer = 0;
    int close = 0;
    // A partial-phase press exempts the event from the later check of the density after a change
    // of the factor.
    int partialPhase = 0;
};

}  // namespace

// Qt Test calls initTestCase once at the start and cleanup after each test function and each data
// row, so every row begins without windows. The members describe one main window at a time; a
// restart replaces it and resets the model with it.
class tst_Monkey : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void longTextsArePastedWholeAndChecked_data();
    void longTextsArePastedWholeAndChecked();
    void randomUserEvents();

private:
    // Looks the control up at every call, so a result never outlives a restart unless the caller
    // keeps it.
    QLineEdit *Box(const char *name) const { return FindControl<QLineEdit>(main_.get(), QString::fromLatin1(name)); }
    QLabel *Label(const char *name) const { return FindControl<QLabel>(main_.get(), QString::fromLatin1(name)); }

    // Its checks return from this method alone, so a failure shows up in the test's state and not
    // in the caller's flow.
    void OpenMain();
    QWidget *LiveFilters(int *count = nullptr) const;
    void WatchFilters(QWidget *window);
    void Settle() const;
    void Paste(QWidget *target, const QString &text);

    QString Act();
    QString ActOn(QWidget *target, Action action);
    QString TypeSomething(QWidget *target);
    QString ClickSomething(QWidget *target);
    QString PasteText(bool longText);
    QString NumberText(double low, double high);
    QString TypeNumber(QWidget *focus);
    void AnswerModalBox();

    QString VerifyMain() const;
    QString VerifyFilters(const Presses &before);
    QString VerifyTransfer(const QString &factorBefore);
    QString Verify(const Presses &before, const QString &factorBefore, bool filtersVisibleBefore);
    QString Describe() const;

    // Owns the window. Pointers to its controls end with a reset, which Verify does when it
    // restarts the program.
    std::unique_ptr<FrmEclisse> main_;
    FiltersModel filters_;
    Presses presses_;
    // The window that gets the next event. It turns null if that window is destroyed, and Act then
    // goes back to the main window.
    QPointer<QWidget> target_;
    Dice dice_;

    // What the current event did beyond its own action.
    bool closeExpected_ = false;
    // Set while the exit question is being answered. Verify then insists that the main window is
    // closed.
    bool exitConfirmed_ = false;
    // Counts Cancel answers within the current event; any of them obliges Verify to find the
    // multi-filter window as visible as it was before.
    int exitCancelled_ = 0;
    // Carries a problem seen from the timer to Verify, because the timer's slot has no caller to
    // report it to.
    QString boxProblem_;

    // Figures of the run.
    std::map<std::string, int> actionCounts_;
    int validStates_ = 0;
    int errorStates_ = 0;
    int exitBoxes_ = 0;
    int restarts_ = 0;
    int filtersCreated_ = 0;
    int combinations_ = 0;
    int transfers_ = 0;
    qint64 slowestEventMs_ = 0;
    QString slowestEvent_;
    int longestPaste_ = 0;
    qint64 longestPasteMs_ = 0;
};

void tst_Monkey::initTestCase()
{
    // Installing a handler returns the one before it, which QuietUnacceptedKeys needs for the
    // messages it lets through.
    previousHandler = qInstallMessageHandler(QuietUnacceptedKeys);
    // The fonts are set up before any window exists, so the windows are laid out with them from
    // the start.
    ombrafot::InstallFonts();
    QApplication::setFont(ombrafot::DefaultFont());
    // Closing the main window ends the program; here the monkey starts it
    // again instead.
    QApplication::setQuitOnLastWindowClosed(false);

    // The Italian run says which separator it expects: a silent fallback to
    // the point would leave the comma untried.
    const QString mismatch = LocaleMismatch();
    // Stops the whole test program when the locale is not the expected one, since Qt Test runs no
    // test function after a failure here.
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

void tst_Monkey::cleanup()
{
    // Destroying the main window has to take the multi-filter window along, as its child. The
    // events are settled first, so that a deletion still pending is not mistaken for a leftover.
    main_.reset();
    Settle();
    QVERIFY2(LiveFilters() == nullptr, "the multi-filter window outlived the main window");
}

// Opens a fresh main window and resets everything that referred to an earlier one. The press
// counters stay, as they are only compared by difference.
void tst_Monkey::OpenMain()
{
    // The new window is built before an old one in this pointer would be destroyed. Callers that
    // restart therefore reset the pointer first, so that two main windows never exist together.
    main_ = std::make_unique<FrmEclisse>();
    main_->show();
    QVERIFY(QTest::qWaitForWindowExposed(main_.get()));
    main_->activateWindow();
    // Events wait until the window is active, so that the first keys meet a window with its focus
    // in place.
    QVERIFY(QTest::qWaitForWindowActive(main_.get()));
    target_ = main_.get();
    filters_ = FiltersModel{};
    for (const ombrafot::PhaseInfo &phase : ombrafot::Phases()) {
        // Only the phases that use the filter are counted. The connections end with their buttons,
        // so a restart does not count a press twice.
        if (phase.usesFilter) {
            auto *button = FindControl<QRadioButton>(main_.get(), PhaseButton(phase.phase));
            connect(button, &QAbstractButton::clicked, this, [this] { ++presses_.partialPhase; });
        }
    }
}

// Finds the window by object name among all top-level widgets, hidden ones included, so a window
// that was merely hidden still counts as alive. The optional count lets Verify notice a second
// one.
QWidget *tst_Monkey::LiveFilters(int *count) const
{
    QWidget *found = nullptr;
    int n = 0;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("FrmFiltri")) {
            found = w;
            ++n;
        }
    }
    if (count != nullptr) {
        *count = n;
    }
    return found;
}

// Has to be called once per window; a second call would count each press twice.
void tst_Monkey::WatchFilters(QWidget *window)
{
    connect(FindControl<QPushButton>(window, QStringLiteral("CmdCalcolaFiltro")), &QAbstractButton::clicked, this,
            [this] { ++presses_.compute; });
    connect(FindControl<QPushButton>(window, QStringLiteral("CmdTrasferisci")), &QAbstractButton::clicked, this,
            [this] { ++presses_.transfer; });
    connect(FindControl<QPushButton>(window, QStringLiteral("CmdEsci")), &QAbstractButton::clicked, this,
            [this] { ++presses_.close; });
}

// Brings the windows to rest before they are read: queued events run first, then the deletions
// they asked for.
void tst_Monkey::Settle() const
{
    QCoreApplication::processEvents();
    // Deferred deletions wait for an event loop that the test does not return to, so processEvents
    // alone may leave them pending. They are sent explicitly here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Goes through the clipboard and the keyboard shortcuts, so a box sees what a user's paste causes.
// Selecting everything first makes the paste replace the old text.
void tst_Monkey::Paste(QWidget *target, const QString &text)
{
    QApplication::clipboard()->setText(text);
    QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
}

// ---- The long texts --------------------------------------------------------

void tst_Monkey::longTextsArePastedWholeAndChecked_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");

    // The rows with a separator use the locale's own, so the same table serves runs with the point
    // and with the comma.
    const QString sep = DecimalPoint();
    // Fills up with zeros on the left to the exact length: 25000 and "100" give 24997 zeros and
    // then 100, a number still worth 100.
    auto padded = [](int length, const QString &tail) {
        return QString(length - tail.size(), QLatin1Char('0')) + tail;
    };
    for (int length : {25000, 50000, kLongestText}) {
        // clang-format off
        QTest::addRow("an ISO of %d characters, zeros and 100, gives the default time", length) << "TxtISO" << padded(length, QStringLiteral("100"));
    }
    QTest::addRow("an f-number of 100000 characters, zeros and 11, gives the default time") << "TxtF" << padded(kLongestText, QStringLiteral("11"));
    QTest::addRow("a factor of 100000 characters, zeros and 1000, gives its time") << "TxtX" << padded(kLongestText, QStringLiteral("1000"));
    // 50000 repeats of two characters make 100000. More than one separator is invalid, however
    // long the text.
    QTest::addRow("an ISO of 100000 characters with a separator every other one shows the error") << "TxtISO" << QString(QStringLiteral("1") + sep).repeated(kLongestText / 2);
    QTest::addRow("an f-number of 100000 digits is out of range and shows the error") << "TxtF" << QString(kLongestText, QLatin1Char('7'));
    // The number and its separator take 7 characters, so 99993 zeros complete the 100000.
    QTest::addRow("a factor of 100000 characters, 100000 and trailing zeros of the fraction, gives the default time") << "TxtX" << QStringLiteral("100000") + sep + QString(kLongestText - 7, QLatin1Char('0'));
    QTest::addRow("a factor of 100000 letters shows the error") << "TxtX" << QString(kLongestText, QLatin1Char('x'));
    QTest::addRow("a first filter of 100000 characters, zeros and 100, combines to the defaults") << "TxtFi_0" << padded(kLongestText, QStringLiteral("100"));
    // 49999 blanks, the digit and 50000 blanks add up to 100000.
    QTest::addRow("a second filter of 100000 characters with blanks around 1 combines to the defaults") << "TxtFi_1" << QString(kLongestText / 2 - 1, QLatin1Char(' ')) + QLatin1Char('1') + QString(kLongestText / 2, QLatin1Char(' '));
    // clang-format on
}

// Pastes a row's text into its box, measures it, and then requires both the complete text in the
// box and the results the core gives for it.
void tst_Monkey::longTextsArePastedWholeAndChecked()
{
    QFETCH(QString, box);
    QFETCH(QString, text);

    OpenMain();
    QWidget *window = main_.get();
    // The box's name decides the window: the filter boxes live in the multi-filter window, which
    // has to be opened from the main one first.
    if (box.startsWith(QLatin1String("TxtFi"))) {
        QTest::mouseClick(FindControl<QPushButton>(main_.get(), QStringLiteral("Command2")), Qt::LeftButton);
        Settle();
        window = LiveFilters();
        QVERIFY2(window != nullptr, "\"Se hai più filtri.....\" opened no multi-filter window");
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }
    auto *edit = FindControl<QLineEdit>(window, box);
    // The click gives the box the focus, as a user would before pasting.
    QTest::mouseClick(edit, Qt::LeftButton);

    QElapsedTimer clock;
    clock.start();
    Paste(edit, text);
    // The filters are combined only on request, so the button is pressed within the measured time.
    // The main window recomputes by itself.
    if (window != main_.get()) {
        QTest::mouseClick(FindControl<QPushButton>(window, QStringLiteral("CmdCalcolaFiltro")), Qt::LeftButton);
    }
    Settle();
    // Includes the settling, so the time covers the checks and the update of the window and not
    // just the insertion.
    const qint64 pasteMs = clock.elapsed();

    // One more keystroke at the end of the long text and back again: each is
    // checked over the whole text.
    clock.restart();
    // The added 0 is removed again, so the box has to end with the pasted text, which is compared
    // below.
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClick(edit, Qt::Key_0);
    QTest::keyClick(edit, Qt::Key_Backspace);
    Settle();
    const qint64 keysMs = clock.elapsed();
    qInfo("%s: %lld characters pasted, checked and shown in %lld ms; two keys at its end in %lld ms", qPrintable(box),
          static_cast<long long>(text.size()), static_cast<long long>(pasteMs), static_cast<long long>(keysMs));

    // The boxes have no length limit: the whole text is there.
    QCOMPARE(edit->text().size(), text.size());
    // Compared after the size and with a plain QVERIFY, which keeps 100000 characters out of a
    // failure message.
    QVERIFY(edit->text() == text);

    // Holds for valid and invalid rows alike, because the expected state is worked out from the
    // texts in the boxes.
    const QString problem = VerifyMain();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    if (window != main_.get()) {
        // The array is declared before the entries and so outlives them; an entry that refers to
        // its text instead of copying it stays valid.
        std::array<std::string, kFilters> texts;
        std::vector<ombrafot::FilterEntry> entries;
        // The scroll bar's value is the number of filters in use, and only those are combined.
        const int n = FindControl<QScrollBar>(window, QStringLiteral("ScrNumFiltri"))->value();
        for (int i = 0; i < n; ++i) {
            texts[i] = ombrafot::ToCore(FindControl<QLineEdit>(window, QStringLiteral("TxtFi_%1").arg(i))->text());
            const bool x = FindControl<QRadioButton>(window, QStringLiteral("OptFX_%1").arg(i))->isChecked();
            entries.push_back({texts[i], x ? ombrafot::FilterKind::X : ombrafot::FilterKind::ND});
        }
        const char separator = ombrafot::DecimalSeparator();
        // Both filter rows are written to be valid, so a rejection is a failure here and not an
        // error state to accept.
        QVERIFY(ombrafot::CheckFi(entries, separator));
        const auto combination = ombrafot::CombineFilters(entries, separator);
        // Has to come before the results are read, as an empty combination has none.
        QVERIFY(combination.has_value());
        QCOMPARE(FindControl<QLabel>(window, QStringLiteral("LblXFiltri"))->text(),
                 ombrafot::FromCore(combination->factorText));
        QCOMPARE(FindControl<QLabel>(window, QStringLiteral("LblNDFiltri"))->text(),
                 ombrafot::FromCore(combination->densityText));
        QVERIFY(FindControl<QLabel>(window, QStringLiteral("LblErrore"))->isHidden());
    }
}

// ---- The monkey --------------------------------------------------------------

void tst_Monkey::randomUserEvents()
{
    // An unset variable keeps the default seed, "random" draws a new one and any other text is
    // read as a number.
    quint64 seed = kDefaultSeed;
    const QString seedText = qEnvironmentVariable("OMBRAFOT_MONKEY_SEED");
    if (seedText == QLatin1String("random")) {
        seed = std::random_device{}();
    } else if (!seedText.isEmpty()) {
        seed = seedText.toULongLong();
    }
    const int events = qEnvironmentVariableIsSet("OMBRAFOT_MONKEY_EVENTS")
                           ? qEnvironmentVariableIntValue("OMBRAFOT_MONKEY_EVENTS")
                           : kDefaultEvents;
    // Printed before the first event, so the seed is known even if the run crashes or hangs.
    qInfo("monkey: seed %llu, %d events; OMBRAFOT_MONKEY_SEED=%llu repeats this run", seed, events, seed);
    dice_.Seed(seed);

    OpenMain();
    // The starting state is checked as well, so a problem found later belongs to an event.
    const QString start = VerifyMain();
    QVERIFY2(start.isEmpty(), qPrintable(start));

    // The exit question is modal: whoever opened it, it is answered from
    // inside its own event loop, mostly with Escape (Cancel), sometimes with
    // Enter (OK).
    QTimer answerer;
    // The timer keeps firing inside the event loop that a modal box runs, which is how a box gets
    // an answer while the event that opened it is still in progress.
    answerer.setInterval(2);
    connect(&answerer, &QTimer::timeout, this, &tst_Monkey::AnswerModalBox);
    answerer.start();

    std::deque<QString> recent;
    QElapsedTimer clock;
    for (int i = 0; i < events; ++i) {
        // Snapshots from before the event. Verify compares them with the state afterwards to tell
        // what this event pressed and changed.
        const Presses before = presses_;
        const QString factorBefore = Box("TxtX")->text();
        const bool filtersVisibleBefore = filters_.window != nullptr && filters_.window->isVisible();
        // The flags describe a single event and have to be cleared before it; one left over would
        // excuse an unexpected close.
        closeExpected_ = false;
        exitConfirmed_ = false;
        exitCancelled_ = 0;
        boxProblem_.clear();

        clock.start();
        // The order matters: the event, then everything it queued, then the clock, and only after
        // that the checks, whose own work is not counted as the event's.
        const QString what = Act();
        Settle();
        const qint64 ms = clock.elapsed();
        if (ms > slowestEventMs_) {
            slowestEventMs_ = ms;
            slowestEvent_ = what;
        }

        recent.push_back(QStringLiteral("#%1 %2").arg(i).arg(what));
        // Drops the oldest entry, so the list holds the current event and up to 24 before it.
        if (recent.size() > kEventsShownOnFailure) {
            recent.pop_front();
        }
        const QString problem = Verify(before, factorBefore, filtersVisibleBefore);
        // Verify reopens the main window after a close, and a failed check inside OpenMain returns
        // only from there. The failure is picked up here, before anything else relies on that
        // window.
        if (QTest::currentTestFailed()) {
            qWarning("the monkey stopped after event %d of the run with seed %llu", i, seed);
            return;
        }
        if (!problem.isEmpty()) {
            QStringList lines;
            // The seed fills both places marked %2 with a single argument.
            lines << QStringLiteral("after event %1 of the monkey with seed %2 (OMBRAFOT_MONKEY_SEED=%2 repeats it):")
                         .arg(i)
                         .arg(seed)
                  << problem << QStringLiteral("state: ") + Describe() << QStringLiteral("the last events:");
            for (const QString &line : recent) {
                lines << QStringLiteral("  ") + line;
            }
            // Leaves the test function; the local timer is destroyed with it and answers no more
            // boxes.
            QFAIL(qPrintable(lines.join(QLatin1Char('\n'))));
        }
    }
    answerer.stop();

    QStringList counts;
    for (const auto &[name, count] : actionCounts_) {
        counts << QStringLiteral("%1 %2").arg(QString::fromStdString(name)).arg(count);
    }
    qInfo("monkey: %d events (%s)", events, qPrintable(counts.join(QStringLiteral(", "))));
    qInfo("monkey: after them %d valid states checked against the core, %d error states; %d multi-filter windows "
          "opened, %d combinations, %d transfers, %d exit questions, %d restarts",
          validStates_, errorStates_, filtersCreated_, combinations_, transfers_, exitBoxes_, restarts_);
    qInfo("monkey: slowest event %lld ms (%s); longest paste %d characters in %lld ms",
          static_cast<long long>(slowestEventMs_), qPrintable(slowestEvent_), longestPaste_,
          static_cast<long long>(longestPasteMs_));
}

// Picks the window and the action, carries the action out and returns a description for the
// history.
QString tst_Monkey::Act()
{
    QWidget *filters = filters_.window;
    const bool filtersShown = filters != nullptr && filters->isVisible();
    // A window that was hidden or destroyed cannot take events, so the main window takes over.
    if (target_ == nullptr || !target_->isVisible()) {
        target_ = main_.get();
    }

    std::vector<int> weights;
    for (const Weighted &w : Actions()) {
        weights.push_back(w.weight);
    }
    // The drawn index refers to the same table the weights were read from, in the same order.
    const Weighted &chosen = Actions()[dice_.Weighted(weights)];
    ++actionCounts_[chosen.name];

    if (chosen.action == Action::SwitchWindow) {
        if (!filtersShown) {
            return QStringLiteral("switch window: only the main window is shown");
        }
        // From the main window the choice goes to the filters, from anywhere else to the main
        // window. The filters are known to be shown at this point.
        target_ = target_ == main_.get() ? filters : main_.get();
        target_->activateWindow();
        // Waits up to a second. A window that does not become active is noted in the history but
        // is no failure.
        if (!QTest::qWaitForWindowActive(target_, 1000)) {
            return QStringLiteral("switch to %1, which did not become active").arg(target_->objectName());
        }
        return QStringLiteral("switch to %1").arg(target_->objectName());
    }
    const QString what = ActOn(target_, chosen.action);
    // The target is read again after the action, which may have destroyed its window; the
    // description then says "closed".
    return QStringLiteral("%1 (%2)").arg(what, target_ != nullptr ? target_->objectName() : QStringLiteral("closed"));
}

// Sends one event to a window and returns what was done. Problems are left to Verify, and an
// action that finds nothing to act on says so and does nothing.
QString tst_Monkey::ActOn(QWidget *target, Action action)
{
    // Keys go to the control that has the focus in this window. If there is none, or it sits in a
    // hidden part, they go to the window itself.
    QWidget *focus = target->focusWidget();
    if (focus == nullptr || !focus->isVisibleTo(target)) {
        focus = target;
    }
    // Taken before the event, because the control may be gone by the time the description is put
    // together.
    const QString where = focus->objectName().isEmpty() ? QStringLiteral("the window") : focus->objectName();

    switch (action) {
    case Action::Type:
        return TypeSomething(focus);
    case Action::TypeNumber:
        return TypeNumber(focus);
    case Action::Backspace:
        QTest::keyClick(focus, Qt::Key_Backspace);
        return QStringLiteral("backspace in ") + where;
    case Action::Delete:
        QTest::keyClick(focus, Qt::Key_Delete);
        return QStringLiteral("delete in ") + where;
    case Action::Arrow: {
        static const std::vector<Qt::Key> arrows = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down};
        const Qt::Key key = dice_.Pick(arrows);
        // One arrow in five is sent with Shift, which extends the selection in a text box and
        // gives later keys something to replace.
        const Qt::KeyboardModifiers shift = dice_.Chance(0.2) ? Qt::ShiftModifier : Qt::NoModifier;
        QTest::keyClick(focus, key, shift);
        return QStringLiteral("arrow %1%2 in %3")
            .arg(shift ? QStringLiteral("shift+") : QString())
            .arg(QKeySequence(key).toString())
            .arg(where);
    }
    case Action::HomeEnd: {
        const bool home = dice_.Chance(0.5);
        QTest::keyClick(focus, home ? Qt::Key_Home : Qt::Key_End);
        return QStringLiteral("%1 in %2").arg(home ? "home" : "end").arg(where);
    }
    case Action::Tab:
        QTest::keyClick(focus, Qt::Key_Tab);
        return QStringLiteral("tab from ") + where;
    case Action::BackTab:
        // Shift+Tab reaches an application as Key_Backtab with the Shift modifier, so it is sent
        // that way.
        QTest::keyClick(focus, Qt::Key_Backtab, Qt::ShiftModifier);
        return QStringLiteral("shift+tab from ") + where;
    case Action::Enter: {
        // The keypad's Enter and the main Return are different keys to Qt, and both are tried.
        const bool keypad = dice_.Chance(0.3);
        QTest::keyClick(focus, keypad ? Qt::Key_Enter : Qt::Key_Return, keypad ? Qt::KeypadModifier : Qt::NoModifier);
        return QStringLiteral("enter in ") + where;
    }
    case Action::Escape:
        QTest::keyClick(focus, Qt::Key_Escape);
        return QStringLiteral("escape in ") + where;
    case Action::Space:
        QTest::keyClick(focus, Qt::Key_Space, Qt::NoModifier);
        return QStringLiteral("space in ") + where;
    case Action::AltE: {
        QTest::keyClick(focus, Qt::Key_E, Qt::AltModifier);
        // An access key presses its button with a short animation, the click
        // coming from a timer: wait for it, so that the click belongs to this
        // event and the run repeats exactly. The exit question may close the
        // windows meanwhile, and the multi-filter window is then deleted.
        std::vector<QPointer<QPushButton>> buttons;
        // The multi-filter window is a child of the main window, so its buttons turn up in the
        // search too and are filtered out by their window.
        for (QPushButton *b : target->findChildren<QPushButton *>()) {
            if (b->window() == target) {
                buttons.emplace_back(b);
            }
        }
        // A button deleted meanwhile counts as released, so the wait also ends when the windows
        // close.
        auto anyDown = [&buttons] {
            return std::any_of(buttons.begin(), buttons.end(),
                               [](const QPointer<QPushButton> &b) { return b != nullptr && b->isDown(); });
        };
        // Waits at most 300 ms; a button still down is noted in the description.
        const bool released = QTest::qWaitFor([&anyDown] { return !anyDown(); }, 300);
        return QStringLiteral("alt+e in %1%2").arg(where, released ? QString() : QStringLiteral(", still pressed"));
    }
    case Action::Undo: {
        const bool undo = dice_.Chance(0.7);
        QTest::keyClick(focus, undo ? Qt::Key_Z : Qt::Key_Y, Qt::ControlModifier);
        return QStringLiteral("%1 in %2").arg(undo ? "undo" : "redo").arg(where);
    }
    case Action::Paste:
    case Action::LongPaste: {
        const QString text = PasteText(action == Action::LongPaste);
        QElapsedTimer clock;
        clock.start();
        Paste(focus, text);
        Settle();
        // Only pastes into text boxes count towards the figure, and the time kept belongs to the
        // longest paste, not to the slowest.
        if (qobject_cast<QLineEdit *>(focus) != nullptr && text.size() > longestPaste_) {
            longestPaste_ = int(text.size());
            longestPasteMs_ = clock.elapsed();
        }
        return QStringLiteral("select all and paste %1 in %2").arg(Shown(text), where);
    }
    case Action::ClearAll:
        QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(focus, Qt::Key_Backspace);
        return QStringLiteral("select all and backspace in ") + where;
    case Action::Click:
        return ClickSomething(target);
    case Action::PressButton: {
        std::vector<QAbstractButton *> buttons;
        // Buttons in hidden frames and those of the other window are left out, since a user could
        // not click them here.
        for (QAbstractButton *b : target->findChildren<QAbstractButton *>()) {
            if (b->window() == target && b->isVisibleTo(target)) {
                buttons.push_back(b);
            }
        }
        if (buttons.empty()) {
            return QStringLiteral("press a button: none shown");
        }
        QAbstractButton *button = dice_.Pick(buttons);
        // On the left edge: for an option button that is its circle.
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button->height() / 2));
        return QStringLiteral("click ") + button->objectName();
    }
    case Action::Wheel: {
        std::vector<QWidget *> candidates;
        for (QWidget *w : target->findChildren<QWidget *>()) {
            // Controls without a name are skipped, because the history could not tell which one
            // was meant.
            if (w->window() == target && w->isVisibleTo(target) && !w->objectName().isEmpty()) {
                candidates.push_back(w);
            }
        }
        if (candidates.empty()) {
            return QStringLiteral("wheel: nothing to turn it over");
        }
        QWidget *w = dice_.Pick(candidates);
        // The lower bound of 1 keeps the draw valid for a control without width or height.
        const QPointF pos(dice_.Below(std::max(1, w->width())), dice_.Below(std::max(1, w->height())));
        // 120 is one notch of an ordinary mouse wheel in Qt's units, an eighth of a degree each.
        const int delta = dice_.Chance(0.5) ? 120 : -120;
        QWheelEvent wheel(pos, w->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &wheel);
        return QStringLiteral("wheel %1 over %2").arg(delta).arg(w->objectName());
    }
    case Action::Drag: {
        QScrollBar *bar = nullptr;
        for (QScrollBar *b : target->findChildren<QScrollBar *>()) {
            if (b->window() == target && b->isVisible()) {
                bar = b;
            }
        }
        if (bar == nullptr) {
            return QStringLiteral("drag: no scroll bar here");
        }
        const int x = bar->width() / 2;
        // Both heights are drawn freely along the bar, so a press may land on the handle, beside
        // it or on an arrow.
        const QPoint from(x, dice_.Below(bar->height()));
        const QPoint to(x, dice_.Below(bar->height()));
        QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, from);
        // The stop halfway gives the bar a move in between, as a real drag does.
        QTest::mouseMove(bar, (from + to) / 2);
        QTest::mouseMove(bar, to);
        QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, to);
        return QStringLiteral("drag the scroll bar from %1 to %2").arg(from.y()).arg(to.y());
    }
    case Action::OpenFilters:
        // Uses the main window's button whichever window is the target, so it also covers asking
        // for the filters while they are already open.
        QTest::mouseClick(FindControl<QPushButton>(main_.get(), QStringLiteral("Command2")), Qt::LeftButton);
        return QStringLiteral("click Command2");
    case Action::CloseFilters:
        if (filters_.window == nullptr || !filters_.window->isVisible()) {
            return QStringLiteral("close box: the multi-filter window is not shown");
        }
        // Set before the call, because close() acts at once and Verify has to know the closing was
        // asked for.
        closeExpected_ = true;
        filters_.window->close();
        return QStringLiteral("close box of the multi-filter window");
    case Action::CloseMain:
        closeExpected_ = true;
        main_->close();
        return QStringLiteral("close box of the main window");
    // Handled in Act before this method is called; listed so that the switch names every action.
    case Action::SwitchWindow:
        break;
    }
    return QStringLiteral("nothing");
}

// Types one character: a digit in 70 cases of 100, a character useful or harmful in numbers in 25,
// any small letter in the last 5.
QString tst_Monkey::TypeSomething(QWidget *focus)
{
    // Repeated characters are more likely: the point and the comma stand twice among the 15, and
    // so do the capital E and the blank.
    static const QString others = QStringLiteral(".,.,EeE+-  abxz");
    QChar c;
    const int roll = dice_.Below(100);
    if (roll < 70) {
        c = QLatin1Char(char('0' + dice_.Below(10)));
    } else if (roll < 95) {
        c = others[dice_.Below(int(others.size()))];
    } else {
        c = QLatin1Char(char('a' + dice_.Below(26)));
    }
    QTest::keyClick(focus, c.toLatin1());
    return QStringLiteral("type '%1' in %2").arg(c).arg(focus->objectName());
}

QString tst_Monkey::ClickSomething(QWidget *target)
{
    // The window itself is among the choices, so clicks land on its background too.
    std::vector<QWidget *> controls = {target};
    for (QWidget *w : target->findChildren<QWidget *>()) {
        // The multi-filter window is a child of the main window, not one of
        // its controls.
        if (w->window() == target && w->isVisibleTo(target) && !w->objectName().isEmpty() &&
            !w->objectName().startsWith(QLatin1String("qt_"))) {
            controls.push_back(w);
        }
    }
    QWidget *w = dice_.Pick(controls);
    // The position is drawn within the control, so clicks also hit edges and blank areas.
    const QPoint pos(dice_.Below(std::max(1, w->width())), dice_.Below(std::max(1, w->height())));
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, pos);
    return QStringLiteral("click %1 at (%2, %3)").arg(w->objectName()).arg(pos.x()).arg(pos.y());
}

QString tst_Monkey::PasteText(bool longText)
{
    const QString sep = DecimalPoint();
    const QString other = sep == QLatin1String(".") ? QStringLiteral(",") : QStringLiteral(".");
    if (longText) {
        // Log-uniform lengths: most long texts are thousands of characters,
        // some reach the full 100000.
        const int length = dice_.Chance(0.3)
                               ? kLongestText
                               : int(std::exp(dice_.Between(std::log(1000.0), std::log(double(kLongestText)))));
        // Five shapes of long text: a valid 100 behind zeros, one digit repeated, a separator
        // every other character, a 5 with a long fraction of zeros, and a random mix.
        switch (dice_.Below(5)) {
        case 0:
            return QString(length - 3, QLatin1Char('0')) + QStringLiteral("100");
        case 1:
            return QString(length, QLatin1Char(char('1' + dice_.Below(9))));
        case 2:
            // The halving rounds down, so an odd length comes out one character shorter.
            return QString(QStringLiteral("1") + sep).repeated(length / 2);
        case 3:
            return QStringLiteral("5") + sep + QString(length - 2, QLatin1Char('0'));
        default: {
            static const QString alphabet = QStringLiteral("0123456789.,eE+- x");
            QString text;
            text.reserve(length);
            for (int i = 0; i < length; ++i) {
                text += alphabet[dice_.Below(int(alphabet.size()))];
            }
            return text;
        }
        }
    }

    // Mostly numbers inside one of the ranges, so that the windows spend
    // time in valid states too.
    static const std::vector<std::pair<double, double>> ranges = {
        {10, 10000}, {0.5, 200}, {1, 1000000000}, {1, 1000000}, {0, 6.1}, {1e-20, 1e-15}, {1e8, 1e12}};
    // Seven pastes in ten are numbers from a random range, which may well be another box's range
    // and so be out of bounds where they land.
    if (dice_.Below(10) < 7) {
        const auto &[low, high] = dice_.Pick(ranges);
        return NumberText(low, high);
    }
    // Now and then letters outside ASCII: digits of other scripts, the
    // accented letters of the captions, a currency sign.
    static const QString alphabet = QStringLiteral("0123456789.,eE+- ax\u0661\u00e0\u20ac\u00bd\t");
    QString text;
    // From 0 to 12 characters, so the empty text is among them.
    const int length = dice_.Below(13);
    for (int i = 0; i < length; ++i) {
        text += alphabet[dice_.Below(int(alphabet.size()))];
    }
    return text;
}

// A number from the range, spread evenly over its orders of magnitude, now
// and then exactly a bound or just beyond one, written the ways a person
// might: whole, with decimals, in exponent form, with blanks or a sign, with
// the locale's separator and now and then the other one.
QString tst_Monkey::NumberText(double low, double high)
{
    double value = 0;
    // Of 20 outcomes one is the lower bound, one the upper bound and one lies a thousandth above
    // it, such as 200.2 for 200; the other 17 fall in between.
    const int roll = dice_.Below(20);
    if (roll == 0) {
        value = low;
    } else if (roll == 1) {
        value = high;
    } else if (roll == 2) {
        value = high * 1.001;
    } else {
        // A geometric spread needs a bottom above zero. For densities from 0 to 6.1 it becomes
        // 0.0000061; a wide range is cut to its upper six orders of magnitude.
        const double bottom = std::max(low, high * 1e-6);
        // The exponent is uniform, so each order of magnitude is as likely as the next: from 10 to
        // 10000 an exponent of 0.5 gives about 316.
        value = bottom * std::pow(high / bottom, dice_.Between(0, 1));
    }
    QString text;
    switch (dice_.Below(6)) {
    case 0:
        // Rounding can move a number out of its range: anything below 0.5 is written as 0.
        text = QString::number(std::round(value), 'f', 0);
        break;
    case 1:
        text = QString::number(value, 'f', dice_.Below(4));
        break;
    case 2:
        text = QString::number(value, 'E', dice_.Below(4));
        break;
    case 3:
        text = QString::number(value, 'g', 1 + dice_.Below(9));
        break;
    case 4:
        text = QStringLiteral(" ") + QString::number(value, 'f', 1) + QStringLiteral(" ");
        break;
    default:
        // One signed number in five is negative, which the checks have to refuse.
        text = (dice_.Chance(0.8) ? QStringLiteral("+") : QStringLiteral("-")) + QString::number(value, 'g', 4);
        break;
    }
    // QString::number always writes a point.
    const QString sep = DecimalPoint();
    const QString other = sep == QLatin1String(".") ? QStringLiteral(",") : QStringLiteral(".");
    // One number in ten gets the wrong separator. Texts without a point, such as whole numbers,
    // are not affected.
    text.replace(QLatin1Char('.'), dice_.Chance(0.9) ? sep : other);
    return text;
}

// Select all in the box that has the focus and type a number of its own
// range, key by key.
QString tst_Monkey::TypeNumber(QWidget *focus)
{
    auto *box = qobject_cast<QLineEdit *>(focus);
    if (box == nullptr) {
        // With the focus on a button or the scroll bar there is nothing to fill, and no key is
        // sent.
        return QStringLiteral("type a number: the focus is on %1").arg(focus->objectName());
    }
    const QString name = box->objectName();
    // These limits serve a filter whose kind is the factor. The factor box of the main window
    // shares the lower one and raises the upper one.
    double low = 1;
    double high = 1000000;
    if (name == QLatin1String("TxtISO")) {
        low = 10;
        high = 10000;
    } else if (name == QLatin1String("TxtF")) {
        low = 0.5;
        high = 200;
    } else if (name == QLatin1String("TxtX")) {
        high = 1000000000;
    } else if (name.startsWith(QLatin1String("TxtFi_"))) {
        // Drops the six characters of "TxtFi_" and keeps the index, which also names the filter's
        // option buttons.
        const QString index = name.mid(6);
        if (FindControl<QRadioButton>(box->window(), QStringLiteral("OptFND_") + index)->isChecked()) {
            low = 0;
            high = 6.1;
        }
    }
    const QString text = NumberText(low, high);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    // Sent key by key, so the window also reacts to the unfinished texts: on the way to 100 it
    // sees 1 and 10.
    QTest::keyClicks(box, text);
    return QStringLiteral("select all and type %1 in %2").arg(Shown(text), name);
}

// Runs on every tick of the timer, and usually finds no box. An answer draws from the same Dice as
// the events, so the answers are part of what a seed repeats.
void tst_Monkey::AnswerModalBox()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible()) {
        return;
    }
    auto *box = qobject_cast<QMessageBox *>(modal);
    if (box == nullptr) {
        // Closed at once so that the run does not hang on it; Verify reports it when the event is
        // over.
        boxProblem_ = QStringLiteral("an unexpected modal window: ") + modal->metaObject()->className();
        modal->close();
        return;
    }
    ++exitBoxes_;
    // The question needs its title and both buttons, with OK as the default, because Return is the
    // key that confirms it below.
    if (box->windowTitle() != QLatin1String("Ombrafot  v1.5") || box->button(QMessageBox::Ok) == nullptr ||
        box->button(QMessageBox::Cancel) == nullptr || box->defaultButton() != box->button(QMessageBox::Ok)) {
        boxProblem_ = QStringLiteral("the exit question is not the one asked for: ") + Shown(box->windowTitle());
    }
    // One question in four is confirmed. The others are cancelled, otherwise the run would spend
    // itself on restarts.
    if (dice_.Chance(0.25)) {
        // Recorded before the key is sent, as the key ends the box and sets the closing in motion.
        exitConfirmed_ = true;
        QTest::keyClick(box, Qt::Key_Return);
    } else {
        ++exitCancelled_;
        QTest::keyClick(box, Qt::Key_Escape);
    }
}

// ---- The checks after every event ---------------------------------------------

QString tst_Monkey::VerifyMain() const
{
    const char separator = ombrafot::DecimalSeparator();
    const QChar qseparator = QLatin1Char(separator);
    const std::string f = ombrafot::ToCore(Box("TxtF")->text());
    const std::string iso = ombrafot::ToCore(Box("TxtISO")->text());
    const std::string x = ombrafot::ToCore(Box("TxtX")->text());

    const ombrafot::PhaseInfo *checked = nullptr;
    int checkedCount = 0;
    for (const ombrafot::PhaseInfo &phase : ombrafot::Phases()) {
        auto *button = FindControl<QRadioButton>(main_.get(), PhaseButton(phase.phase));
        if (button->isChecked()) {
            checked = &phase;
            ++checkedCount;
        }
    }
    // With exactly one button checked, the pointer to its phase is set, and the lines below rely
    // on that.
    if (checkedCount != 1) {
        return QStringLiteral("%1 phase buttons are checked, not one").arg(checkedCount);
    }

    const QString result = Label("lblRisultato")->text();
    const bool errorShown = !Label("LblErrore")->isHidden();
    // An empty result and the error message have to come together: the two being equal is right,
    // and any difference is a problem.
    if (result.isEmpty() != errorShown) {
        return QStringLiteral("the result %1 while \"Errore!!!\" is %2")
            .arg(Shown(result), errorShown ? "shown" : "hidden");
    }
    if (!result.isEmpty() && !WellFormedResult(result, qseparator)) {
        return QStringLiteral("the result %1 is not a well-formed time").arg(Shown(result));
    }

    // isHidden tells whether the control itself was hidden, whatever the state of the window
    // around it.
    const bool frameShown = !FindControl<QWidget>(main_.get(), QStringLiteral("FrameFiltro"))->isHidden();
    const bool warningShown = !Label("LblFiltroSolare")->isHidden();
    if (frameShown != checked->usesFilter || warningShown != checked->usesFilter) {
        return QStringLiteral("with %1 checked the filter frame is %2 and the warning %3")
            .arg(PhaseButton(checked->phase), frameShown ? "shown" : "hidden", warningShown ? "shown" : "hidden");
    }
    // Only the form is checked here. Which density should show depends on what happened before,
    // and Verify knows that.
    const QString density = Label("LblND")->text();
    if (!WellFormedDensity(density, qseparator)) {
        return QStringLiteral("the density %1 is not a well-formed number").arg(Shown(density));
    }

    std::optional<ombrafot::Exposure> expected;
    // All three texts have to pass, even in a phase that then replaces the factor with "1"; an
    // invalid factor is an error in totality too.
    if (ombrafot::Check(f, iso, x, separator)) {
        // May give no time even for valid inputs; the window then has to show its error as well.
        expected = ombrafot::ExposureTime(f, iso, checked->usesFilter ? x : "1", checked->constant, separator);
    }
    if (expected) {
        const QString wanted = ombrafot::FromCore(expected->text);
        if (result != wanted) {
            return QStringLiteral("the result is %1, the core gives %2 for %3")
                .arg(Shown(result), Shown(wanted), PhaseButton(checked->phase));
        }
    } else if (!errorShown) {
        return QStringLiteral("the inputs are invalid (or give no time) and the result %1 shows").arg(Shown(result));
    }
    return QString();
}

// Checks the open multi-filter window against the model, after bringing the model up to date if
// this event pressed the compute button. The caller makes sure that the window exists.
QString tst_Monkey::VerifyFilters(const Presses &before)
{
    QWidget *window = filters_.window;
    const char separator = ombrafot::DecimalSeparator();
    auto *factor = FindControl<QLabel>(window, QStringLiteral("LblXFiltri"));
    auto *density = FindControl<QLabel>(window, QStringLiteral("LblNDFiltri"));
    const bool errorShown = !FindControl<QLabel>(window, QStringLiteral("LblErrore"))->isHidden();

    const int n = FindControl<QScrollBar>(window, QStringLiteral("ScrNumFiltri"))->value();
    // At least two filters are always in use and there are boxes for eight.
    if (n < 2 || n > kFilters) {
        return QStringLiteral("the scroll bar stands at %1").arg(n);
    }
    // The first two frames are always needed, so the loop starts at the third: with 3 filters
    // frame 2 has to show and frames 3 to 7 have to be hidden.
    for (int k = 2; k < kFilters; ++k) {
        if (FindControl<QWidget>(window, QStringLiteral("Frame1_%1").arg(k))->isHidden() == (k < n)) {
            return QStringLiteral("with %1 filters frame %2 is %3").arg(n).arg(k).arg(k < n ? "hidden" : "shown");
        }
    }

    // Without a press the model keeps its old values, so results that follow the typing by mistake
    // are caught below.
    if (presses_.compute > before.compute) {
        ++combinations_;
        std::array<std::string, kFilters> texts;
        std::vector<ombrafot::FilterEntry> entries;
        for (int i = 0; i < n; ++i) {
            texts[i] = ombrafot::ToCore(FindControl<QLineEdit>(window, QStringLiteral("TxtFi_%1").arg(i))->text());
            const bool x = FindControl<QRadioButton>(window, QStringLiteral("OptFX_%1").arg(i))->isChecked();
            const bool nd = FindControl<QRadioButton>(window, QStringLiteral("OptFND_%1").arg(i))->isChecked();
            // Equal states mean both selected or neither, and then the filter's kind is undefined.
            if (x == nd) {
                return QStringLiteral("filter %1 has %2 of X and ND selected").arg(i).arg(x ? "both" : "neither");
            }
            entries.push_back({texts[i], x ? ombrafot::FilterKind::X : ombrafot::FilterKind::ND});
        }
        std::optional<ombrafot::Combination> combination;
        // The list is checked before it is combined; either step can leave the combination empty,
        // and both count as the error.
        if (ombrafot::CheckFi(entries, separator)) {
            combination = ombrafot::CombineFilters(entries, separator);
        }
        if (combination) {
            filters_.factorText = ombrafot::FromCore(combination->factorText);
            filters_.densityText = ombrafot::FromCore(combination->densityText);
            filters_.product = combination->factor;
            filters_.density = combination->density;
            filters_.error = false;
        } else {
            // The earlier texts stay in the model, so the window has to keep showing them beside
            // its error message.
            filters_.error = true;
        }
    }
    // Compared after every event while the window exists, hidden or not.
    if (factor->text() != filters_.factorText || density->text() != filters_.densityText) {
        return QStringLiteral("the multi-filter results are %1 and %2, expected %3 and %4")
            .arg(Shown(factor->text()), Shown(density->text()), Shown(filters_.factorText),
                 Shown(filters_.densityText));
    }
    if (errorShown != filters_.error) {
        return QStringLiteral("the multi-filter \"Errore!!!\" is %1").arg(errorShown ? "shown" : "hidden");
    }
    if (presses_.close > before.close && window->isVisible()) {
        return QStringLiteral("\"Chiudi\" left the multi-filter window shown");
    }
    return QString();
}

// Recomputes the transfer from the numbers of the last combination, so it relies on VerifyFilters
// having updated the model first.
QString tst_Monkey::VerifyTransfer(const QString &factorBefore)
{
    ++transfers_;
    const char separator = ombrafot::DecimalSeparator();
    const ombrafot::TransferTexts texts = ombrafot::TransferValues(filters_.product, filters_.density, separator);
    const QString factor = ombrafot::FromCore(texts.factorText);
    const QString box = Box("TxtX")->text();
    if (box != factor) {
        return QStringLiteral("the transfer wrote %1 into the factor box, expected %2").arg(Shown(box), Shown(factor));
    }
    QString density = ombrafot::FromCore(texts.densityText);
    const bool valid = ombrafot::Check(ombrafot::ToCore(Box("TxtF")->text()), ombrafot::ToCore(Box("TxtISO")->text()),
                                       texts.factorText, separator);
    // If the box already held this text, nothing changed and no change event follows, so the
    // transferred density stays; the same goes when the other inputs are invalid.
    if (factor != factorBefore && valid) {
        // The new text raised the box's change event, which wrote the
        // density of the new factor over the transferred one.
        density = ombrafot::FromCore(*ombrafot::FactorDensityText(texts.factorText, separator));
    }
    if (Label("LblND")->text() != density) {
        return QStringLiteral("after the transfer the density is %1, expected %2")
            .arg(Shown(Label("LblND")->text()), Shown(density));
    }
    // The window may be hidden or gone, but not visible.
    if (filters_.window != nullptr && filters_.window->isVisible()) {
        return QStringLiteral("the transfer left the multi-filter window shown");
    }
    return QString();
}

// Sorts out the event's effect on the windows first, then checks their contents, and returns the
// first problem found. It also keeps the model in step and restarts the program after a close.
QString tst_Monkey::Verify(const Presses &before, const QString &factorBefore, bool filtersVisibleBefore)
{
    // Comes first, since a wrong modal box explains whatever else may look wrong after it.
    if (!boxProblem_.isEmpty()) {
        return boxProblem_;
    }
    if (QWidget *modal = QApplication::activeModalWidget()) {
        return QStringLiteral("a modal window is still open: ") + modal->metaObject()->className();
    }

    int live = 0;
    QWidget *filters = LiveFilters(&live);
    if (live > 1) {
        return QStringLiteral("%1 multi-filter windows exist").arg(live);
    }

    if (main_->isHidden()) {
        // The main window may close only through its close box or a confirmed exit question.
        if (!closeExpected_ && !exitConfirmed_) {
            return QStringLiteral("the main window closed by itself");
        }
        if (filters != nullptr && filters->isVisible()) {
            return QStringLiteral("the multi-filter window stayed open after the main window closed");
        }
        // The program has ended; start it again.
        ++restarts_;
        // The old window is destroyed and settled before a new one opens, so a surviving
        // multi-filter window can be told from a new one.
        main_.reset();
        Settle();
        if (LiveFilters() != nullptr) {
            return QStringLiteral("the multi-filter window outlived the main window");
        }
        OpenMain();
        // A new start has to show the fixed starting result, whatever was typed before the close.
        // Neither text contains a separator, so they hold in every locale.
        if (Label("lblRisultato")->text() != QLatin1String("1/388 di secondo") || Label("LblND")->text() != "5") {
            return QStringLiteral("a new start shows %1 and %2")
                .arg(Shown(Label("lblRisultato")->text()), Shown(Label("LblND")->text()));
        }
        // Ends here, because the snapshots from before the event describe the old windows.
        return VerifyMain();
    }
    // The main window is still shown at this point, so a confirmed question has not done its work.
    if (exitConfirmed_) {
        return QStringLiteral("OK in the exit question left the main window open");
    }
    if (exitCancelled_ > 0) {
        const bool filtersVisible = filters != nullptr && filters->isVisible();
        // Cancel has to leave things alone in both directions: a shown window stays shown and a
        // hidden one stays hidden.
        if (filtersVisible != filtersVisibleBefore) {
            return QStringLiteral("Cancel in the exit question changed the multi-filter window");
        }
    }

    // The multi-filter window: created by "Se hai più filtri.....", destroyed
    // only by its close box.
    if (filters_.window == nullptr && filters != nullptr) {
        ++filtersCreated_;
        filters_.window = filters;
        // Connected once, in the event that created the window, so its presses count from the next
        // event on.
        WatchFilters(filters);
        if (!filters->isVisible()) {
            return QStringLiteral("the multi-filter window was created but not shown");
        }
        std::array<std::string, kFilters> texts;
        std::vector<ombrafot::FilterEntry> entries;
        // A new window starts with two filters in use, so the first two boxes make the expected
        // combination.
        for (int i = 0; i < 2; ++i) {
            texts[i] = ombrafot::ToCore(FindControl<QLineEdit>(filters, QStringLiteral("TxtFi_%1").arg(i))->text());
            const bool x = FindControl<QRadioButton>(filters, QStringLiteral("OptFX_%1").arg(i))->isChecked();
            entries.push_back({texts[i], x ? ombrafot::FilterKind::X : ombrafot::FilterKind::ND});
        }
        // Fills the model from the boxes of the new window; VerifyFilters then compares the labels
        // with it in this same event.
        const auto combination = ombrafot::CombineFilters(entries, ombrafot::DecimalSeparator());
        if (!combination) {
            return QStringLiteral("the design-time filters do not combine");
        }
        filters_.factorText = ombrafot::FromCore(combination->factorText);
        filters_.densityText = ombrafot::FromCore(combination->densityText);
        filters_.product = combination->factor;
        filters_.density = combination->density;
        filters_.error = false;
    } else if (filters_.window == nullptr && filters == nullptr) {
        // Not opened yet.
    } else if (filters == nullptr) {
        if (!closeExpected_) {
            return QStringLiteral("the multi-filter window vanished");
        }
        filters_ = FiltersModel{};
    } else if (closeExpected_ && filters_.window == filters && filters->isVisible()) {
        return QStringLiteral("the close box left the multi-filter window open");
    }

    // The order counts: the filters bring the model up to date, the transfer reads it, and each
    // step runs only if the ones before found nothing.
    QString problem = VerifyMain();
    if (problem.isEmpty() && filters_.window != nullptr) {
        problem = VerifyFilters(before);
    }
    if (problem.isEmpty() && presses_.transfer > before.transfer) {
        problem = VerifyTransfer(factorBefore);
    }
    // Skipped after a transfer, whose density has been checked already, and after a press on a
    // partial phase.
    if (problem.isEmpty() && presses_.partialPhase == before.partialPhase && Box("TxtX")->text() != factorBefore &&
        presses_.transfer == before.transfer) {
        // A factor the user typed and the check accepted: its density shows.
        const char separator = ombrafot::DecimalSeparator();
        const std::string x = ombrafot::ToCore(Box("TxtX")->text());
        if (ombrafot::Check(ombrafot::ToCore(Box("TxtF")->text()), ombrafot::ToCore(Box("TxtISO")->text()), x,
                            separator)) {
            // The density is read without a test, which relies on the core giving one for every
            // factor that the check accepts.
            const QString density = ombrafot::FromCore(*ombrafot::FactorDensityText(x, separator));
            if (Label("LblND")->text() != density) {
                return QStringLiteral("the factor changed to a valid %1 and the density shows %2, not %3")
                    .arg(Shown(Box("TxtX")->text()), Shown(Label("LblND")->text()), Shown(density));
            }
        }
    }
    if (problem.isEmpty()) {
        // Counted only for states that passed all checks, so the final figures tell how much of
        // the run was spent in each.
        if (Label("lblRisultato")->text().isEmpty()) {
            ++errorStates_;
        } else {
            ++validStates_;
        }
    }
    return problem;
}

// Writes the state of both windows into one line for a failure report, with long texts shortened
// by Shown.
QString tst_Monkey::Describe() const
{
    QString phase;
    for (const ombrafot::PhaseInfo &p : ombrafot::Phases()) {
        if (FindControl<QRadioButton>(main_.get(), PhaseButton(p.phase))->isChecked()) {
            phase = PhaseButton(p.phase);
        }
    }
    QString text = QStringLiteral("ISO %1, F %2, X %3, %4, result %5, density %6")
                       .arg(Shown(Box("TxtISO")->text()), Shown(Box("TxtF")->text()), Shown(Box("TxtX")->text()), phase,
                            Shown(Label("lblRisultato")->text()), Shown(Label("LblND")->text()));
    if (filters_.window != nullptr) {
        QWidget *w = filters_.window;
        text += QStringLiteral("; multi-filter window %1, %2 filters:")
                    .arg(w->isVisible() ? "shown" : "hidden")
                    .arg(FindControl<QScrollBar>(w, QStringLiteral("ScrNumFiltri"))->value());
        // Lists all eight filters, also those beyond the number in use; a filter without X
        // selected is written as ND.
        for (int i = 0; i < kFilters; ++i) {
            text += QStringLiteral(" %1 %2")
                        .arg(FindControl<QRadioButton>(w, QStringLiteral("OptFX_%1").arg(i))->isChecked() ? "X" : "ND")
                        .arg(Shown(FindControl<QLineEdit>(w, QStringLiteral("TxtFi_%1").arg(i))->text()));
        }
    }
    return text;
}

// Generates main with a QApplication, which the widgets need. The generated moc code is included
// after it because the class is declared in a source file and not in a header.
QTEST_MAIN(tst_Monkey)
#include "tst_monkey.moc"
