#include "appfonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QStringList>

#include <algorithm>

namespace ombrafot {

namespace {

const QString kSansFamily = QStringLiteral("MS Sans Serif");
const QString kSerifFamily = QStringLiteral("Book Antiqua");

}  // namespace

void InstallFonts()
{
    // Debian's fonts-wine ships the bitmap face outside fontconfig's path.
    const QString bitmapFace = QStringLiteral("/usr/share/wine/fonts/ms_sans_serif.ttf");
    if (QFile::exists(bitmapFace)) {
        QFontDatabase::addApplicationFont(bitmapFace);
    }
    QFont::insertSubstitutions(kSansFamily, {QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    QFont::insertSubstitutions(kSerifFamily, {QStringLiteral("TeX Gyre Pagella"), QStringLiteral("P052"),
                                              QStringLiteral("Palatino Linotype")});
}

QFont DefaultFont()
{
    QFont font(kSansFamily);
    font.setPointSizeF(8.25);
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
