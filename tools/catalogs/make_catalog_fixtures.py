#!/usr/bin/python3
"""Writes the catalog builder's test fonts and a small tree in the layout of
the Google Fonts repository (testdata/catalogs/).

The fonts cover A-Z and a-z, drawn with the shapes of the project's fixture
fonts (tools/fixture_fonts) where those have the letter and a box with a
notch of its own elsewhere: one family whose letters are letters, and one
for each way a font's letters can fail to be text (bars, ruled lines, one
shape for every letter, empty glyphs). The output is deterministic.

    /usr/bin/python3 tools/catalogs/make_catalog_fixtures.py [out_dir]
"""

import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent / "fixture_fonts"))
from make_fixture_fonts import build, names, polygon, rect, sans_letters, to_bytes  # noqa: E402

UPPER = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
LOWER = "abcdefghijklmnopqrstuvwxyz"
LETTERS = UPPER + LOWER
ADVANCE = 600  # the fixture builder's advance for every letter but I and l


def boxed_letter(i, height):
    """A box with a hole and a notch whose place and depth differ per letter."""
    notch = 60 + 7 * i
    depth = 80 + 3 * (i % 9)
    outer = polygon([(60, 0), (60, height), (460, height), (460, notch + 40),
                     (460 - depth, notch + 20), (460, notch), (460, 0)])
    return [outer, rect(140, 80, 300, height - 80, hole=True)]


def text_letters():
    g = sans_letters()
    for i, ch in enumerate(LETTERS):
        g.setdefault(ch, boxed_letter(i, 700 if ch.isupper() else 500))
    return g


def barcode_letters():
    """Tall bars, narrow or wide, in a pattern taken from the letter's number."""
    g = {}
    for i, ch in enumerate(LETTERS):
        x, bars = 20, []
        for k in range(5):
            width = 60 if (i >> k) & 1 else 25
            bars.append(rect(x, 0, x + width, 650))
            x += width + (45 if (i >> (k + 1)) & 1 else 20)
        g[ch] = bars
    return g


def ruled_letters():
    """The text letters above a thin rule as wide as the advance and below a
    dashed line, as handwriting guides draw them."""
    g = text_letters()
    for ch in LETTERS:
        width = 260 if ch in "Il" else ADVANCE
        dashes = [rect(x, 760, x + 50, 772) for x in range(10, width - 50, 100)]
        g[ch] = g[ch] + [rect(0, -40, width, -25)] + dashes
    return g


def uniform_letters():
    """One wavy stroke for every letter, as redaction fonts draw text."""
    wave = polygon([(20, 200), (120, 300), (220, 200), (320, 300), (420, 200),
                    (420, 260), (320, 360), (220, 260), (120, 360), (20, 260)])
    return {ch: [wave] for ch in LETTERS}


def font(family, letters, style="Regular", bold=False, empty=()):
    return to_bytes(build(LETTERS + " ", letters=letters, name_strings=names(family, style),
                          bold=bold, empty=empty))


def fonts():
    return {
        "GliforaHarf-Regular.ttf": font("Glifora Harf", text_letters()),
        "GliforaHarf-Bold.ttf": font("Glifora Harf", text_letters(), "Bold", bold=True),
        "GliforaBarkod-Regular.ttf": font("Glifora Barkod", barcode_letters()),
        "GliforaCizgili-Regular.ttf": font("Glifora Cizgili", ruled_letters()),
        "GliforaKarala-Regular.ttf": font("Glifora Karala", uniform_letters()),
        # Letters mapped to glyphs without contours: an icon font that draws
        # only through ligatures.
        "GliforaSimge-Regular.ttf": font("Glifora Simge", text_letters(), empty=LETTERS),
    }


# The Google Fonts tree: folder, METADATA.pb, files (by their name above).
TREE = {
    "ofl/gliforaharf": ("""name: "Glifora Harf"
designer: "Glifora Test"
license: "OFL"
category: "DISPLAY"
date_added: "2024-01-01"
fonts {
  name: "Glifora Harf"
  style: "normal"
  weight: 700
  filename: "GliforaHarf-Bold.ttf"
  post_script_name: "GliforaHarf-Bold"
  full_name: "Glifora Harf Bold"
  copyright: "Copyright 2024 The Glifora Project Authors"
}
fonts {
  name: "Glifora Harf"
  style: "normal"
  weight: 400
  filename: "GliforaHarf-Regular.ttf"
  post_script_name: "GliforaHarf-Regular"
  full_name: "Glifora Harf Regular"
  copyright: "Copyright 2024 The Glifora Project Authors"
}
subsets: "latin"
subsets: "menu"
""", ["GliforaHarf-Bold.ttf", "GliforaHarf-Regular.ttf"]),
    # The same letters under another name and category, with the escapes the
    # repository's files use for non-ASCII text.
    "ofl/gliforaduz": ("""name: "Glifora D\\303\\274z"
designer: "Glifora Test"
license: "OFL"
category: "SANS_SERIF"
date_added: "2024-01-01"
fonts {
  name: "Glifora D\\303\\274z"
  style: "normal"
  weight: 400
  filename: "GliforaDuz-Regular.ttf"
  post_script_name: "GliforaDuz-Regular"
  full_name: "Glifora D\\303\\274z Regular"
  copyright: "Copyright 2024 The Glifora Project Authors"
}
subsets: "latin"
""", [("GliforaHarf-Regular.ttf", "GliforaDuz-Regular.ttf")]),
    "apache/gliforabarkod": ("""name: "Glifora Barkod"
designer: "Glifora Test"
license: "APACHE2"
category: "DISPLAY"
date_added: "2024-01-01"
fonts {
  name: "Glifora Barkod"
  style: "normal"
  weight: 400
  filename: "GliforaBarkod-Regular.ttf"
  post_script_name: "GliforaBarkod-Regular"
  full_name: "Glifora Barkod Regular"
  copyright: "Copyright 2024 The Glifora Project Authors"
}
subsets: "latin"
""", ["GliforaBarkod-Regular.ttf"]),
    "ufl/gliforacizgili": ("""name: "Glifora Cizgili"
designer: "Glifora Test"
license: "UFL"
category: "HANDWRITING"
date_added: "2024-01-01"
fonts {
  name: "Glifora Cizgili"
  style: "normal"
  weight: 400
  filename: "GliforaCizgili-Regular.ttf"
  post_script_name: "GliforaCizgili-Regular"
  full_name: "Glifora Cizgili Regular"
  copyright: "Copyright 2024 The Glifora Project Authors"
}
subsets: "latin"
""", ["GliforaCizgili-Regular.ttf"]),
}

LICENSE = """The font files and METADATA.pb files in this folder were made for Glifora's
tests by tools/catalogs/make_catalog_fixtures.py. They are our own work and
are dedicated to the public domain under CC0 1.0 Universal:
https://creativecommons.org/publicdomain/zero/1.0/
"""


def main():
    out = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else HERE.parent.parent / "testdata" / "catalogs")
    made = fonts()
    (out / "fonts").mkdir(parents=True, exist_ok=True)
    for name, data in sorted(made.items()):
        (out / "fonts" / name).write_bytes(data)
    for folder, (metadata, files) in TREE.items():
        target = out / "google-fonts" / folder
        target.mkdir(parents=True, exist_ok=True)
        (target / "METADATA.pb").write_text(metadata, encoding="utf-8")
        for f in files:
            source, name = f if isinstance(f, tuple) else (f, f)
            (target / name).write_bytes(made[source])
    (out / "LICENSE").write_text(LICENSE, encoding="utf-8")


if __name__ == "__main__":
    main()
