// SPDX-License-Identifier: MIT
#include "appfonts.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QList>
#include <QScreen>
#include <QStringList>

#include <algorithm>
#include <cmath>

#include "buildsettings.h"

namespace ombrafot {

namespace {

const QString kSansFamily = QStringLiteral("MS Sans Serif");
const QString kSerifFamily = QStringLiteral("Book Antiqua");
const QStringList kStandInFamilies = {QString::fromUtf8(build::kSansStandInFamily), QStringLiteral("Arial")};

// What MS Sans Serif is drawn with: the family name, the bitmap face on Linux
// or the compiled-in pixel faces on Windows, or the scalable stand-in.
enum class SansFace { Bitmap, PixelFaces, StandIn };

struct SansChoice {
    SansFace face = SansFace::StandIn;
    // Where the faces are compiled in (Windows), the system may have a raster
    // MS Sans Serif of its own, which would take the family's name on a
    // scaled screen: the stand-in is then named directly.
    bool standInByName = false;
};

// The compiled-in outline copies of the bitmap face's 8 and 10 point
// strikes (13 and 16 pixel cells, 11 and 13 pixel ems), each one exact at
// its own pixel size only: a size picks the face drawn for it.
struct PixelFace {
    int emPixels;
    QString family;
};
const PixelFace kPixelFaces[] = {{11, QStringLiteral("Ombrafot Sans")}, {13, QStringLiteral("Ombrafot Sans 10")}};

// The bitmap face has a single strike, drawn for 96 dpi at a scale of 1; on
// any other screen its glyphs would keep their size in device pixels while
// the layout grows around them.
bool ScreensAtLayoutScale()
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    return std::all_of(screens.begin(), screens.end(), [](const QScreen *screen) {
        return screen->devicePixelRatio() == 1.0 && screen->logicalDotsPerInch() == 96.0;
    });
}

// Registers every face the program has compiled in (Windows and web builds)
// and says whether both pixel faces are among them. They lie under a prefix
// of the program's own: Qt for WebAssembly keeps its own fonts under
// :/fonts, and registers them itself.
bool InstallCompiledInFaces()
{
    const QDir folder(QStringLiteral(":/ombrafot/fonts"));
    QStringList families;
    for (const QString &file : folder.entryList(QDir::Files, QDir::Name)) {
        const int id = QFontDatabase::addApplicationFont(folder.filePath(file));
        if (id >= 0) {
            families += QFontDatabase::applicationFontFamilies(id);
        }
    }
    return std::all_of(std::begin(kPixelFaces), std::end(kPixelFaces),
                       [&families](const PixelFace &face) { return families.contains(face.family); });
}

// Registers the faces the program carries or finds and chooses among them.
SansChoice InstallSansFaces()
{
    SansChoice choice;
    const bool atLayoutScale = ScreensAtLayoutScale();
    if (InstallCompiledInFaces()) {
        choice.standInByName = true;
        if (atLayoutScale) {
            choice.face = SansFace::PixelFaces;
        }
    } else {
        // The bitmap face lies outside fontconfig's path (Debian's fonts-wine
        // installs it with Wine's own fonts): the build found it.
        const QString bitmapFace = QString::fromUtf8(build::kBitmapSansFont);
        if (atLayoutScale && !bitmapFace.isEmpty() && QFile::exists(bitmapFace) &&
            QFontDatabase::addApplicationFont(bitmapFace) >= 0) {
            choice.face = SansFace::Bitmap;
        }
    }
    return choice;
}

// Made once, by the first call (InstallFonts), and never changed after.
const SansChoice &Sans()
{
    static const SansChoice choice = InstallSansFaces();
    return choice;
}

}  // namespace

void InstallFonts()
{
    Sans();
    QFont::insertSubstitutions(kSansFamily, kStandInFamilies);
    QFont::insertSubstitutions(kSerifFamily, {QString::fromUtf8(build::kSerifStandInFamily), QStringLiteral("P052"),
                                              QStringLiteral("Palatino Linotype")});
}

QFont DefaultFont(qreal points)
{
    const SansChoice &sans = Sans();
    if (sans.face == SansFace::PixelFaces) {
        // The face whose em is this size's pixel size at 96 dpi, and no
        // antialiasing: the squares of its outlines then cover whole pixels,
        // as the strike it was made from does, whatever the system's
        // smoothing setting.
        const int pixels = int(std::lround(points * 96.0 / 72.0));
        const auto face = std::min_element(std::begin(kPixelFaces), std::end(kPixelFaces),
                                           [pixels](const PixelFace &a, const PixelFace &b) {
                                               return std::abs(a.emPixels - pixels) < std::abs(b.emPixels - pixels);
                                           });
        QFont font(face->family);
        font.setPointSizeF(points);
        font.setStyleStrategy(QFont::NoAntialias);
        return font;
    }
    QFont font(kSansFamily);
    font.setPointSizeF(points);
    if (sans.face == SansFace::StandIn) {
        if (sans.standInByName) {
            font.setFamilies(kStandInFamilies);
        }
        // The scalable stand-in is a little wider than the bitmap face the
        // rectangles were laid out for; narrowed to 90 % every caption fits
        // them again, at any scale.
        font.setStretch(90);
    }
    return font;
}

QFont BoldFont()
{
    QFont font = DefaultFont();
    font.setBold(true);
    // The bitmap MS Sans Serif and its pixel copies have no bold, and the
    // toolkit emboldens only scalable faces: asked for bold it draws regular
    // (or a pixel face smeared sideways). Where the family offers no bold,
    // take the scalable stand-in, whose bold at this size keeps every bold
    // caption within its label.
    const QString family = font.family();
    const QStringList styles = QFontDatabase::styles(family);
    const bool hasBold = std::any_of(styles.begin(), styles.end(),
                                     [&family](const QString &style) { return QFontDatabase::bold(family, style); });
    if (!styles.isEmpty() && !hasBold) {
        font.setFamilies(kStandInFamilies);
        font.setStyleStrategy(QFont::PreferDefault);
    }
    return font;
}

QFont ErrorFont()
{
    QFont font(kSerifFamily);
    font.setPointSizeF(24);
    font.setBold(true);
    font.setItalic(true);
    font.setUnderline(true);
    return font;
}

}  // namespace ombrafot
