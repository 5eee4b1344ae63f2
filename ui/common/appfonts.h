#pragma once

// The windows were laid out for MS Sans Serif 8.25 pt and Book Antiqua. The
// faithful MS Sans Serif bitmap face is loaded where the system has it and
// every screen is at the layout's own 96 dpi and scale 1; the families are
// otherwise mapped to scalable stand-ins from Debian's font packages, chosen
// so that every caption fits its rectangle.

#include <QFont>

namespace ombrafot {

// Loads and maps the fonts; call once, after the application object exists
// and before any window is built.
void InstallFonts();

// MS Sans Serif 8.25 pt regular, the windows' default font.
QFont DefaultFont();

// MS Sans Serif 8.25 pt bold, drawn in a face that really is bold.
QFont BoldFont();

// The font of "Errore!!!": Book Antiqua 24 pt bold italic underlined.
QFont ErrorFont();

}  // namespace ombrafot
