// SPDX-License-Identifier: MIT
// Accessibility that comes on after the windows are shown. A screen reader
// that is running when the program starts learns nothing of what happens
// before Qt's bridge to it is up, and the bridge comes up later, from the
// event loop: by then the window may be shown, active and focused. So when
// accessibility comes on, the active window and its focused control are
// told again, after the bridge has set itself up (it does so right after
// telling Qt's observers); while accessibility is off, nothing is told and
// nothing turns it on.
//
// A process of its own: the headless platform's accessibility is switched
// on and off here, for the whole program.

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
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

using namespace ombrafot::testing;

namespace {

// What the screen reader is told, one line an event: the kind, the object
// and, for a change of state, whether it is the window becoming active.
std::vector<QString> &Told()
{
    static std::vector<QString> told;
    return told;
}

void Record(QAccessibleEvent *event)
{
    const QString object = event->object() != nullptr ? event->object()->objectName() : QStringLiteral("(none)");
    switch (event->type()) {
    case QAccessible::Focus:
        Told().push_back(QStringLiteral("focus %1").arg(object));
        break;
    case QAccessible::StateChanged: {
        const auto *change = static_cast<QAccessibleStateChangeEvent *>(event);
        Told().push_back(QStringLiteral("%1 %2").arg(
            change->changedStates().active ? QStringLiteral("active") : QStringLiteral("state"), object));
        break;
    }
    default:
        Told().push_back(QStringLiteral("event %1 %2").arg(event->type()).arg(object));
        break;
    }
}

QString Show(const std::vector<QString> &told)
{
    QStringList lines(told.begin(), told.end());
    return lines.isEmpty() ? QStringLiteral("nothing") : lines.join(QStringLiteral(", "));
}

QPlatformAccessibility *Platform() { return QGuiApplicationPrivate::platformIntegration()->accessibility(); }

}  // namespace

class tst_LateStart : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    // First: accessibility has never been on in this process.
    void nothingIsToldWhileAccessibilityStaysOff();
    void theFocusIsToldAgainWhenAccessibilityComesOn_data();
    void theFocusIsToldAgainWhenAccessibilityComesOn();
    void nothingIsToldWithoutAnActiveWindow();

private:
    // The main window shown, active and focused where the program puts the
    // focus, all with accessibility off.
    bool ShowMainWindow();

    ombrafot::FrmEclisse *main_ = nullptr;
};

void tst_LateStart::initTestCase()
{
    // As the program starts.
    ombrafot::InstallAccessibility();
    ombrafot::InstallFonts();
    QApplication::setFont(ombrafot::DefaultFont());
    QVERIFY(Platform() != nullptr);
    QVERIFY(!QAccessible::isActive());
    QAccessible::installUpdateHandler(Record);
}

void tst_LateStart::cleanup()
{
    Platform()->setActive(false);
    delete main_;
    main_ = nullptr;
    QCoreApplication::processEvents();
    Told().clear();
}

bool tst_LateStart::ShowMainWindow()
{
    main_ = new ombrafot::FrmEclisse;
    main_->show();
    if (!QTest::qWaitForWindowActive(main_)) {
        return false;
    }
    return QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; });
}

void tst_LateStart::nothingIsToldWhileAccessibilityStaysOff()
{
    QVERIFY(ShowMainWindow());
    // The user types, a result changes and would be announced once the
    // input pauses; the multi-filter window opens with its own focus.
    auto *iso = FindControl<QLineEdit>(main_, QStringLiteral("TxtISO"));
    auto *result = FindControl<QLabel>(main_, QStringLiteral("lblRisultato"));
    auto *announcer = main_->findChild<ombrafot::Announcer *>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(announcer != nullptr);
    iso->selectAll();
    QTest::keyClicks(iso, QStringLiteral("400"));
    QTRY_COMPARE(result->text(), QStringLiteral("1/1553 di secondo"));
    // Past the pause, when it would have been announced.
    QVERIFY(announcer->Waiting());
    QTRY_VERIFY(!announcer->Waiting());
    QCOMPARE(announcer->Text(), QString());
    QWidget *filters = OpenFiltersWindow(main_);
    QVERIFY(filters != nullptr);
    QVERIFY(QTest::qWaitForWindowActive(filters));
    // The desktop says, again, that no screen reader runs.
    Platform()->setActive(false);
    QCoreApplication::processEvents();
    QVERIFY2(Told().empty(), qPrintable(Show(Told())));
    QVERIFY(!QAccessible::isActive());
}

void tst_LateStart::theFocusIsToldAgainWhenAccessibilityComesOn_data()
{
    QTest::addColumn<bool>("filters");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QStringList>("told");
    // clang-format off
    QTest::addRow("the main window as it opens, on ISO")
        << false << "" << QStringList{"active FrmEclisse", "focus TxtISO"};
    QTest::addRow("the main window, on F/")
        << false << "TxtF" << QStringList{"active FrmEclisse", "focus TxtF"};
    QTest::addRow("the multi-filter window in front, on the first filter")
        << true << "" << QStringList{"active FrmFiltri", "focus TxtFi_0"};
    // clang-format on
}

void tst_LateStart::theFocusIsToldAgainWhenAccessibilityComesOn()
{
    QFETCH(bool, filters);
    QFETCH(QString, focus);
    QFETCH(QStringList, told);
    QVERIFY(ShowMainWindow());
    QWidget *window = main_;
    if (filters) {
        window = OpenFiltersWindow(main_);
        QVERIFY(window != nullptr);
        QVERIFY(QTest::qWaitForWindowActive(window));
    }
    if (!focus.isEmpty()) {
        FindControl<QWidget>(window, focus)->setFocus();
    }
    const QString focused = told.last().section(u' ', 1);
    QTRY_COMPARE(QApplication::focusWidget() != nullptr ? QApplication::focusWidget()->objectName() : QString(),
                 focused);
    QCoreApplication::processEvents();
    QVERIFY2(Told().empty(), qPrintable(Show(Told())));

    Platform()->setActive(true);
    QVERIFY(QAccessible::isActive());
    // Not yet: the bridge is still setting itself up, and would drop it.
    QVERIFY2(Told().empty(), qPrintable(QStringLiteral("told while the bridge sets up: %1").arg(Show(Told()))));
    QTRY_VERIFY2(Told().size() >= static_cast<std::size_t>(told.size()), qPrintable(Show(Told())));
    // And once: nothing more follows.
    QCoreApplication::processEvents();
    QCOMPARE(QStringList(Told().begin(), Told().end()), told);
}

void tst_LateStart::nothingIsToldWithoutAnActiveWindow()
{
    // Accessibility comes on before any window shows: the window manager's
    // activation, later, is told as it happens.
    Platform()->setActive(true);
    QCoreApplication::processEvents();
    QVERIFY2(Told().empty(), qPrintable(Show(Told())));
}

QTEST_MAIN(tst_LateStart)
#include "tst_latestart.moc"
