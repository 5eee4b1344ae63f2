// What a screen reader is told about both windows, read through the same
// QAccessible interfaces the AT-SPI bridge reads: every control that takes
// the focus has a name to speak, the tooltips are the descriptions, the
// labels whose text is the information are read with their current text and
// say what they are in their description, and a result that changes raises
// the event that makes the screen reader's copy of it change too.

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <vector>

#include "accessibility.h"
#include "appfonts.h"
#include "controls.h"
#include "frmeclisse.h"
#include "testlocale.h"

using namespace ombrafot::testing;

namespace {

// What the screen reader would be sent: one entry per event, with the name
// the object had right after it.
struct Heard {
    QString object;
    QAccessible::Event type;
    QString name;
};

std::vector<Heard> &Events()
{
    static std::vector<Heard> events;
    return events;
}

void Record(QAccessibleEvent *event)
{
    QObject *object = event->object();
    QAccessibleInterface *iface = event->accessibleInterface();
    Events().push_back({object != nullptr ? object->objectName() : QString(), event->type(),
                        iface != nullptr ? iface->text(QAccessible::Name) : QString()});
}

QAccessibleInterface *Accessible(QObject *object) { return QAccessible::queryAccessibleInterface(object); }

const QStringList kOrdinali = {"Primo filtro",  "Secondo filtro", "Terzo filtro",   "Quarto filtro",
                               "Quinto filtro", "Sesto filtro",   "Settimo filtro", "Ottavo filtro"};

}  // namespace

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

private:
    QWidget *FiltersWindow();
    QWidget *Window(bool filters);

    ombrafot::FrmEclisse *main = nullptr;
};

namespace {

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
    ombrafot::InstallFonts();
    QApplication::setFont(ombrafot::DefaultFont());
    // Qt sends accessibility events only while a screen reader is attached
    // (AT-SPI on a desktop). The headless platform has none: switch its
    // accessibility on as Qt's own tests do, and take the events here.
    QPlatformAccessibility *platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
    QVERIFY(platform != nullptr);
    platform->setActive(true);
    QVERIFY(QAccessible::isActive());
    QAccessible::installUpdateHandler(Record);
    const QString mismatch = LocaleMismatch();
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

void tst_Accessibility::init()
{
    main = new ombrafot::FrmEclisse;
    main->show();
    QVERIFY(QTest::qWaitForWindowExposed(main));
    Events().clear();
}

void tst_Accessibility::cleanup()
{
    delete main;
    main = nullptr;
}

QWidget *tst_Accessibility::FiltersWindow()
{
    if (QWidget *window = ShownWindow(QStringLiteral("FrmFiltri"))) {
        return window;
    }
    return OpenFiltersWindow(main);
}

QWidget *tst_Accessibility::Window(bool filters) { return filters ? FiltersWindow() : main; }

void tst_Accessibility::windowsAreNamedByTheirTitles()
{
    QCOMPARE(Accessible(main)->text(QAccessible::Name), QStringLiteral("Win Ombrafot v1.5"));
    QCOMPARE(Accessible(main)->role(), QAccessible::Window);
    QWidget *filtri = FiltersWindow();
    QVERIFY(filtri != nullptr);
    QCOMPARE(Accessible(filtri)->text(QAccessible::Name), QStringLiteral("Calcolo della densità con più filtri"));
    QCOMPARE(Accessible(filtri)->role(), QAccessible::Dialog);
}

void tst_Accessibility::focusableControls_data()
{
    QTest::addColumn<bool>("filtri");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");

    const auto row = [](const char *sentence, bool filtri, const char *control, QAccessible::Role role,
                        const char *name, const char *description) {
        // clang-format off
        QTest::addRow("%s", sentence) << filtri << QString::fromUtf8(control) << role << QString::fromUtf8(name) << QString::fromUtf8(description);
    };
    row("the ISO box is named after its label", false, "TxtISO", QAccessible::EditableText, "ISO",
        "Sensibilità della pellicola");
    row("the f-number box is named after its label", false, "TxtF", QAccessible::EditableText, "F/",
        "Focale / diam. obiettivo");
    row("the factor box is named after its label, not its frame", false, "TxtX", QAccessible::EditableText,
        "Fattore di esposizione in X", "Inserisci il fattore di espos. del filtro");
    row("the multi-filter button is read with its caption, without the trailing dots", false, "Command2",
        QAccessible::Button, "Se hai più filtri", "Clicca se vuoi calcolare il fatt. di esp. con 2 o + filtri");
    row("the exit button is read without its access-key mark", false, "CmdEsci", QAccessible::Button, "Esci",
        "Chiudi l'applicazione");
    const QList<std::pair<const char *, const char *>> fasi = {{"OptEclParA", "Eclisse < del 90%"},
                                                               {"OptEclParB", "Eclisse > del 90 %"},
                                                               {"OptProt", "Protuberanze"},
                                                               {"OptCromosf", "Cromosfera"},
                                                               {"OptBaily", "Grani di Baily"},
                                                               {"OptRing", "Anello di diamante"},
                                                               {"OptCoronaInterna", "Interno della corona"},
                                                               {"OptCoronaEsterna", "Esterno della corona"}};
    for (const auto &[control, caption] : fasi) {
        QTest::addRow("the phase %s is read with its caption", control) << false << QString::fromUtf8(control) << QAccessible::RadioButton << QString::fromUtf8(caption) << QString();
    }

    for (int i = 0; i < kOrdinali.size(); ++i) {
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
    QFETCH(bool, filtri);
    QFETCH(QString, control);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);
    QFETCH(QString, description);
    QWidget *window = Window(filtri);
    QVERIFY(window != nullptr);
    auto *widget = FindControl<QWidget>(window, control);
    QAccessibleInterface *iface = Accessible(widget);
    QVERIFY(iface != nullptr);
    QCOMPARE(iface->role(), role);
    QCOMPARE(iface->text(QAccessible::Name), name);
    QCOMPARE(iface->text(QAccessible::Description), description);
    QVERIFY(iface->state().focusable);
}

void tst_Accessibility::everyControlThatTakesTheFocusHasAName()
{
    // Also catches a control added later and left unnamed.
    for (bool filtri : {false, true}) {
        QWidget *window = Window(filtri);
        QVERIFY(window != nullptr);
        for (QWidget *widget : window->findChildren<QWidget *>()) {
            // Option buttons that are not the selected one of their group
            // are left out of the tab chain but still take the focus.
            if (!(widget->focusPolicy() & Qt::ClickFocus)) {
                continue;
            }
            QAccessibleInterface *iface = Accessible(widget);
            QVERIFY2(iface != nullptr && !iface->text(QAccessible::Name).trimmed().isEmpty(),
                     qPrintable(window->objectName() + QLatin1Char('.') + widget->objectName()));
        }
    }
}

void tst_Accessibility::readings_data()
{
    QTest::addColumn<bool>("filtri");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("description");
    // clang-format off
    QTest::addRow("the exposure time is read as 1/388 di secondo") << false << "lblRisultato" << "1/388 di secondo" << "Questo è il tempo da impostare sulla fotocamera";
    QTest::addRow("the filter density is read as 5") << false << "LblND" << "5" << "Il fattore del filtro in Neutral Density";
    QTest::addRow("the combined factor is read as 1000") << true << "LblXFiltri" << "1000" << "Fattore di esposizione = 10^ND";
    QTest::addRow("the combined density is read as 3") << true << "LblNDFiltri" << "3" << "Fattore ND = LOG(X)";
    QTest::addRow("the main window's error label says what it means") << false << "LblErrore" << "Errore!!!" << "Uno dei valori inseriti non è valido";
    QTest::addRow("the multi-filter window's error label says what it means") << true << "LblErrore" << "Errore!!!" << "Uno dei valori inseriti non è valido";
    // clang-format on
}

void tst_Accessibility::readings()
{
    QFETCH(bool, filtri);
    QFETCH(QString, label);
    QFETCH(QString, text);
    QFETCH(QString, description);
    QWidget *window = Window(filtri);
    QVERIFY(window != nullptr);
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
    QTest::addColumn<bool>("filtri");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("heard");
    // clang-format off
    QTest::addRow("ISO 200 sends the new time 1/776 di secondo") << false << "TxtISO" << "200" << "lblRisultato" << "1/776 di secondo";
    QTest::addRow("a factor of 1000 sends the new density 3") << false << "TxtX" << "1000" << "LblND" << "3";
    QTest::addRow("a factor of 1000 sends the new time 1/38842 di secondo") << false << "TxtX" << "1000" << "lblRisultato" << "1/38842 di secondo";
    QTest::addRow("a first filter of 1000, computed, sends the combined factor 10000") << true << "TxtFi_0" << "1000" << "LblXFiltri" << "10000";
    // clang-format on
}

void tst_Accessibility::aChangedResultIsSent()
{
    QFETCH(bool, filtri);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, label);
    QFETCH(QString, heard);
    QWidget *window = Window(filtri);
    QVERIFY(window != nullptr);
    auto *edit = FindControl<QLineEdit>(window, box);
    QVERIFY(edit != nullptr);
    edit->setFocus();
    edit->selectAll();
    Events().clear();
    QTest::keyClicks(edit, typed);
    if (filtri) {
        QTest::mouseClick(FindControl<QPushButton>(window, QStringLiteral("CmdCalcolaFiltro")), Qt::LeftButton);
    }
    QCOMPARE(FindControl<QLabel>(window, label)->text(), heard);
    QVERIFY2(HeardName(label, heard), qPrintable(label + QStringLiteral(" sent no change to ") + heard));
}

void tst_Accessibility::theErrorStateIsSent()
{
    auto *iso = FindControl<QLineEdit>(main, QStringLiteral("TxtISO"));
    auto *errore = FindControl<QLabel>(main, QStringLiteral("LblErrore"));
    iso->setFocus();
    iso->selectAll();
    Events().clear();
    QTest::keyClick(iso, Qt::Key_Backspace);
    bool shown = false;
    for (const Heard &heard : Events()) {
        shown = shown || (heard.object == QLatin1String("LblErrore") && heard.type == QAccessible::ObjectShow);
    }
    QVERIFY2(shown, "the error label's appearance was not sent");
    QVERIFY(!Accessible(errore)->state().invisible);
    QVERIFY2(HeardName(QStringLiteral("lblRisultato"), QString()), "the emptied result was not sent");

    QTest::keyClicks(iso, QStringLiteral("100"));
    QVERIFY(HeardName(QStringLiteral("lblRisultato"), QStringLiteral("1/388 di secondo")));
    QVERIFY(Accessible(errore)->state().invisible);
}

QTEST_MAIN(tst_Accessibility)
#include "tst_accessibility.moc"
