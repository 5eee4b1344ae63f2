// SPDX-License-Identifier: MIT
// The order in which a screen reader meets the controls inside the windows'
// frames. A screen reader walks a frame's accessible children in their order
// (Orca's reading of a frame, object navigation, what follows what), and the
// user expects the order the eye reads: left to right, top to bottom, each
// label before the box it names. The order of the children is the widgets'
// order, which the form's source and any raising or lowering decide, so it
// can change while every pixel on screen stays the same; only a test of the
// accessible tree sees it.

#include <QAccessible>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include "accessibility.h"
#include "appfonts.h"
#include "controls.h"
#include "frmeclisse.h"

using namespace ombrafot::testing;

namespace {

struct Child {
    QString object;  // the control's object name, to name it in a failure
    QString name;    // what the screen reader says it is
    QRect rect;      // where it is on screen
};

QString Describe(const QList<Child> &children)
{
    QStringList parts;
    for (const Child &child : children) {
        parts << QStringLiteral("%1 \"%2\" at %3,%4")
                     .arg(child.object, child.name)
                     .arg(child.rect.x())
                     .arg(child.rect.y());
    }
    return parts.join(QStringLiteral(", "));
}

// The frame's children as a screen reader is given them, each with the
// place on screen the same interface reports.
QList<Child> AccessibleChildren(QWidget *frame)
{
    QList<Child> children;
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(frame);
    if (iface == nullptr) {
        return children;
    }
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface *child = iface->child(i);
        if (child == nullptr) {
            continue;
        }
        QString name = child->text(QAccessible::Name);
        if (name.isEmpty()) {
            name = child->text(QAccessible::Value);
        }
        children.append({child->object() != nullptr ? child->object()->objectName() : QString(), name, child->rect()});
    }
    return children;
}

// Two controls are on one line when the middle of each lies within the
// other's height: a label beside a taller box, a box beside the upper of two
// buttons stacked next to it.
bool OnOneLine(const QRect &a, const QRect &b)
{
    const int aMiddle = a.top() + a.height() / 2;
    const int bMiddle = b.top() + b.height() / 2;
    return aMiddle >= b.top() && aMiddle <= b.bottom() && bMiddle >= a.top() && bMiddle <= a.bottom();
}

// Whether the eye reads a before b: on one line, the one further left;
// else the higher one.
bool ReadsBefore(const QRect &a, const QRect &b)
{
    if (OnOneLine(a, b)) {
        return a.left() < b.left();
    }
    return a.top() + a.height() / 2 < b.top() + b.height() / 2;
}

}  // namespace

class tst_AccessibilityOrder : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void framesAreReadInTheOrderOnScreen_data();
    void framesAreReadInTheOrderOnScreen();
    void eachLabelComesRightBeforeItsBox_data();
    void eachLabelComesRightBeforeItsBox();

private:
    QWidget *Window(bool filters) const { return filters ? filters_ : main_; }

    ombrafot::FrmEclisse *main_ = nullptr;
    QWidget *filters_ = nullptr;
};

void tst_AccessibilityOrder::initTestCase()
{
    // As the program starts.
    ombrafot::InstallAccessibility();
    ombrafot::InstallFonts();
    QApplication::setFont(ombrafot::DefaultFont());
    main_ = new ombrafot::FrmEclisse;
    main_->show();
    QVERIFY(QTest::qWaitForWindowExposed(main_));
    // The main window opens in a partial phase, with its filter frame.
    QVERIFY(FindControl<QGroupBox>(main_, QStringLiteral("FrameFiltro"))->isVisible());
    filters_ = OpenFiltersWindow(main_);
    QVERIFY(filters_ != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(filters_));
    // Every filter's frame in view.
    auto *count = FindControl<QScrollBar>(filters_, QStringLiteral("ScrNumFiltri"));
    count->setValue(count->maximum());
    QVERIFY(FindControl<QGroupBox>(filters_, QStringLiteral("Frame1_7"))->isVisible());
}

void tst_AccessibilityOrder::cleanupTestCase()
{
    delete main_;
    main_ = nullptr;
}

void tst_AccessibilityOrder::framesAreReadInTheOrderOnScreen_data()
{
    QTest::addColumn<bool>("filters");
    QTest::addColumn<QString>("frame");
    QTest::addColumn<int>("children");
    // clang-format off
    // The caption, the factor's label and box, the density's label and
    // value.
    QTest::addRow("the main window's filter frame") << false << "FrameFiltro" << 5;
    // The filter's box, then its kind, X above ND.
    for (int i = 0; i < 8; ++i) {
        const QString frame = QStringLiteral("Frame1_%1").arg(i);
        QTest::addRow("the multi-filter window's %s", qPrintable(frame)) << true << frame << 3;
    }
    // clang-format on
}

void tst_AccessibilityOrder::framesAreReadInTheOrderOnScreen()
{
    QFETCH(bool, filters);
    QFETCH(QString, frame);
    QFETCH(int, children);
    const QList<Child> read = AccessibleChildren(FindControl<QGroupBox>(Window(filters), frame));
    QCOMPARE(read.size(), children);
    for (const Child &child : read) {
        QVERIFY2(!child.rect.isEmpty(), qPrintable(QStringLiteral("%1 has no place on screen").arg(child.object)));
        QVERIFY2(!child.name.isEmpty(), qPrintable(QStringLiteral("%1 has nothing to be read").arg(child.object)));
    }
    QList<Child> onScreen = read;
    std::stable_sort(onScreen.begin(), onScreen.end(),
                     [](const Child &a, const Child &b) { return ReadsBefore(a.rect, b.rect); });
    // Compared pair by pair: each control read later than another must not
    // be one the eye reads first.
    for (int i = 0; i < read.size(); ++i) {
        for (int j = i + 1; j < read.size(); ++j) {
            QVERIFY2(!ReadsBefore(read.at(j).rect, read.at(i).rect),
                     qPrintable(QStringLiteral("%1 is read before %2, which comes first on screen.\n"
                                               "   read:      %3\n   on screen: %4")
                                    .arg(read.at(i).object, read.at(j).object, Describe(read), Describe(onScreen))));
        }
    }
}

void tst_AccessibilityOrder::eachLabelComesRightBeforeItsBox_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("box");
    // clang-format off
    QTest::addRow("the factor's label, then its box") << "LblX" << "TxtX";
    QTest::addRow("the density's label, then its value") << "LblNDlabel" << "LblND";
    // clang-format on
}

void tst_AccessibilityOrder::eachLabelComesRightBeforeItsBox()
{
    QFETCH(QString, label);
    QFETCH(QString, box);
    auto *frame = FindControl<QGroupBox>(main_, QStringLiteral("FrameFiltro"));
    const QList<Child> read = AccessibleChildren(frame);
    qsizetype labelAt = -1;
    qsizetype boxAt = -1;
    for (qsizetype i = 0; i < read.size(); ++i) {
        if (read.at(i).object == label) {
            labelAt = i;
        } else if (read.at(i).object == box) {
            boxAt = i;
        }
    }
    QVERIFY2(labelAt >= 0 && boxAt >= 0, qPrintable(Describe(read)));
    QVERIFY2(
        boxAt == labelAt + 1,
        qPrintable(
            QStringLiteral("%1 at %2, %3 at %4: %5").arg(label).arg(labelAt).arg(box).arg(boxAt).arg(Describe(read))));
}

QTEST_MAIN(tst_AccessibilityOrder)
#include "tst_accessibilityorder.moc"
