// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QString>

namespace ombrafot {

// The PNG picture at path (a file or a resource), or a null image. Read as
// the PNG it is: with the format given and its guessing turned off, Qt's
// image reader asks no image-format plugin and uses its built-in PNG reader.
// Left to guess, its first read loads every image-format plugin installed
// (gif, ico, jpeg... with their libraries), which costs the first paint more
// than the window's few small pictures.
QImage ReadPngImage(const QString &path);

}  // namespace ombrafot
