#!/usr/bin/python3
"""Writes the fonts of testdata/preview/: copies of testdata/fonts/tam.ttf
made hostile or awkward for drawing a preview line.

  negatif-kern.ttf  a legacy 'kern' table of -30000 units for every pair:
                    the line's width adds up far below zero
  dev-anahat.ttf    16 units per em and glyphs of about 13,000 units, each
                    several hundred ems tall
  tasan.ttf         accents and cedillas reaching well beyond the ascender
                    and descender that the font states

    /usr/bin/python3 tools/fixture_fonts/make_hostile_fonts.py [out_dir]
"""

import io
import os
import sys

from fontTools.pens.transformPen import TransformPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont, newTable
from fontTools.ttLib.tables._k_e_r_n import KernTable_format_0

HERE = os.path.dirname(os.path.abspath(__file__))
TAM = os.path.join(HERE, "..", "..", "testdata", "fonts", "tam.ttf")


def load():
    return TTFont(TAM, recalcTimestamp=False)


def rename(font, family, ps):
    for record in font["name"].names:
        if record.nameID in (1, 16):
            record.string = family
        elif record.nameID == 4:
            record.string = family + " Regular"
        elif record.nameID == 6:
            record.string = ps
    return font


def transformed(font, matrix):
    """Every glyph's outline through the affine `matrix` (a, b, c, d, e, f)."""
    glyphs = font.getGlyphSet()
    out = {}
    for name in font.getGlyphOrder():
        pen = TTGlyphPen(glyphs)
        glyphs[name].draw(TransformPen(pen, matrix))
        out[name] = pen.glyph()
    for name, glyph in out.items():
        font["glyf"][name] = glyph
    return font


def set_metrics(font, ascent, descent):
    font["hhea"].ascent, font["hhea"].descent = ascent, descent
    os2 = font["OS/2"]
    os2.sTypoAscender, os2.sTypoDescender = ascent, descent
    os2.usWinAscent, os2.usWinDescent = ascent, -descent


def negative_kern():
    font = rename(load(), "Glifora Negatif Kern", "GliforaNegatifKern-Regular")
    names = [n for n in font.getGlyphOrder() if n != ".notdef"]
    table = KernTable_format_0()
    table.version, table.coverage, table.format = 0, 1, 0
    table.kernTable = {(a, b): -30000 for a in names for b in names}
    font["kern"] = newTable("kern")
    font["kern"].version = 0
    font["kern"].kernTables = [table]
    return font


def huge_outlines():
    font = rename(load(), "Glifora Dev Anahat", "GliforaDevAnahat-Regular")
    scale = 13
    transformed(font, (scale, 0, 0, scale, 0, 0))
    for name, (advance, lsb) in list(font["hmtx"].metrics.items()):
        font["hmtx"].metrics[name] = (advance * scale, lsb * scale)
    font["head"].unitsPerEm = 16
    set_metrics(font, 14, -3)
    return font


def overflowing():
    font = rename(load(), "Glifora Tasan", "GliforaTasan-Regular")
    transformed(font, (1, 0, 0, 1.6, 0, 0))
    set_metrics(font, 900, -100)
    return font


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "..", "testdata", "preview")
    os.makedirs(out, exist_ok=True)
    for name, font in (("negatif-kern.ttf", negative_kern()), ("dev-anahat.ttf", huge_outlines()),
                       ("tasan.ttf", overflowing())):
        data = io.BytesIO()
        font.save(data)
        with open(os.path.join(out, name), "wb") as fh:
            fh.write(data.getvalue())
    with open(os.path.join(out, "LICENSE"), "w", encoding="utf-8") as fh:
        fh.write("The font files in this folder were made for Glifora's tests by\n"
                 "tools/fixture_fonts/make_hostile_fonts.py from testdata/fonts/tam.ttf.\n"
                 "They are our own work and are dedicated to the public domain under\n"
                 "CC0 1.0 Universal: https://creativecommons.org/publicdomain/zero/1.0/\n")


if __name__ == "__main__":
    main()
