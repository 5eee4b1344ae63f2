// SPDX-License-Identifier: MIT
// The windows, built as the program builds them and driven headless through
// the toolkit's own key and mouse events: what one keystroke or one click
// costs from the event to the updated labels. Beside them the same events on
// bare Qt controls, the floor any Qt Widgets program pays.
//
// The windows are shown, so that every change also schedules its repaint as
// it does on screen; the repaint itself runs only in the benchmarks that say
// so, where the event loop is allowed to run after the event.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSize>
#include <QTest>
#include <QWidget>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "appfonts.h"
#include "controls.h"
#include "coretext.h"
#include "frmeclisse.h"
#include "phases.h"
#include "runbenchmarks.h"

namespace {

// The main window's design-time ISO, and the same with one digit typed.
const QString kIso = QStringLiteral("100");
const QString kIsoTyped = QStringLiteral("1000");

template <typename T> T *Find(const QWidget *window, const char *name)
{
    return ombrafot::testing::FindControl<T>(window, QString::fromLatin1(name));
}

// Types one character and takes it back again, alternately: every iteration
// is one keystroke that changes the text.
class Typist {
public:
    explicit Typist(QLineEdit *box) : box(box) { box->setFocus(); }

    void Keystroke()
    {
        if (typed) {
            QTest::keyClick(box, Qt::Key_Backspace);
        } else {
            QTest::keyClick(box, Qt::Key_0, Qt::NoModifier);
        }
        typed = !typed;
    }

private:
    QLineEdit *box;
    bool typed = false;
};

// The main window as the program opens it.
class MainWindow {
public:
    MainWindow()
    {
        window.show();
        QCoreApplication::processEvents();
        TxtISO = Find<QLineEdit>(&window, "TxtISO");
        TxtF = Find<QLineEdit>(&window, "TxtF");
        TxtX = Find<QLineEdit>(&window, "TxtX");
        lblRisultato = Find<QLabel>(&window, "lblRisultato");
    }

    // What the result label must show for the texts now in the boxes, from
    // the core; empty when the core has no time for them.
    QString ExpectedResult(double phaseConstant, bool partial) const
    {
        const char separator = ombrafot::DecimalSeparator();
        const std::optional<ombrafot::Exposure> exposure = ombrafot::ExposureTime(
            ombrafot::ToCore(TxtF->text()), ombrafot::ToCore(TxtISO->text()),
            partial ? ombrafot::ToCore(TxtX->text()) : std::string("1"), phaseConstant, separator);
        return exposure ? ombrafot::FromCore(exposure->text) : QString();
    }

    bool Shows(const ombrafot::PhaseInfo &phase) const
    {
        return lblRisultato->text() == ExpectedResult(phase.constant, phase.usesFilter);
    }

    ombrafot::FrmEclisse window;
    QLineEdit *TxtISO = nullptr;
    QLineEdit *TxtF = nullptr;
    QLineEdit *TxtX = nullptr;
    QLabel *lblRisultato = nullptr;
};

const ombrafot::PhaseInfo &Partial() { return ombrafot::LookupPhase(ombrafot::Phase::OptEclParA); }

// Checks the result after the timed steps and again after one step more: the
// steps alternate between two inputs, so a window that stopped reacting
// fails one of the two checks whatever the number of iterations was.
template <typename Step> bool ShowsBothWays(const MainWindow &main, const ombrafot::PhaseInfo &phase, Step step)
{
    if (!main.Shows(phase)) {
        return false;
    }
    step();
    return main.Shows(phase);
}

void SkipUnless(benchmark::State &state, bool fine, const char *what)
{
    if (!fine) {
        state.SkipWithError(what);
    }
}

// --- The floor: bare Qt controls doing the same work -----------------------

// The floors' windows are as large as the main window, whose form sets its
// size; built once, before the first floor is timed.
QSize MainWindowSize()
{
    static const QSize size = ombrafot::FrmEclisse().size();
    return size;
}

// A text box whose every change writes a label, nothing else.
void FloorKeystroke(benchmark::State &state)
{
    QWidget window;
    window.setFixedSize(MainWindowSize());
    QLineEdit box(kIso, &window);
    box.setGeometry(24, 24, 105, 33);
    QLabel label(&window);
    label.setGeometry(24, 80, 200, 20);
    QObject::connect(&box, &QLineEdit::textChanged, &label, &QLabel::setText);
    window.show();
    QCoreApplication::processEvents();

    Typist typist(&box);
    for (auto _ : state) {
        typist.Keystroke();
    }
    SkipUnless(state, label.text() == box.text(), "the label does not follow the box");
}
BENCHMARK(FloorKeystroke)->Name("Floor/QLineEdit keystroke to QLabel");

// Two option buttons whose clicks write a label.
void FloorOptionClick(benchmark::State &state)
{
    QWidget window;
    window.setFixedSize(MainWindowSize());
    QRadioButton first(QStringLiteral("Eclisse < del 90%"), &window);
    first.setGeometry(24, 24, 129, 33);
    QRadioButton second(QStringLiteral("Esterno della corona"), &window);
    second.setGeometry(24, 64, 129, 33);
    QLabel label(&window);
    label.setGeometry(24, 120, 200, 20);
    QObject::connect(&first, &QRadioButton::clicked, &label, [&label] { label.setText(QStringLiteral("1")); });
    QObject::connect(&second, &QRadioButton::clicked, &label, [&label] { label.setText(QStringLiteral("2")); });
    first.setChecked(true);
    window.show();
    QCoreApplication::processEvents();

    bool toSecond = true;
    for (auto _ : state) {
        QTest::mouseClick(toSecond ? &second : &first, Qt::LeftButton);
        toSecond = !toSecond;
    }
    SkipUnless(state, label.text() == (toSecond ? QStringLiteral("1") : QStringLiteral("2")),
               "the label does not follow the buttons");
}
BENCHMARK(FloorOptionClick)->Name("Floor/QRadioButton click to QLabel");

// --- The main window --------------------------------------------------------

// One keystroke in the ISO box: the change event, the combined check, the
// exposure time and the new result text.
void MainWindowIsoKeystroke(benchmark::State &state)
{
    MainWindow main;
    Typist typist(main.TxtISO);
    for (auto _ : state) {
        typist.Keystroke();
    }
    SkipUnless(state, ShowsBothWays(main, Partial(), [&typist] { typist.Keystroke(); }),
               "the result label does not show the time for the ISO typed");
    state.SetLabel(main.lblRisultato->text().toStdString());
}
BENCHMARK(MainWindowIsoKeystroke)->Name("FrmEclisse/TxtISO keystroke to lblRisultato");

// A keystroke in the f-number box takes the same path as one in the ISO box;
// one in the factor box also writes the density label.
void MainWindowKeystroke(benchmark::State &state, const char *box)
{
    MainWindow main;
    Typist typist(Find<QLineEdit>(&main.window, box));
    for (auto _ : state) {
        typist.Keystroke();
    }
    SkipUnless(state, ShowsBothWays(main, Partial(), [&typist] { typist.Keystroke(); }),
               "the result label does not show the time for the text typed");
    state.SetLabel(main.lblRisultato->text().toStdString());
}
BENCHMARK_CAPTURE(MainWindowKeystroke, TxtF, "TxtF")->Name("FrmEclisse/TxtF keystroke to lblRisultato");
BENCHMARK_CAPTURE(MainWindowKeystroke, TxtX, "TxtX")->Name("FrmEclisse/TxtX keystroke to lblRisultato");

// The same path entered by the program setting the text.
void MainWindowIsoSetText(benchmark::State &state)
{
    MainWindow main;
    bool typed = false;
    const auto step = [&main, &typed] {
        main.TxtISO->setText(typed ? kIso : kIsoTyped);
        typed = !typed;
    };
    for (auto _ : state) {
        step();
    }
    SkipUnless(state, ShowsBothWays(main, Partial(), step), "the result label does not show the time for the ISO set");
    state.SetLabel(main.lblRisultato->text().toStdString());
}
BENCHMARK(MainWindowIsoSetText)->Name("FrmEclisse/TxtISO setText to lblRisultato");

// A keystroke and everything the event loop then does for it, the repaint of
// the changed labels into the window's backing store included.
void MainWindowIsoKeystrokeRepainted(benchmark::State &state)
{
    MainWindow main;
    Typist typist(main.TxtISO);
    const auto step = [&typist] {
        typist.Keystroke();
        QCoreApplication::processEvents();
    };
    for (auto _ : state) {
        step();
    }
    SkipUnless(state, ShowsBothWays(main, Partial(), step),
               "the result label does not show the time for the ISO typed");
}
BENCHMARK(MainWindowIsoKeystrokeRepainted)->Name("FrmEclisse/TxtISO keystroke and repaint");

// A click on a phase of totality and back on the first partial phase: the
// filter frame is hidden and shown each time, the time recomputed.
void MainWindowPhaseClick(benchmark::State &state)
{
    MainWindow main;
    auto *partial = Find<QRadioButton>(&main.window, "OptEclParA");
    auto *totality = Find<QRadioButton>(&main.window, "OptCoronaEsterna");
    bool toTotality = true;
    const auto click = [&] {
        QTest::mouseClick(toTotality ? totality : partial, Qt::LeftButton);
        toTotality = !toTotality;
    };
    for (auto _ : state) {
        click();
    }
    // The phase last clicked decides the time shown.
    const auto lastClicked = [&toTotality]() -> const ombrafot::PhaseInfo & {
        return ombrafot::LookupPhase(toTotality ? ombrafot::Phase::OptEclParA : ombrafot::Phase::OptCoronaEsterna);
    };
    bool fine = main.Shows(lastClicked());
    click();
    fine = fine && main.Shows(lastClicked());
    SkipUnless(state, fine, "the result label does not show the time for the phase clicked");
    state.SetLabel(main.lblRisultato->text().toStdString());
}
BENCHMARK(MainWindowPhaseClick)->Name("FrmEclisse/phase click to lblRisultato");

// --- The multi-filter window ------------------------------------------------

// The multi-filter window opened from the main window, as the user opens it.
class FiltersWindow {
public:
    explicit FiltersWindow(MainWindow &main) : main(main)
    {
        window = ombrafot::testing::OpenFiltersWindow(&main.window);
        QCoreApplication::processEvents();
        if (window == nullptr) {
            return;
        }
        CmdCalcolaFiltro = Find<QPushButton>(window, "CmdCalcolaFiltro");
        CmdTrasferisci = Find<QPushButton>(window, "CmdTrasferisci");
        TxtFi0 = Find<QLineEdit>(window, "TxtFi_0");
        ScrNumFiltri = Find<QScrollBar>(window, "ScrNumFiltri");
        LblXFiltri = Find<QLabel>(window, "LblXFiltri");
    }

    void Open()
    {
        QTest::mouseClick(Find<QPushButton>(&main.window, "Command2"), Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    MainWindow &main;
    QWidget *window = nullptr;
    QPushButton *CmdCalcolaFiltro = nullptr;
    QPushButton *CmdTrasferisci = nullptr;
    QLineEdit *TxtFi0 = nullptr;
    QScrollBar *ScrNumFiltri = nullptr;
    QLabel *LblXFiltri = nullptr;
};

// "Calcola valore dei filtri" over two filters and over all eight, the first
// entry changed from its design-time 100 to 200 before the first click.
void FiltersCompute(benchmark::State &state)
{
    MainWindow main;
    FiltersWindow filters(main);
    if (filters.window == nullptr) {
        state.SkipWithError("\"Se hai più filtri.....\" did not open FrmFiltri");
        return;
    }
    filters.ScrNumFiltri->setValue(static_cast<int>(state.range(0)));
    filters.TxtFi0->setText(QStringLiteral("200"));
    for (auto _ : state) {
        QTest::mouseClick(filters.CmdCalcolaFiltro, Qt::LeftButton);
    }
    // X 200 and ND 1, then the design-time X 1 in every further frame.
    SkipUnless(state, filters.LblXFiltri->text() == QStringLiteral("2000"), "the combined factor is not 2000");
    state.SetLabel("X " + filters.LblXFiltri->text().toStdString());
}
BENCHMARK(FiltersCompute)->Name("FrmFiltri/compute")->ArgName("filters")->Arg(2)->Arg(8);

// "Chiudi e trasferisci i dati nel programma principale": the density label
// and the factor box of the main window written, the main window's factor
// change run inside the click, the window hidden. Only the click is timed;
// before each, the first entry is changed and computed so that the factor
// box receives a new text every time, and the window is opened again.
void FiltersTransfer(benchmark::State &state)
{
    MainWindow main;
    FiltersWindow filters(main);
    if (filters.window == nullptr) {
        state.SkipWithError("\"Se hai più filtri.....\" did not open FrmFiltri");
        return;
    }
    bool other = false;
    for (auto _ : state) {
        filters.TxtFi0->setText(other ? QStringLiteral("200") : QStringLiteral("100"));
        other = !other;
        QTest::mouseClick(filters.CmdCalcolaFiltro, Qt::LeftButton);
        filters.Open();

        const auto start = std::chrono::steady_clock::now();
        QTest::mouseClick(filters.CmdTrasferisci, Qt::LeftButton);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    const bool transferred = main.TxtX->text() == (other ? QStringLiteral("1000") : QStringLiteral("2000")) &&
                             main.Shows(Partial()) && !filters.window->isVisible();
    SkipUnless(state, transferred, "the main window did not receive the combined factor");
    state.SetLabel("TxtX " + main.TxtX->text().toStdString() + ", " + main.lblRisultato->text().toStdString());
}
BENCHMARK(FiltersTransfer)->Name("FrmFiltri/transfer")->UseManualTime();

// --- A window built and painted for the first time -------------------------

// Counts the paint events a window and its controls receive.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        return false;
    }
};

// What the start-up benchmark's floor does once the process is running: the
// bare window with its label built, shown and painted, then destroyed.
void FloorWindowFirstPaint(benchmark::State &state)
{
    PaintCounter counter;
    const QSize size = MainWindowSize();
    for (auto _ : state) {
        QWidget window;
        window.setFixedSize(size);
        QLabel label(QStringLiteral("1/388 di secondo"), &window);
        label.setGeometry(24, 24, 160, 20);
        window.installEventFilter(&counter);
        window.show();
        QCoreApplication::processEvents();
    }
    SkipUnless(state, counter.paints >= static_cast<int>(state.iterations()), "the window was not painted");
}
BENCHMARK(FloorWindowFirstPaint)->Name("Floor/bare window built and first painted")->Unit(benchmark::kMicrosecond);

// The main window built (its load handler included), shown and painted, with
// the fonts already loaded: the share of the program's start-up that is the
// window's own.
void MainWindowFirstPaint(benchmark::State &state)
{
    PaintCounter counter;
    for (auto _ : state) {
        ombrafot::FrmEclisse window;
        window.installEventFilter(&counter);
        window.show();
        QCoreApplication::processEvents();
    }
    SkipUnless(state, counter.paints >= static_cast<int>(state.iterations()), "the window was not painted");
}
BENCHMARK(MainWindowFirstPaint)->Name("FrmEclisse/built and first painted")->Unit(benchmark::kMicrosecond);

QtMessageHandler defaultHandler = nullptr;

// The offscreen platform cannot raise a window and says so each time the
// multi-filter window is opened; nothing else is silenced.
void QuietAboutRaise(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message == QLatin1String("This plugin does not support raise()")) {
        return;
    }
    defaultHandler(type, context, message);
}

}  // namespace

int main(int argc, char *argv[])
{
    defaultHandler = qInstallMessageHandler(QuietAboutRaise);
    // Headless unless told otherwise.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    // The fonts the program itself installs: text layout costs depend on them.
    ombrafot::InstallFonts();
    QApplication::setFont(ombrafot::DefaultFont());

    return ombrafot::bench::RunBenchmarks(argc, argv);
}
