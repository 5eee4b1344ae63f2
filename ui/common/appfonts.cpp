#include "appfonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QStringList>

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
