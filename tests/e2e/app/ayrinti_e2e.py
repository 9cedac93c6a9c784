#!/usr/bin/env python3
"""End to end: from a library row to the glyph grid in the real glifora.

A click on a row's details button opens the panel with what the program
read from the font file (its designer, its typographic family); its glyph
tab shows the face's glyphs as atlases the program draws at the size the
grid asks for; moving the selection with the keyboard names the glyph and
its character as the font and Unicode do; Escape closes the panel. Exits 77
(skipped) only when the desktop itself cannot run here.
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import masaustu  # noqa: E402
from masaustu import bekle  # noqa: E402

SAYFA = "glifora://app/index.html"
# WebDriver's keys.
ASAGI, SAG, ESC = "\ue015", "\ue014", "\ue00c"


def eleman(m, kod, *argumanlar):
    """The element the script gives (a WebDriver reference), once it gives one."""
    bulunan = bekle(lambda: m.betik(kod, *argumanlar), 30, aciklama=kod)
    return next(iter(bulunan.values()))


def tikla(m, e):
    m.s("POST", f"/element/{e}/click", {})


def tuslar(m, e, metin):
    m.s("POST", f"/element/{e}/value", {"text": metin})


def satirdan_glif_izgarasina(m, program):
    m.baslat(program)
    bekle(lambda: m.s("GET", "/url") == SAYFA, 60, aciklama="the page's address")
    bekle(lambda: m.betik("return !!(window.glifora && window.glifora.hazir)"), 60,
          aciklama="the page ready")
    m.pencere_gorunsun()
    dizin = bekle(lambda: (lambda d: d if d["fontlar"] else None)(m.dizin()), 60,
                  aciklama="the start-up scan")
    satir = next(s for s in dizin["fontlar"] if s[5] == "GliforaBilgi-Orta")
    assert satir[12] == {"tipAile": "Glifora Bilgi", "tipStil": "Orta"}, satir

    # The row's details button opens the panel with the file's own records.
    tikla(m, eleman(m, "return [...document.querySelectorAll('.satir')].find((r) =>"
                       "  r.querySelector('.aile-ad')?.textContent === 'Glifora Bilgi')"
                       "?.querySelector('.ayrinti-dugme') || null;"))
    bekle(lambda: m.betik("return !!document.querySelector('#ayrinti[open]')"), 15,
          aciklama="the details panel open")
    alanlar = bekle(lambda: m.betik(
        "const a = {}; for (const d of document.querySelectorAll('#ayrinti dd[data-alan]'))"
        "  a[d.dataset.alan] = d.textContent;"
        "return a.alanTasarimci ? a : null;"), 30, aciklama="the face's details")
    assert "Ada Tasarımcı" in alanlar["alanTasarimci"], alanlar
    assert alanlar["alanTipAile"] == "Glifora Bilgi", alanlar
    print(f"details panel: designer {alanlar['alanTasarimci']!r}, "
          f"typographic family {alanlar['alanTipAile']!r}")

    # The glyph tab: the atlas the grid asks for is the program's drawing of
    # the face's ten glyphs, ten cells wide at the cell size it names.
    tikla(m, eleman(m, "return document.getElementById('ay-sekme-glifler')"))
    adres = bekle(lambda: m.betik(
        "const b = document.querySelector('#ayrinti .gl-blok:not([hidden])');"
        "const u = b && b.style.backgroundImage.match(/url\\(\"(.*)\"\\)/);"
        "return u ? u[1] : null;"), 30, aciklama="the grid's first atlas")
    olcu = m.bekleyen_betik(
        "const bitti = arguments[arguments.length - 1];"
        "const r = new Image();"
        "r.onload = () => bitti([r.naturalWidth, r.naturalHeight]);"
        "r.onerror = () => bitti(null);"
        "r.src = arguments[0];", adres)
    hucre = int(adres.split("b=")[1].split("&")[0])
    assert adres.startswith(f"glifora://g/{satir[0]}?s=0&n=10&"), adres
    assert olcu == [10 * hucre, hucre], (adres, olcu)
    print(f"glyph grid: {adres} is a {olcu[0]}x{olcu[1]} atlas")

    # The keyboard selects glyph 0, then glyph 1, named by the font and Unicode.
    izgara = eleman(m, "return document.querySelector('#ayrinti .gl-kaydirici')")
    tuslar(m, izgara, ASAGI + SAG)
    bilgi = bekle(lambda: (lambda b: b if "LATIN CAPITAL LETTER A" in b else None)(
        m.betik("return document.getElementById('gl-bilgi').textContent")), 15,
        aciklama="the selected glyph's names")
    assert "U+0041" in bilgi, bilgi
    print(f"glyph 1 selected: {bilgi!r}")

    tuslar(m, izgara, ESC)
    bekle(lambda: m.betik("return !document.querySelector('#ayrinti[open]')"), 15,
          aciklama="Escape closes the panel")


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--glifora", required=True)
    p.add_argument("--testdata", required=True)
    a = p.parse_args()
    fontlar = os.path.join(os.path.abspath(a.testdata), "fonts")
    ev = masaustu.Ev()
    ev.kutuphane([os.path.join(fontlar, f) for f in ("bilgi.ttf", "tam.ttf")], {"dil": "tr"})
    return masaustu.calistir(ev, a.glifora, lambda m: satirdan_glif_izgarasina(m, a.glifora))


if __name__ == "__main__":
    sys.exit(main())
