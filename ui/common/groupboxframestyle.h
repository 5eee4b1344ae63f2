#pragma once

// The Fusion style with the frames of group boxes drawn without an image
// reader and without the raster engine's painting threads. Fusion draws a
// group box's frame by stretching a picture (qDrawBorderPixmap on
// fusion_groupbox.png): its first use opens the picture through an image
// reader, which probes every image-format plugin, and stretches it in
// blends tall enough for the raster engine to share them out to a pool of
// threads, which it starts. Both cost more at start-up than the two frames
// of the main window are worth. This style holds the same picture as pixel
// data and draws it with the same call, in bands short enough to stay on
// the painting thread: the pixels are Fusion's own.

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
    mutable QPixmap picture;
};

// Gives the group boxes the style above where the application runs Fusion
// (with any other style they keep the application's). The style is made a
// child of owner, which must outlive the boxes.
void DrawGroupBoxFramesDirectly(QObject *owner, std::initializer_list<QWidget *> groupBoxes);

}  // namespace ombrafot
