// SPDX-License-Identifier: MIT
// Both windows on a scaled screen (QT_SCALE_FACTOR, run by CTest at 1.25 and
// 2): geometry and text must grow together, so that the windows keep the
// proportions they were laid out with and no caption is cut. The windows
// are rendered at the scale under test into the test's folder
// (hidpi-<scale>-main.png, hidpi-<scale>-filters.png).

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QTest>

#include "appfonts.h"
#include "controls.h"
#include "frmeclisse.h"
#include "testlocale.h"

using namespace ombrafot::testing;

namespace {

enum class Scene {
    MainAtStart,
    MainWithoutFilter,
    MainInError,
    FiltersWithEight,
    FiltersInError,
};

// The captions of a window's visible controls that do not fit their
// rectangles, in the fonts they resolve to at this scale, each as
// "name "text" needs WxH in WxH".
QStringList CaptionsCut(const QWidget *window)
{
    QStringList cut;
    const auto check = [&cut](const QWidget *control, const QFontMetrics &metrics, const QRect &room, int flags,
                              const QString &text) {
        const QRect needed = metrics.boundingRect(room, flags, text);
        if (needed.width() > room.width() || needed.height() > room.height()) {
            cut << QStringLiteral("%1 \"%2\" needs %3x%4 in %5x%6")
                       .arg(control->objectName(), text)
                       .arg(needed.width())
                       .arg(needed.height())
                       .arg(room.width())
                       .arg(room.height());
        }
    };
    for (const QWidget *control : window->findChildren<QWidget *>()) {
        if (!control->isVisibleTo(window)) {
            continue;
        }
        if (const auto *label = qobject_cast<const QLabel *>(control)) {
            check(label, label->fontMetrics(), label->contentsRect(), int(label->alignment()) | Qt::TextWordWrap,
                  label->text());
        } else if (const auto *option = qobject_cast<const QRadioButton *>(control)) {
            QStyleOptionButton style;
            style.initFrom(option);
            style.text = option->text();
            const QRect room = option->style()->subElementRect(QStyle::SE_RadioButtonContents, &style, option);
            check(option, option->fontMetrics(), room, Qt::AlignLeft | Qt::TextShowMnemonic, option->text());
        } else if (const auto *button = qobject_cast<const QPushButton *>(control)) {
            QStyleOptionButton style;
            style.initFrom(button);
            const QRect room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &style, button);
            // Long captions of the multi-filter window wrap inside their
            // buttons; every other button holds one line.
            const int wrap = button->inherits("ombrafot::WrappingButton") ? int(Qt::TextWordWrap) : 0;
            check(button, button->fontMetrics(), room, Qt::AlignCenter | Qt::TextShowMnemonic | wrap, button->text());
        } else if (const auto *frame = qobject_cast<const QGroupBox *>(control)) {
            QStyleOptionGroupBox style;
            style.initFrom(frame);
            style.text = frame->title();
            style.subControls = QStyle::SC_GroupBoxLabel;
            style.lineWidth = 1;
            const QRect title =
                frame->style()->subControlRect(QStyle::CC_GroupBox, &style, QStyle::SC_GroupBoxLabel, frame);
            // The style sizes the title's rectangle to the text; it is cut
            // only where that rectangle runs out of the frame.
            if (!frame->rect().contains(title)) {
                cut << QStringLiteral("%1 \"%2\" runs out of the frame").arg(frame->objectName(), frame->title());
            }
        }
    }
    return cut;
}

// Height, in the window's own (unscaled) pixels, of the ink a label draws.
qreal InkHeight(QLabel *label)
{
    const QPixmap pixmap = label->grab();
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_Grayscale8);
    int top = image.height();
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const uchar *row = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            if (row[x] < 128) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    return bottom < top ? 0 : (bottom - top + 1) / pixmap.devicePixelRatio();
}

}  // namespace

class tst_HiDpi : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void theScreenIsScaled();
    void windowsKeepTheirProportions_data();
    void windowsKeepTheirProportions();
    void textGrowsWithTheLayout();
    void noCaptionIsCut_data();
    void noCaptionIsCut();

private:
    QWidget *OpenFilters();
    QWidget *Prepare(Scene scene);

    qreal scale_ = 1;
    ombrafot::FrmEclisse *main_ = nullptr;
};

void tst_HiDpi::initTestCase()
{
    // As the program starts.
    ombrafot::InstallFonts();
    QApplication::setFont(ombrafot::DefaultFont());
    scale_ = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble();
    const QString mismatch = LocaleMismatch();
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

void tst_HiDpi::init()
{
    main_ = new ombrafot::FrmEclisse;
    main_->show();
    QVERIFY(QTest::qWaitForWindowExposed(main_));
}

void tst_HiDpi::cleanup()
{
    delete main_;
    main_ = nullptr;
}

QWidget *tst_HiDpi::OpenFilters() { return OpenFiltersWindow(main_); }

QWidget *tst_HiDpi::Prepare(Scene scene)
{
    switch (scene) {
    case Scene::MainAtStart:
        return main_;
    case Scene::MainWithoutFilter:
        QTest::mouseClick(FindControl<QRadioButton>(main_, QStringLiteral("OptCoronaEsterna")), Qt::LeftButton);
        return main_;
    case Scene::MainInError:
        FindControl<QLineEdit>(main_, QStringLiteral("TxtISO"))->clear();
        return main_;
    case Scene::FiltersWithEight:
    case Scene::FiltersInError: {
        QWidget *filters = OpenFilters();
        if (filters == nullptr) {
            return nullptr;
        }
        auto *number = FindControl<QScrollBar>(filters, QStringLiteral("ScrNumFiltri"));
        number->setFocus();
        QTest::keyClick(number, Qt::Key_End);
        if (scene == Scene::FiltersInError) {
            FindControl<QLineEdit>(filters, QStringLiteral("TxtFi_7"))->clear();
            QTest::mouseClick(FindControl<QPushButton>(filters, QStringLiteral("CmdCalcolaFiltro")), Qt::LeftButton);
        }
        return filters;
    }
    }
    return nullptr;
}

void tst_HiDpi::theScreenIsScaled()
{
    // Without this the other checks would pass on an unscaled screen.
    QCOMPARE(main_->devicePixelRatioF(), scale_);
}

void tst_HiDpi::windowsKeepTheirProportions_data()
{
    QTest::addColumn<bool>("filters");
    QTest::addColumn<QSize>("clientArea");
    QTest::addColumn<QString>("picture");
    // clang-format off
    QTest::addRow("the main window keeps its 539 x 459 layout") << false << QSize(539, 459) << "main";
    QTest::addRow("the multi-filter window keeps its 627 x 440 layout") << true << QSize(627, 440) << "filters";
    // clang-format on
}

void tst_HiDpi::windowsKeepTheirProportions()
{
    QFETCH(bool, filters);
    QFETCH(QSize, clientArea);
    QFETCH(QString, picture);
    QWidget *window = filters ? OpenFilters() : main_;
    QVERIFY(window != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->size(), clientArea);
    const QPixmap rendered = window->grab();
    QCOMPARE(rendered.size(), (QSizeF(clientArea) * scale_).toSize());
    QVERIFY(rendered.save(QStringLiteral("hidpi-%1-%2.png").arg(scale_).arg(picture)));
}

void tst_HiDpi::textGrowsWithTheLayout()
{
    // The capitals of an 8.25 pt caption are 8 px tall at 96 dpi. A face
    // that does not grow with the scale (a bitmap strike) draws them at the
    // same number of device pixels, fewer unscaled ones.
    auto *iso = FindControl<QLabel>(main_, QStringLiteral("Label1"));
    QCOMPARE(iso->text(), QStringLiteral("ISO"));
    const qreal ink = InkHeight(iso);
    QVERIFY2(ink >= 7.5 && ink <= 10, qPrintable(QString::number(ink)));
}

void tst_HiDpi::noCaptionIsCut_data()
{
    QTest::addColumn<Scene>("scene");
    // clang-format off
    QTest::addRow("main window as it opens") << Scene::MainAtStart;
    QTest::addRow("main window with a phase of totality shows Fotografare senza filtro") << Scene::MainWithoutFilter;
    QTest::addRow("main window in its error state") << Scene::MainInError;
    QTest::addRow("multi-filter window with eight filters") << Scene::FiltersWithEight;
    QTest::addRow("multi-filter window in its error state") << Scene::FiltersInError;
    // clang-format on
}

void tst_HiDpi::noCaptionIsCut()
{
    QFETCH(Scene, scene);
    QWidget *window = Prepare(scene);
    QVERIFY(window != nullptr);
    const QStringList cut = CaptionsCut(window);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
}

QTEST_MAIN(tst_HiDpi)
#include "tst_hidpi.moc"
