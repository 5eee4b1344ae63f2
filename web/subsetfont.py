#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Cuts a scalable font down to the characters the program can show, under
a family name of its own.

A page has no fonts of the system, so the web build compiles its stand-ins
in, and every glyph is downloaded by every visitor: the full fonts carry
Greek, Cyrillic and more that no window draws. What a window can show is
its own texts (ASCII and Italian's accented vowels), Qt's own Italian
texts, and what a user types into a box and sees echoed: Latin-1, and the
punctuation that phone keyboards put in on their own (curly quotes, dashes,
the ellipsis) and the euro sign. A character outside the subset is drawn
from Qt's own fallback font, as one the full font lacks would be.

Everything else is kept as it is: the hinting (the TrueType instructions
and their tables), the metrics, every layout feature (kerning), the OS/2
table with its ranges, so that a glyph kept is drawn with the same pixels.
Only FontForge's timestamp table goes.

The licences of the stand-ins keep their names for the unmodified fonts
(the OFL's Reserved Font Name; TeX Gyre's licence asks the same), so the
subset is renamed in its name table (and in its CFF table, for an OpenType
font with CFF outlines).

usage: subsetfont.py SOURCE OUTPUT FAMILY
"""

import sys

from fontTools import subset
from fontTools.ttLib import TTFont

# Latin-1, and the punctuation a phone's keyboard types on its own.
UNICODES = (
    list(range(0x20, 0x7F))
    + list(range(0xA0, 0x100))
    + [0x2013, 0x2014, 0x2018, 0x2019, 0x201A, 0x201C, 0x201D, 0x201E, 0x2022, 0x2026, 0x2039, 0x203A, 0x20AC, 0x2212]
)

FAMILY_IDS = (1, 16)


def style_of(font):
    """The subfamily (style) name: Regular, Bold, Bold Italic..."""
    for name_id in (17, 2):
        record = font["name"].getName(name_id, 3, 1, 0x409)
        if record is not None:
            return record.toUnicode()
    return "Regular"


def rename(font, family, original):
    style = style_of(font)
    full = family if style == "Regular" else f"{family} {style}"
    postscript = f"{family.replace(' ', '')}-{style.replace(' ', '')}"
    table = font["name"]
    for record in table.names:
        if record.nameID in FAMILY_IDS:
            record.string = family
        elif record.nameID == 3:
            record.string = f"{postscript} (subset of {original})"
        elif record.nameID == 4:
            record.string = full
        elif record.nameID == 6:
            record.string = postscript
    table.setName(f"A subset of {original} {style}: the characters Win Ombrafot's web build can show", 10, 3, 1, 0x409)
    if "CFF " in font:
        cff = font["CFF "].cff
        cff.fontNames = [postscript]
        top = cff.topDictIndex[0]
        top.FamilyName = family
        top.FullName = full


def main(argv):
    if len(argv) != 4:
        sys.exit(__doc__)
    source, output, family = argv[1:]
    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.name_legacy = True
    options.legacy_kern = True
    options.notdef_outline = True
    options.prune_unicode_ranges = False
    options.hinting = True
    # FontForge's timestamp of the source, which nothing reads.
    options.drop_tables += ["FFTM"]
    font = TTFont(source)
    original = font["name"].getDebugName(1)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=UNICODES)
    subsetter.subset(font)
    rename(font, family, original)
    font.save(output)


if __name__ == "__main__":
    main(sys.argv)
