// SPDX-License-Identifier: MIT
#pragma once

// The main window's group boxes as Fusion draws them, without what Fusion's
// way of drawing costs the first paint. Fusion stretches a picture of its
// own over a group box's frame (qDrawBorderPixmap on its resource
// fusion_groupbox.png, margins of 6). It opens that picture by file name,
// with an image reader left to guess the format, which first loads every
// image-format plugin installed (gif, ico, jpeg... and their libraries); and
// it stretches the picture in blends tall enough for the raster engine to
// hand them to its pool of painting threads, which it starts for them. Here
// the same picture, taken from Qt at run time, is read as the PNG it is
// (ReadPngImage) and drawn with Fusion's own call, placed as Fusion places
// it, in bands too short to be handed to the pool: the pixels are Fusion's.
// Measured on X11 to the first paint (100 alternating starts): reading the
// window's pictures without a guess, this picture and the icon together,
// saves 2 to 3 ms (either alone only moves the plugins' loading to the
// other); the bands save another 1 ms.
//
// What this relies on was read in Qt 6.4's Fusion (the picture's resource,
// its margins, the frame's place below the title, the pool's threshold); on
// another Qt the group boxes keep Fusion's own drawing.

#include <QPixmap>
#include <QProxyStyle>

#include <initializer_list>

namespace ombrafot {

class GroupBoxFrameStyle : public QProxyStyle {
    Q_OBJECT

public:
    explicit GroupBoxFrameStyle(QObject *parent = nullptr);

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;

private:
    mutable QPixmap picture_;
};

// Whether this Qt is the one the style above was made for.
bool GroupBoxFrameStyleFitsThisQt();

// Gives the group boxes the style above where the application runs Fusion on
// the Qt it was made for; otherwise they keep the application's style. The
// style is made a child of owner, which must outlive the boxes.
void DrawGroupBoxFramesDirectly(QObject *owner, std::initializer_list<QWidget *> groupBoxes);

}  // namespace ombrafot
