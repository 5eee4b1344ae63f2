#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Turns one bitmap strike of a TrueType font into an outline face.

Each set pixel of the strike becomes a square of the outline, and the em is
the strike's character height (its cell less the internal leading), so at
exactly that pixel size every square falls on one device pixel: drawn
without antialiasing, the outline face gives the strike's own pixels, while
the font engines that refuse a bitmap-only font take it as an ordinary
TrueType face.

usage: pixelface.py SOURCE.ttf PPEM LEADING FAMILY OUTPUT.ttf
  PPEM     the strike, by its pixels per em (its cell height)
  LEADING  the internal leading, in pixels, above the capitals' accents
"""

import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont

UNITS_PER_PIXEL = 64


def strike_glyphs(font, ppem):
    """The strike's glyphs: name -> (metrics, rows of booleans)."""
    eblc, ebdt = font["EBLC"], font["EBDT"]
    index = next(i for i, s in enumerate(eblc.strikes) if s.bitmapSizeTable.ppemY == ppem)
    data = ebdt.strikeData[index]
    glyphs = {}
    for subtable in eblc.strikes[index].indexSubTables:
        for name in subtable.names:
            bitmap = data[name]
            if subtable.imageFormat == 5:
                shared = subtable.metrics
                metrics = (shared.width, shared.height, shared.horiBearingX, shared.horiBearingY, shared.horiAdvance)
            elif subtable.imageFormat == 2:
                own = bitmap.metrics
                metrics = (own.width, own.height, own.BearingX, own.BearingY, own.Advance)
            else:
                raise SystemExit(f"pixelface.py: image format {subtable.imageFormat} of {name} is not handled")
            width, height = metrics[0], metrics[1]
            bits = bitmap.imageData
            rows = [
                [bool(bits[(r * width + c) // 8] >> (7 - (r * width + c) % 8) & 1) for c in range(width)]
                for r in range(height)
            ]
            glyphs[name] = (metrics, rows)
    return glyphs


def outline(metrics, rows, glyph_set):
    """The glyph as squares, horizontal runs of a row merged into one box."""
    _, height, bearing_x, bearing_y, _ = metrics
    pen = TTGlyphPen(glyph_set)
    for r, row in enumerate(rows):
        top = (bearing_y - r) * UNITS_PER_PIXEL
        bottom = top - UNITS_PER_PIXEL
        c = 0
        while c < len(row):
            if not row[c]:
                c += 1
                continue
            start = c
            while c < len(row) and row[c]:
                c += 1
            left = (bearing_x + start) * UNITS_PER_PIXEL
            right = (bearing_x + c) * UNITS_PER_PIXEL
            # Clockwise, as TrueType wants its outer contours.
            pen.moveTo((left, bottom))
            pen.lineTo((left, top))
            pen.lineTo((right, top))
            pen.lineTo((right, bottom))
            pen.closePath()
    return pen.glyph()


def main(argv):
    if len(argv) != 6:
        raise SystemExit(__doc__)
    source_path, ppem, leading, family, output = argv[1], int(argv[2]), int(argv[3]), argv[4], argv[5]
    source = TTFont(source_path)
    glyphs = strike_glyphs(source, ppem)
    size = next(s.bitmapSizeTable for s in source["EBLC"].strikes if s.bitmapSizeTable.ppemY == ppem)
    ascent, descent = size.hori.ascender, -size.hori.descender
    em = ppem - leading

    order = [name for name in source.getGlyphOrder() if name in glyphs]
    if ".notdef" not in order:
        order.insert(0, ".notdef")
    cmap = {code: name for code, name in source.getBestCmap().items() if name in glyphs}

    builder = FontBuilder(em * UNITS_PER_PIXEL, isTTF=True)
    builder.setupGlyphOrder(order)
    builder.setupCharacterMap(cmap)
    glyf = {}
    metrics = {}
    for name in order:
        if name in glyphs:
            glyph_metrics, rows = glyphs[name]
            glyf[name] = outline(glyph_metrics, rows, glyf)
            advance = glyph_metrics[4] * UNITS_PER_PIXEL
        else:
            glyf[name] = TTGlyphPen(None).glyph()
            advance = 0
        metrics[name] = advance
    builder.setupGlyf(glyf)
    builder.setupHorizontalMetrics(
        {name: (advance, getattr(glyf[name], "xMin", 0)) for name, advance in metrics.items()})
    builder.setupHorizontalHeader(ascent=ascent * UNITS_PER_PIXEL, descent=-descent * UNITS_PER_PIXEL)
    source_name = source["name"]
    copyright_text = source_name.getDebugName(0) or ""
    builder.setupNameTable({
        "copyright": copyright_text,
        "familyName": family,
        "styleName": "Regular",
        "uniqueFontIdentifier": f"{family} Regular {ppem}px",
        "fullName": family,
        "psName": family.replace(" ", ""),
        "version": "Version 1.0",
        "description": f"The {ppem}-pixel strike of {source_name.getDebugName(4)} as outlines",
        "licenseDescription": source_name.getDebugName(13) or "",
        "licenseInfoURL": source_name.getDebugName(14) or "",
    })
    builder.setupOS2(
        sTypoAscender=ascent * UNITS_PER_PIXEL,
        sTypoDescender=-descent * UNITS_PER_PIXEL,
        sTypoLineGap=0,
        usWinAscent=ascent * UNITS_PER_PIXEL,
        usWinDescent=descent * UNITS_PER_PIXEL,
        achVendID="    ",
        fsType=0,
        usWeightClass=400,
    )
    builder.setupPost()
    builder.setupMaxp()
    head = builder.font["head"]
    head.flags |= 1 << 3  # ppem rounded to integers: the squares stay on the pixel grid
    # The same source always gives the same bytes: no time stamps.
    head.created = head.modified = source["head"].created
    builder.font.recalcTimestamp = False
    builder.save(output)


if __name__ == "__main__":
    main(sys.argv)
