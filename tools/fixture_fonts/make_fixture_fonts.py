#!/usr/bin/python3
"""Writes the small test fonts of testdata/fonts/.

Every font here is drawn from straight-sided polygons and a few quadratic
(TrueType) or cubic (CFF) ellipses, with 1000 units per em, so that tests can
predict their outlines, names, coverage and style class exactly. Run again
after a change; the output is deterministic.

    /usr/bin/python3 tools/fixture_fonts/make_fixture_fonts.py [out_dir]
"""

import io
import math
import os
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.misc.timeTools import timestampFromString
from fontTools.pens.t2CharStringPen import T2CharStringPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont
from fontTools.ttLib.sfnt import SFNTReader, SFNTWriter
from fontTools.ttLib.tables.O_S_2f_2 import Panose
from fontTools.ttLib.tables.TupleVariation import TupleVariation
from fontTools.ttLib.ttCollection import TTCollection

UPEM = 1000
TURKISH = "çÇğĞıİöÖşŞüÜ"
BASIC = "AHIOalox "

# ---------------------------------------------------------------- drawing


def area(points):
    return sum(x0 * y1 - x1 * y0
               for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1])) / 2


def polygon(points, hole=False):
    """A contour; outer contours run clockwise, holes counter-clockwise."""
    clockwise = area(points) < 0
    if clockwise == hole:
        points = list(reversed(points))
    return ("poly", points)


def rect(x0, y0, x1, y1, hole=False):
    return polygon([(x0, y0), (x0, y1), (x1, y1), (x1, y0)], hole)


def ellipse(cx, cy, rx, ry, hole=False):
    """Eight off-curve points whose implied on-curve midpoints lie on the
    ellipse (a closed TrueType contour without on-curve points)."""
    k = 1 / math.cos(math.pi / 8)
    points = [(round(cx + rx * k * math.cos(i * math.pi / 4)),
               round(cy + ry * k * math.sin(i * math.pi / 4))) for i in range(8)]
    if not hole:  # clockwise
        points = list(reversed(points))
    return ("ellipse", points)


def cubic_ellipse(cx, cy, rx, ry, hole=False):
    """Four cubic arcs (for CFF glyphs)."""
    c = 0.5523
    segments = [
        ((cx + rx, cy), (cx + rx, cy + c * ry), (cx + c * rx, cy + ry), (cx, cy + ry)),
        ((cx, cy + ry), (cx - c * rx, cy + ry), (cx - rx, cy + c * ry), (cx - rx, cy)),
        ((cx - rx, cy), (cx - rx, cy - c * ry), (cx - c * rx, cy - ry), (cx, cy - ry)),
        ((cx, cy - ry), (cx + c * rx, cy - ry), (cx + rx, cy - c * ry), (cx + rx, cy)),
    ]
    segments = [tuple((round(x), round(y)) for x, y in s) for s in segments]
    # Counter-clockwise as written, the way CFF outer contours run.
    if hole:
        segments = [tuple(reversed(s)) for s in reversed(segments)]
    return ("cubic", segments)


def draw(pen, contours):
    for kind, data in contours:
        if kind == "poly":
            pen.moveTo(data[0])
            for p in data[1:]:
                pen.lineTo(p)
            pen.closePath()
        elif kind == "ellipse":
            pen.qCurveTo(*data, None)
            pen.closePath()
        else:
            pen.moveTo(data[0][0])
            for s in data:
                pen.curveTo(s[1], s[2], s[3])
            pen.closePath()


# ---------------------------------------------------------------- letters

def sans_letters():
    """Upright, even-stroked shapes: the style guess calls these "sans"."""
    g = {}
    g["I"] = [rect(80, 0, 180, 700)]
    g["l"] = [rect(80, 0, 180, 740)]
    g["H"] = [polygon([(60, 0), (60, 700), (160, 700), (160, 400), (440, 400), (440, 700),
                       (540, 700), (540, 0), (440, 0), (440, 300), (160, 300), (160, 0)])]
    g["O"] = [ellipse(330, 355, 280, 355), ellipse(330, 355, 190, 270, hole=True)]
    g["o"] = [ellipse(280, 250, 230, 260), ellipse(280, 250, 150, 190, hole=True)]
    g["a"] = [rect(380, 0, 460, 500),
              rect(60, 0, 460, 280), rect(140, 70, 380, 210, hole=True),
              rect(100, 420, 460, 500)]
    g["x"] = [polygon([(40, 0), (120, 0), (500, 500), (420, 500)]),
              polygon([(420, 0), (500, 0), (120, 500), (40, 500)])]
    g["A"] = [polygon([(0, 0), (260, 700), (340, 700), (600, 0), (500, 0), (300, 560), (100, 0)]),
              rect(150, 200, 450, 270)]
    return g


def serif_letters():
    """Slab-serif "I", high-contrast "o", upright "l": "serif"."""
    g = sans_letters()
    g["I"] = [polygon([(20, 0), (20, 60), (90, 60), (90, 640), (20, 640), (20, 700),
                       (240, 700), (240, 640), (170, 640), (170, 60), (240, 60), (240, 0)])]
    g["o"] = [ellipse(280, 250, 230, 260), ellipse(280, 250, 130, 220, hole=True)]
    return g


def script_letters():
    """A right-leaning "l" (with a low x-height in OS/2): "yazi"."""
    g = sans_letters()
    g["l"] = [polygon([(80, 0), (280, 740), (380, 740), (180, 0)])]
    g["I"] = [polygon([(80, 0), (270, 700), (370, 700), (180, 0)])]
    return g


def turkish_glyph(ch):
    """A box with a mark that tells the letters apart; only presence matters."""
    upper = ch.isupper()
    top = 700 if upper else 500
    right = 540 if upper else 440
    base = [rect(60, 0, right, top), rect(140, 80, right - 80, top - 80, hole=True)]
    if ch == "ı":
        return [rect(80, 0, 180, 500)]
    if ch == "İ":
        return [rect(80, 0, 180, 700), rect(80, 780, 180, 880)]
    if ch in "çÇşŞ":  # cedilla below
        return base + [rect(220, -180, 320, -20)]
    if ch in "ğĞ":  # breve above
        return base + [rect(150, top + 60, right - 100, top + 120)]
    # ö Ö ü Ü: two dots above
    return base + [rect(120, top + 60, 200, top + 140), rect(right - 140, top + 60, right - 60,
                                                              top + 140)]


def glyph_name(ch):
    return {" ": "space"}.get(ch, "uni%04X" % ord(ch) if ord(ch) > 127 else ch)


# ---------------------------------------------------------------- building

def names(family=None, style="Regular", full=None, ps=None):
    n = {}
    if family is not None:
        n["familyName"] = family
    if style is not None:
        n["styleName"] = style
    if full is None and family is not None:
        full = family if style in (None, "Regular") else family + " " + style
    if full is not None:
        n["fullName"] = full
    if ps is None and family is not None:
        ps = (family + "-" + (style or "Regular")).replace(" ", "")
    if ps is not None:
        n["psName"] = ps
    return n


def build(chars="", letters=None, name_strings=None, italic=False, bold=False, fixed=False,
          italic_angle=0.0, os2=None, cmap_extra=None, empty=(), cff=False):
    """A font mapping `chars`; glyph shapes from `letters` (sans by default),
    Turkish letters drawn by turkish_glyph. `cmap_extra` maps more characters
    to existing glyph names (".notdef" for glyph 0); `empty` lists characters
    whose glyph has no contours."""
    letters = letters or sans_letters()
    order = [".notdef"]
    cmap = {}
    shapes = {".notdef": [rect(50, 0, 450, 700), rect(100, 50, 400, 650, hole=True)]}
    for ch in chars:
        name = glyph_name(ch)
        order.append(name)
        cmap[ord(ch)] = name
        if ch == " " or ch in empty:
            shapes[name] = []
        elif ch in letters:
            shapes[name] = letters[ch]
        else:
            shapes[name] = turkish_glyph(ch)
    for ch, name in (cmap_extra or {}).items():
        cmap[ord(ch)] = name

    fb = FontBuilder(UPEM, isTTF=not cff)
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap(cmap)
    advance = {n: (600 if fixed or n not in ("I", "l", "uni0131", "uni0130") else 260)
               for n in order}
    if cff:
        charstrings = {}
        for n in order:
            pen = T2CharStringPen(advance[n], None)
            draw(pen, shapes[n])
            charstrings[n] = pen.getCharString()
        ps = (name_strings or {}).get("psName", "GliforaCFF")
        fb.setupCFF(ps, {"FullName": ps}, charstrings, {})
        metrics = {n: (advance[n], (charstrings[n].calcBounds(None) or (0,))[0]) for n in order}
    else:
        glyphs = {}
        for n in order:
            pen = TTGlyphPen(None)
            draw(pen, shapes[n])
            glyphs[n] = pen.glyph()
        fb.setupGlyf(glyphs)
        metrics = {n: (advance[n], getattr(fb.font["glyf"][n], "xMin", 0)) for n in order}
    fb.setupHorizontalMetrics(metrics)
    fb.setupHorizontalHeader(ascent=900, descent=-200)
    fb.setupNameTable(name_strings or {}, mac=False)
    fs_selection = (0x01 if italic else 0) | (0x20 if bold else 0)
    if not fs_selection:
        fs_selection = 0x40
    values = dict(version=4, sTypoAscender=900, sTypoDescender=-200, usWinAscent=900,
                  usWinDescent=200, sxHeight=500, sCapHeight=700, fsSelection=fs_selection,
                  usWeightClass=700 if bold else 400, achVendID="GLFR")
    values.update(os2 or {})
    fb.setupOS2(**values)
    fb.setupPost(isFixedPitch=1 if fixed else 0, italicAngle=italic_angle)
    fb.font["head"].macStyle = (2 if italic else 0) | (1 if bold else 0)
    return fb.font


# Fixed head timestamps keep the output byte for byte the same on every run.
TIMESTAMP = timestampFromString("Mon Jan  1 00:00:00 2024")


def to_bytes(font):
    font["head"].created = font["head"].modified = TIMESTAMP
    font.recalcTimestamp = False
    out = io.BytesIO()
    font.save(out)
    return out.getvalue()


def cut_os2(data, length):
    """Rewrites a font with its OS/2 table cut to `length` bytes (fontTools
    itself never writes a short OS/2)."""
    reader = SFNTReader(io.BytesIO(data))
    tables = {tag: reader[tag] for tag in reader.keys()}
    tables["OS/2"] = tables["OS/2"][:length]
    out = io.BytesIO()
    writer = SFNTWriter(out, len(tables), sfntVersion=reader.sfntVersion)
    for tag in sorted(tables):
        writer[tag] = tables[tag]
    writer.close()
    return out.getvalue()


def set_panose(font, family_type=0, serif_style=0):
    panose = font["OS/2"].panose
    if isinstance(panose, dict):  # FontBuilder leaves its defaults as a dict
        panose = Panose()
        for key, value in font["OS/2"].panose.items():
            setattr(panose, key, value)
        font["OS/2"].panose = panose
    panose.bFamilyType = family_type
    panose.bSerifStyle = serif_style


def name_table_font():
    """Name records in several platforms and languages to test the choice:
    typographic family in Windows English with a character outside the BMP,
    the style's only record in Turkish, the full name only in Mac Roman."""
    font = build(BASIC, name_strings={})
    name = font["name"]
    name.names = []
    name.setName("Glifora Adlar", 1, 3, 1, 0x409)
    name.setName("Glifora Adlar TR", 1, 3, 1, 0x41F)
    name.setName("Bold", 2, 3, 1, 0x409)
    name.setName("Glifora Çeşit TR", 16, 3, 1, 0x41F)
    name.setName("Glifora Çeşit 𝔸", 16, 3, 1, 0x409)
    name.setName("Kalın İtalik", 17, 3, 1, 0x41F)
    name.setName("Glifora Café Mac", 4, 1, 0, 0)
    name.setName("GliforaAdlar-Bold", 6, 3, 1, 0x409)
    return font


def padded_names_font():
    """Family and full name wrapped in tabs and Unicode space separators
    (no-break, ideographic, em space); a style of spaces only."""
    font = build(BASIC + TURKISH, name_strings={})
    name = font["name"]
    name.names = []
    name.setName("\u00a0\tGlifora  Bosluk \u3000", 1, 3, 1, 0x409)
    name.setName(" \u2003 ", 2, 3, 1, 0x409)
    name.setName("\u2003Glifora  Bosluk\t", 4, 3, 1, 0x409)
    name.setName("GliforaBosluk", 6, 3, 1, 0x409)
    return font


def variable_font():
    """One weight axis with three named instances; the stems of "I" and "l"
    grow with the weight."""
    font = build(BASIC, name_strings=names("Glifora Degisken"))
    fb = FontBuilder(font=font)
    fb.setupFvar(
        axes=[("wght", 300, 400, 700, "Weight")],
        instances=[
            dict(location={"wght": 300}, stylename="Light", postscriptfontname="GliforaDegisken-Light"),
            dict(location={"wght": 400}, stylename="Regular",
                 postscriptfontname="GliforaDegisken-Regular"),
            dict(location={"wght": 700}, stylename="Bold", postscriptfontname="GliforaDegisken-Bold"),
        ])
    variations = {}
    glyf = font["glyf"]
    for n in font.getGlyphOrder():
        coords = glyf[n].getCoordinates(glyf)[0] if glyf[n].numberOfContours else []
        count = len(coords) + 4  # plus the four phantom points
        if n in ("I", "l"):
            # rect(80, 0, 180, top): points run (80,0) (80,top) (180,top) (180,0)
            heavy = [(0, 0), (0, 0), (60, 0), (60, 0)] + [None] * 4
            light = [(0, 0), (0, 0), (-40, 0), (-40, 0)] + [None] * 4
            variations[n] = [TupleVariation({"wght": (0, 1, 1)}, heavy),
                             TupleVariation({"wght": (-1, -1, 0)}, light)]
        else:
            variations[n] = []
        assert n not in ("I", "l") or count == 8
    fb.setupGvar(variations)
    return font


def details_font():
    """Every name record a details panel shows, a typographic family and
    subfamily beside the legacy ones, and layout features: "liga" (l l to I),
    "ss01" (a to o) in GSUB and "kern" (A O) in GPOS."""
    font = build(BASIC, name_strings={})
    name = font["name"]
    name.names = []
    for name_id, text in ((0, "Copyright 2026 Glifora"), (1, "Glifora Bilgi Orta"), (2, "Regular"),
                          (3, "1.234;GLFR;GliforaBilgi-Orta"), (4, "Glifora Bilgi Orta"),
                          (5, "Version 1.234"), (6, "GliforaBilgi-Orta"), (8, "Glifora Dökümhanesi"),
                          (9, "Ada Tasarımcı"), (10, "Ayrıntı panelinin sınama fontu."),
                          (11, "https://glifora.example/dokumhane"), (12, "https://glifora.example/ada"),
                          (13, "CC0 1.0 Universal"),
                          (14, "https://creativecommons.org/publicdomain/zero/1.0/"),
                          (16, "Glifora Bilgi"), (17, "Orta")):
        name.setName(text, name_id, 3, 1, 0x409)
    fb = FontBuilder(font=font)
    fb.addOpenTypeFeatures("""
        feature liga { sub l l by I; } liga;
        feature ss01 { sub a by o; } ss01;
        feature kern { pos A O -120; } kern;
    """)
    return font


def nameless_font():
    """A name table without a single record."""
    font = build(BASIC, name_strings={})
    font["name"].names = []
    return font


def symbol_font():
    """A symbol font as older ones are made: only a Windows Symbol cmap
    (3, 0), its glyphs at U+F021 to U+F02A (what U+0021 to U+002A type)."""
    from fontTools.ttLib.tables._c_m_a_p import cmap_format_4
    marks = {chr(0xF021 + i): [rect(50 + 20 * i, 0, 450, 300 + 40 * i)] for i in range(10)}
    font = build("".join(marks), letters=marks, name_strings=names("Glifora Simge"))
    table = cmap_format_4(4)
    table.platformID, table.platEncID, table.language = 3, 0, 0
    table.cmap = {ord(ch): glyph_name(ch) for ch in marks}
    font["cmap"].tables = [table]
    return font


def collection():
    faces = []
    for style, italic, bold in (("Regular", False, False), ("Bold", False, True),
                                ("Italic", True, False), ("Bold Italic", True, True)):
        faces.append(build(BASIC + TURKISH, name_strings=names("Glifora Koleksiyon", style),
                           italic=italic, bold=bold, italic_angle=-10.0 if italic else 0.0))
    ttc = TTCollection()
    ttc.fonts = [TTFont(io.BytesIO(to_bytes(f)), recalcTimestamp=False) for f in faces]
    out = io.BytesIO()
    ttc.save(out)
    return out.getvalue()


def fixtures():
    all12 = BASIC + TURKISH
    tam = to_bytes(build(all12, name_strings=names("Glifora Tam")))
    f = {}
    f["tam.ttf"] = tam
    f["BUYUK-UZANTI.TTF"] = to_bytes(build(all12, name_strings=names("Glifora Buyuk Uzanti")))
    f["eksik-gi.ttf"] = to_bytes(build(BASIC + "çÇöÖşŞüÜ", name_strings=names("Glifora Eksik")))
    f["turkcesiz.ttf"] = to_bytes(build(BASIC, name_strings=names("Glifora Turkcesiz")))
    f["buyuk-harf.ttf"] = to_bytes(build("AHIO ÇĞİÖŞÜ", name_strings=names("Glifora Buyuk")))
    f["bos-s.ttf"] = to_bytes(build(all12.replace("Ş", ""), name_strings=names("Glifora Bos S"),
                                    empty="ş", cmap_extra={"Ş": ".notdef"}))
    f["Deneme Yazı.otf"] = to_bytes(build(all12, name_strings=names(
        None, style=None, full=None, ps="DenemeYazi")))
    f["Adsız Mono.ttf"] = to_bytes(build(all12, name_strings=names(
        None, style=None, full=None, ps="AdsizMono")))
    f["aile-mono.ttf"] = to_bytes(build(all12, letters=script_letters(),
                                        os2=dict(sxHeight=400, sCapHeight=720),
                                        name_strings=names("Glifora KodMONO")))
    f["mono-italik.ttf"] = to_bytes(build(all12, letters=script_letters(), fixed=True,
                                          italic=True, italic_angle=-12.0,
                                          os2=dict(sxHeight=400, sCapHeight=720),
                                          name_strings=names("Glifora Daktilo", "Italic")))
    f["serif-italik.ttf"] = to_bytes(build(all12, letters=serif_letters(), italic=True,
                                           italic_angle=-8.5,
                                           name_strings=names("Glifora Serif", "Italic")))
    f["yazi.ttf"] = to_bytes(build(all12, letters=script_letters(),
                                   os2=dict(sxHeight=400, sCapHeight=720),
                                   name_strings=names("Glifora Yazi")))
    f["yazi-italik.ttf"] = to_bytes(build(all12, letters=script_letters(), italic=True,
                                          italic_angle=-15.0,
                                          os2=dict(sxHeight=400, sCapHeight=720),
                                          name_strings=names("Glifora Yazi", "Italic")))
    # The italic of "Glifora Tam" drawn like script: alone it reads "yazi", in
    # its family the upright face decides.
    f["tam-italik.ttf"] = to_bytes(build(all12, letters=script_letters(), italic=True,
                                         italic_angle=-15.0,
                                         os2=dict(sxHeight=400, sCapHeight=720),
                                         name_strings=names("Glifora Tam", "Italic")))
    # OS/2 class 12 (symbolic) in byte 30; PANOSE 2 (Latin text) and serif
    # style 11 in bytes 32 and 33; weight 400 at byte 4.
    symbolic = build(all12, name_strings=names("Glifora OS2"), os2=dict(sFamilyClass=12 << 8))
    set_panose(symbolic, 2, 11)
    f["os2-41.ttf"] = cut_os2(to_bytes(symbolic), 41)
    f["os2-42.ttf"] = cut_os2(to_bytes(symbolic), 42)
    panose = build(all12, name_strings=names("Glifora Panose"))
    set_panose(panose, 5, 0)
    f["simge-panose.ttf"] = to_bytes(panose)
    f["koleksiyon.ttc"] = collection()
    f["degisken.ttf"] = to_bytes(variable_font())
    f["adlar.ttf"] = to_bytes(name_table_font())
    f["bosluklu.ttf"] = to_bytes(padded_names_font())
    f["bilgi.ttf"] = to_bytes(details_font())
    f["adsiz.ttf"] = to_bytes(nameless_font())
    f["simge.ttf"] = to_bytes(symbol_font())
    f["kubik.otf"] = to_bytes(build(
        "IOo ", letters=dict(sans_letters(),
                             o=[cubic_ellipse(280, 250, 230, 260),
                                cubic_ellipse(280, 250, 150, 190, hole=True)]),
        name_strings=names("Glifora Kubik"), cff=True))
    f["font-degil.ttf"] = b"Bu bir font degil, yalnizca metin.\n" * 4
    f["kesik.ttf"] = tam[:200]
    f["bitmap.bdf"] = BITMAP_BDF.encode("ascii")

    # For the outline measurements.
    f["ozellik-no-I.ttf"] = to_bytes(build("AHOalox ", name_strings=names("Ozellik NoI")))
    f["ozellik-I-glif0.ttf"] = to_bytes(build("AHOalox ", name_strings=names("Ozellik IGlif0"),
                                              cmap_extra={"I": ".notdef"}))
    l_gaps = dict(sans_letters(), l=[rect(80, 0, 180, 120), rect(80, 300, 180, 400),
                                     rect(80, 600, 180, 700)])
    f["ozellik-l-bos.ttf"] = to_bytes(build(BASIC, letters=l_gaps,
                                            name_strings=names("Ozellik LBos")))
    o_open = dict(sans_letters(), o=[rect(50, 0, 250, 500), rect(310, 0, 510, 500)])
    f["ozellik-o-orta-bos.ttf"] = to_bytes(build(BASIC, letters=o_open,
                                                 name_strings=names("Ozellik OBos")))
    # OS/2 states both heights as 0 while "x" and "H" could be measured.
    f["ozellik-cap-0.ttf"] = to_bytes(build(BASIC, os2=dict(sxHeight=0, sCapHeight=0),
                                            name_strings=names("Ozellik Cap0")))
    f["ozellik-no-a.ttf"] = to_bytes(build("AHIOlox ", name_strings=names("Ozellik NoA")))
    no_os2 = build(BASIC, name_strings=names("Ozellik OS2 Yok"))
    del no_os2["OS/2"]
    f["ozellik-os2-yok.ttf"] = to_bytes(no_os2)
    return f


# A bitmap-only font (BDF) with one 8x8 glyph, "A".
BITMAP_BDF = """\
STARTFONT 2.1
FONT -glifora-bitmap-medium-r-normal--8-80-75-75-c-80-iso10646-1
SIZE 8 75 75
FONTBOUNDINGBOX 8 8 0 0
STARTPROPERTIES 3
FAMILY_NAME "Glifora Bitmap"
FONT_ASCENT 8
FONT_DESCENT 0
ENDPROPERTIES
CHARS 1
STARTCHAR A
ENCODING 65
SWIDTH 1000 0
DWIDTH 8 0
BBX 8 8 0 0
BITMAP
18
24
42
42
7E
42
42
00
ENDCHAR
ENDFONT
"""


LICENSE = """\
The font files in this folder were made for Glifora's tests by
tools/fixture_fonts/make_fixture_fonts.py. They are our own work and are
dedicated to the public domain under CC0 1.0 Universal:
https://creativecommons.org/publicdomain/zero/1.0/

font-degil.ttf is plain text and kesik.ttf a truncated copy of tam.ttf, both
on purpose; bitmap.bdf is a bitmap-only font.
"""


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "testdata", "fonts")
    os.makedirs(out, exist_ok=True)
    for name, data in sorted(fixtures().items()):
        with open(os.path.join(out, name), "wb") as fh:
            fh.write(data)
    with open(os.path.join(out, "LICENSE"), "w", encoding="utf-8") as fh:
        fh.write(LICENSE)


if __name__ == "__main__":
    main()
