// SPDX-License-Identifier: MIT
#include "groupboxframestyle.h"

#include <QApplication>
#include <QGroupBox>
#include <QLibraryInfo>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>
#include <QVersionNumber>
#include <QWidget>
#include <qdrawutil.h>

#include "pngimage.h"

namespace ombrafot {

namespace {

// Fusion's picture of a group box's frame, among Qt's own resources, and
// the margins it is stretched with.
const QString kFusionPicture = QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png");
constexpr int kPictureMargin = 6;

// As Fusion's: the frame starts this far below the title's line.
constexpr int kGroupBoxTopMargin = 3;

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

bool GroupBoxFrameStyleFitsThisQt()
{
    const QVersionNumber running = QLibraryInfo::version();
    return running.majorVersion() == 6 && running.minorVersion() == 4;
}

GroupBoxFrameStyle::GroupBoxFrameStyle(QObject *parent) : QProxyStyle(QStyleFactory::create(QStringLiteral("fusion")))
{
    setParent(parent);
}

void GroupBoxFrameStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                       const QWidget *widget) const
{
    if (element == PE_FrameGroupBox && picture_.isNull()) {
        picture_ = QPixmap::fromImage(ReadPngImage(kFusionPicture));
    }
    if (element != PE_FrameGroupBox || picture_.isNull()) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // Placed as Fusion places it: below the title, or just below the top of
    // a box without one.
    int topMargin = kGroupBoxTopMargin;
    const auto *groupBox = qobject_cast<const QGroupBox *>(widget);
    if (groupBox == nullptr || groupBox->isCheckable() || !groupBox->title().isEmpty()) {
        topMargin += qMax(pixelMetric(PM_ExclusiveIndicatorHeight, option, widget), option->fontMetrics.height());
    }
    const QRect frame = option->rect.adjusted(0, topMargin, 0, 0);
    const QMargins margins(kPictureMargin, kPictureMargin, kPictureMargin, kPictureMargin);
    for (int top = frame.top(); top <= frame.bottom(); top += kBandHeight) {
        painter->save();
        painter->setClipRect(QRect(frame.left(), top, frame.width(), kBandHeight), Qt::IntersectClip);
        qDrawBorderPixmap(painter, frame, margins, picture_);
        painter->restore();
    }
}

void DrawGroupBoxFramesDirectly(QObject *owner, std::initializer_list<QWidget *> groupBoxes)
{
    if (!GroupBoxFrameStyleFitsThisQt() || !IsFusion(QApplication::style())) {
        return;
    }
    auto *style = new GroupBoxFrameStyle(owner);
    for (QWidget *groupBox : groupBoxes) {
        groupBox->setStyle(style);
    }
}

}  // namespace ombrafot
