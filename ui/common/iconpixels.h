#pragma once

// Icons compiled in as pixel data (made at build time from their drawing by
// tools/iconpixels.cpp) and turned into a QIcon without an image reader: the
// first image file a program opens makes Qt probe every image-format plugin,
// which costs more at start-up than the whole icon is worth.

#include <QIcon>

#include <span>

namespace ombrafot {

// One square rendering: size x size pixels, 0xAARRGGBB, not premultiplied.
struct IconPixels {
    int size;
    const unsigned int *argb;
};

QIcon IconFromPixels(std::span<const IconPixels> renderings);

}  // namespace ombrafot
