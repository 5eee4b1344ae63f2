// SPDX-License-Identifier: MIT
#include "pngimage.h"

#include <QByteArray>
#include <QImageReader>

namespace ombrafot {

// Decodes the file through a local reader; only the image outlives the call.
QImage ReadPngImage(const QString &path)
{
    QImageReader reader(path, QByteArrayLiteral("png"));
    // Has to precede read(), which picks the decoder.
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

}  // namespace ombrafot
