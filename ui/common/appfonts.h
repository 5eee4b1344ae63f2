// SPDX-License-Identifier: MIT
#pragma once

// The windows were laid out for MS Sans Serif 8.25 pt and Book Antiqua. The
// faithful MS Sans Serif pixels are used where every screen is at the
// layout's own 96 dpi and scale 1: on Linux the bitmap face of Debian's
// fonts-wine, on Windows (whose font engines refuse that bitmap-only file)
// outline faces made from its strikes and compiled into the program. The
// families are otherwise mapped to scalable stand-ins, chosen so that every
// caption fits its rectangle.

#include <QFont>

namespace ombrafot {

// Loads and maps the fonts; call once, after the application object exists
// and before any window is built.
void InstallFonts();

// MS Sans Serif regular, the windows' default font, at 8.25 pt or the 9.75 pt
// of a few larger captions.
QFont DefaultFont(qreal points = 8.25);

// MS Sans Serif 8.25 pt bold, drawn in a face that really is bold.
QFont BoldFont();

// The font of "Errore!!!": Book Antiqua 24 pt bold italic underlined.
QFont ErrorFont();

}  // namespace ombrafot
