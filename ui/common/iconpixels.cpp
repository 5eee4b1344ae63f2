#include "iconpixels.h"

#include <QImage>
#include <QPixmap>

namespace ombrafot {

QIcon IconFromPixels(std::span<const IconPixels> renderings)
{
    QIcon icon;
    for (const IconPixels &rendering : renderings) {
        // The image only reads the pixels; the pixmap takes its own copy.
        const QImage image(reinterpret_cast<const uchar *>(rendering.argb), rendering.size, rendering.size,
                           rendering.size * 4, QImage::Format_ARGB32);
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

}  // namespace ombrafot
