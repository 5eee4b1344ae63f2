// SPDX-License-Identifier: MIT
// The outline faces the Windows program carries must draw exactly the pixels
// of the bitmap MS Sans Serif strikes they were made from: every glyph, its
// advance, the line's ascent and descent, and a caption laid out as the
// windows lay it out.

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QTest>

namespace {

// The bitmap face the build found (fonts-wine's).
const QString kBitmapFace = QStringLiteral(OMBRAFOT_BITMAP_SANS_FONT);

QString PixelFace(const char *file) { return QStringLiteral(OMBRAFOT_PIXEL_FACES_DIR "/") + QLatin1String(file); }

// The glyph's inked pixels, placed against its origin: an engine may hand
// over a bitmap glyph in its whole box, blank rows and columns included, and
// an outline glyph cropped to its ink.
QList<QPoint> Ink(const QRawFont &font, quint32 glyph)
{
    const QImage image =
        font.alphaMapForGlyph(glyph, QRawFont::PixelAntialiasing).convertToFormat(QImage::Format_Alpha8);
    const QPoint origin = font.boundingRect(glyph).topLeft().toPoint();
    QList<QPoint> ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const uchar coverage = image.constScanLine(y)[x];
            if (coverage == 255) {
                ink.append(origin + QPoint(x, y));
            } else if (coverage != 0) {
                ink.append(QPoint(-1000, coverage));  // a grey pixel: never a strike's
            }
        }
    }
    return ink;
}

QImage Drawn(const QFont &font, const QString &text)
{
    QImage image(420, 24, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(2, 2, 416, 20), Qt::AlignLeft | Qt::AlignTop, text);
    return image;
}

}  // namespace

class tst_PixelFaces : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void glyphsAreTheStrikes_data();
    void glyphsAreTheStrikes();
    void captionDrawnAsTheBitmapFace();
};

void tst_PixelFaces::initTestCase()
{
    if (!QFile::exists(kBitmapFace)) {
        QFAIL("the bitmap MS Sans Serif of Debian's fonts-wine is missing");
    }
}

void tst_PixelFaces::glyphsAreTheStrikes_data()
{
    QTest::addColumn<QString>("face");
    QTest::addColumn<int>("strikePixels");
    QTest::addColumn<int>("emPixels");
    QTest::newRow("the 8 point face is the 13 pixel strike at 11 px") << PixelFace("ombrafot-sans-8.ttf") << 13 << 11;
    QTest::newRow("the 10 point face is the 16 pixel strike at 13 px") << PixelFace("ombrafot-sans-10.ttf") << 16 << 13;
}

void tst_PixelFaces::glyphsAreTheStrikes()
{
    QFETCH(QString, face);
    QFETCH(int, strikePixels);
    QFETCH(int, emPixels);
    const QRawFont bitmap(kBitmapFace, strikePixels);
    const QRawFont outline(face, emPixels);
    QVERIFY(bitmap.isValid());
    QVERIFY(outline.isValid());
    QCOMPARE(outline.ascent(), bitmap.ascent());
    QCOMPARE(outline.descent(), bitmap.descent());

    // Everything the windows write: ASCII and the Italian letters.
    const QString needed = QString::fromUtf8("àèéìòùÀÈÉÌÒÙ°");
    for (const QChar c : needed) {
        QVERIFY2(outline.supportsCharacter(c), qPrintable(QString(c)));
    }
    int compared = 0;
    for (char32_t code = 0x20; code <= 0x2FF; ++code) {
        if (!outline.supportsCharacter(code)) {
            QVERIFY2(code > 0x7E, qPrintable(QString::number(code, 16)));
            continue;
        }
        QVERIFY2(bitmap.supportsCharacter(code), qPrintable(QString::number(code, 16)));
        const QString text = QString::fromUcs4(&code, 1);
        const quint32 inBitmap = bitmap.glyphIndexesForString(text).value(0);
        const quint32 inOutline = outline.glyphIndexesForString(text).value(0);
        QCOMPARE(outline.advancesForGlyphIndexes(QList<quint32>{inOutline}),
                 bitmap.advancesForGlyphIndexes(QList<quint32>{inBitmap}));
        QVERIFY2(Ink(outline, inOutline) == Ink(bitmap, inBitmap), qPrintable(QString("U+%1").arg(uint(code), 4, 16)));
        ++compared;
    }
    QVERIFY(compared > 200);
}

void tst_PixelFaces::captionDrawnAsTheBitmapFace()
{
    const int bitmapId = QFontDatabase::addApplicationFont(kBitmapFace);
    const int outlineId = QFontDatabase::addApplicationFont(PixelFace("ombrafot-sans-8.ttf"));
    QVERIFY(bitmapId >= 0);
    QVERIFY(outlineId >= 0);
    QFont bitmap(QStringLiteral("MS Sans Serif"));
    bitmap.setPointSizeF(8.25);
    QFont outline(QFontDatabase::applicationFontFamilies(outlineId).value(0));
    outline.setPointSizeF(8.25);
    outline.setStyleStrategy(QFont::NoAntialias);
    const QString caption =
        QString::fromUtf8("Calcolo della densità con più filtri: Eclisse < del 90% 1/388 di secondo");
    QCOMPARE(QFontMetrics(outline).horizontalAdvance(caption), QFontMetrics(bitmap).horizontalAdvance(caption));
    QCOMPARE(QFontMetrics(outline).height(), QFontMetrics(bitmap).height());
    QCOMPARE(Drawn(outline, caption), Drawn(bitmap, caption));
}

QTEST_MAIN(tst_PixelFaces)
#include "tst_pixelfaces.moc"
