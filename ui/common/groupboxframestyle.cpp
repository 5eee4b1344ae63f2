#include "groupboxframestyle.h"

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>
#include <qdrawutil.h>

namespace ombrafot {

namespace {

// Fusion's fusion_groupbox.png (Qt 6.4), which it stretches with
// qDrawBorderPixmap and margins of 6: the four 6 x 6 corners, the 6-pixel
// profile of each edge across its length (the edges and the centre are
// uniform along it), and the centre. ARGB, not premultiplied.
constexpr int kMargin = 6;

constexpr unsigned int kTopLeft[kMargin * kMargin] = {
    0x00ffffffu, 0x00ffffffu, 0x00ffffffu, 0x00ffffffu, 0x00ffffffu, 0x00ffffffu, 0x00ffffffu, 0x0d272727u, 0x345d5d5du,
    0x346c6c6cu, 0x32757575u, 0x32757575u, 0x00ffffffu, 0x39626262u, 0x1f5a5a5au, 0x0a000000u, 0x08000000u, 0x07000000u,
    0x00ffffffu, 0x346c6c6cu, 0x09000000u, 0x03000000u, 0x03000000u, 0x03000000u, 0x00ffffffu, 0x32757575u, 0x08000000u,
    0x03000000u, 0x03000000u, 0x03000000u, 0x00ffffffu, 0x32757575u, 0x07000000u, 0x03000000u, 0x03000000u, 0x03000000u,
};
constexpr unsigned int kTopRight[kMargin * kMargin] = {
    0x00ffffffu, 0x00ffffffu, 0x00ffffffu, 0x00ffffffu, 0x00ffffffu, 0x00ffffffu, 0x32757575u, 0x32757575u, 0x32757575u,
    0x346c6c6cu, 0x37666666u, 0x0c151515u, 0x07000000u, 0x07000000u, 0x08000000u, 0x0a000000u, 0x1e5e5e5eu, 0x355b5b5bu,
    0x03000000u, 0x03000000u, 0x03000000u, 0x03000000u, 0x09000000u, 0x346c6c6cu, 0x03000000u, 0x03000000u, 0x03000000u,
    0x03000000u, 0x08000000u, 0x32757575u, 0x03000000u, 0x03000000u, 0x03000000u, 0x03000000u, 0x07000000u, 0x32757575u,
};
constexpr unsigned int kBottomLeft[kMargin * kMargin] = {
    0x00ffffffu, 0x32757575u, 0x07000000u, 0x03000000u, 0x03000000u, 0x03000000u, 0x00ffffffu, 0x32757575u, 0x07000000u,
    0x03000000u, 0x03000000u, 0x03000000u, 0x00ffffffu, 0x32757575u, 0x08000000u, 0x03000000u, 0x03000000u, 0x03000000u,
    0x00ffffffu, 0x346c6c6cu, 0x09000000u, 0x03000000u, 0x03000000u, 0x03000000u, 0x00ffffffu, 0x355b5b5bu, 0x1e5e5e5eu,
    0x0a000000u, 0x08000000u, 0x07000000u, 0x00ffffffu, 0x0c151515u, 0x37666666u, 0x346c6c6cu, 0x32757575u, 0x32757575u,
};
constexpr unsigned int kBottomRight[kMargin * kMargin] = {
    0x03000000u, 0x03000000u, 0x03000000u, 0x03000000u, 0x07000000u, 0x32757575u, 0x03000000u, 0x03000000u, 0x03000000u,
    0x03000000u, 0x07000000u, 0x32757575u, 0x03000000u, 0x03000000u, 0x03000000u, 0x03000000u, 0x08000000u, 0x32757575u,
    0x03000000u, 0x03000000u, 0x03000000u, 0x03000000u, 0x09000000u, 0x346c6c6cu, 0x07000000u, 0x07000000u, 0x08000000u,
    0x0a000000u, 0x1f5a5a5au, 0x39626262u, 0x32757575u, 0x32757575u, 0x32757575u, 0x346c6c6cu, 0x345d5d5du, 0x0d272727u,
};
// Top to bottom for the top and bottom edges, left to right for the sides.
constexpr unsigned int kTop[kMargin] = {0x00ffffffu, 0x32757575u, 0x07000000u, 0x03000000u, 0x03000000u, 0x03000000u};
constexpr unsigned int kBottom[kMargin] = {0x03000000u, 0x03000000u, 0x03000000u,
                                           0x03000000u, 0x07000000u, 0x32757575u};
constexpr unsigned int kLeft[kMargin] = {0x00ffffffu, 0x32757575u, 0x07000000u, 0x03000000u, 0x03000000u, 0x03000000u};
constexpr unsigned int kRight[kMargin] = {0x03000000u, 0x03000000u, 0x03000000u, 0x03000000u, 0x07000000u, 0x32757575u};
constexpr unsigned int kCentre = 0x03000000u;

// As Fusion's: the frame starts below the title's line.
constexpr int kGroupBoxTopMargin = 3;

// Fusion's picture, 98 x 38, rebuilt from its pieces.
constexpr int kPictureWidth = 98;
constexpr int kPictureHeight = 38;

QImage Picture()
{
    QImage image(kPictureWidth, kPictureHeight, QImage::Format_ARGB32);
    const int w = kPictureWidth;
    const int h = kPictureHeight;
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        const bool top = y < kMargin;
        const bool bottom = y >= h - kMargin;
        const int row = top ? y : y - (h - kMargin);
        for (int x = 0; x < w; ++x) {
            const bool left = x < kMargin;
            const bool right = x >= w - kMargin;
            const int column = left ? x : x - (w - kMargin);
            QRgb pixel = kCentre;
            if (top) {
                pixel = left ? kTopLeft[row * kMargin + column] : right ? kTopRight[row * kMargin + column] : kTop[row];
            } else if (bottom) {
                pixel = left    ? kBottomLeft[row * kMargin + column]
                        : right ? kBottomRight[row * kMargin + column]
                                : kBottom[row];
            } else if (left) {
                pixel = kLeft[column];
            } else if (right) {
                pixel = kRight[column];
            }
            line[x] = pixel;
        }
    }
    return image;
}

// The raster engine hands a blend of 96 rows or more to its pool of painting
// threads, starting the pool on first use; the frame is drawn in bands
// below that (in device pixels up to a scale of 2). Clipping leaves every
// pixel as it would be.
constexpr int kBandHeight = 32;

bool IsFusion(const QStyle *style)
{
    return style != nullptr && style->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0;
}

}  // namespace

GroupBoxFrameStyle::GroupBoxFrameStyle(QObject *parent) : QProxyStyle(QStyleFactory::create(QStringLiteral("fusion")))
{
    setParent(parent);
}

void GroupBoxFrameStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                       const QWidget *widget) const
{
    if (element != PE_FrameGroupBox) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // Fusion's own frame, placed as Fusion places it.
    int topMargin = kGroupBoxTopMargin;
    const auto *groupBox = qobject_cast<const QGroupBox *>(widget);
    if (groupBox == nullptr || groupBox->isCheckable() || !groupBox->title().isEmpty()) {
        topMargin += qMax(pixelMetric(PM_ExclusiveIndicatorHeight, option, widget), option->fontMetrics.height());
    }
    const QRect frame = option->rect.adjusted(0, topMargin, 0, 0);
    if (picture.isNull()) {
        picture = QPixmap::fromImage(Picture());
    }
    for (int top = frame.top(); top <= frame.bottom(); top += kBandHeight) {
        painter->save();
        painter->setClipRect(QRect(frame.left(), top, frame.width(), kBandHeight), Qt::IntersectClip);
        qDrawBorderPixmap(painter, frame, QMargins(kMargin, kMargin, kMargin, kMargin), picture);
        painter->restore();
    }
}

void DrawGroupBoxFramesDirectly(QObject *owner, std::initializer_list<QWidget *> groupBoxes)
{
    if (!IsFusion(QApplication::style())) {
        return;
    }
    auto *style = new GroupBoxFrameStyle(owner);
    for (QWidget *groupBox : groupBoxes) {
        groupBox->setStyle(style);
    }
}

}  // namespace ombrafot
