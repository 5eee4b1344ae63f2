#include "appfonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QList>
#include <QScreen>
#include <QStringList>

#include <algorithm>

namespace ombrafot {

namespace {

const QString kSansFamily = QStringLiteral("MS Sans Serif");
const QString kSerifFamily = QStringLiteral("Book Antiqua");

bool bitmapFaceInUse = false;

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

}  // namespace

void InstallFonts()
{
    // Debian's fonts-wine ships the bitmap face outside fontconfig's path.
    const QString bitmapFace = QStringLiteral("/usr/share/wine/fonts/ms_sans_serif.ttf");
    if (ScreensAtLayoutScale() && QFile::exists(bitmapFace)) {
        bitmapFaceInUse = QFontDatabase::addApplicationFont(bitmapFace) >= 0;
    }
    QFont::insertSubstitutions(kSansFamily, {QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    QFont::insertSubstitutions(kSerifFamily, {QStringLiteral("TeX Gyre Pagella"), QStringLiteral("P052"),
                                              QStringLiteral("Palatino Linotype")});
}

QFont DefaultFont()
{
    QFont font(kSansFamily);
    font.setPointSizeF(8.25);
    if (!bitmapFaceInUse) {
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
    // The bitmap MS Sans Serif has no bold strike, and the toolkit emboldens
    // only scalable faces: asked for bold it draws regular. Where the family
    // offers no bold, take the scalable stand-in, whose bold at this size
    // keeps every bold caption within its label.
    const QStringList styles = QFontDatabase::styles(kSansFamily);
    const bool hasBold = std::any_of(styles.begin(), styles.end(),
                                     [](const QString &style) { return QFontDatabase::bold(kSansFamily, style); });
    if (!styles.isEmpty() && !hasBold) {
        font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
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
