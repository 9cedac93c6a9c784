#!/usr/bin/env python3
"""Screenshots for the README, in Turkish and English: the library view and
the finder with a result (light and dark), a face's details panel and the
comparison of three faces (light).

The real glifora under Xvfb in a temporary home, with a library of real
families: Google Fonts families of the benchmark corpus when it is installed
(scripts/test-fonts), else the system's own fonts; the details show Inter's
variable face (fonts-inter-variable) when it is there.

    ekran_goruntuleri.py --glifora build/bin/glifora --out docs [--only ayrinti karsilastir]
"""

import argparse
import glob
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import masaustu  # noqa: E402
from masaustu import bekle  # noqa: E402

AILELER = ["abril-fatface", "alegreya", "barlow", "bebas-neue", "caveat", "cinzel", "bitter",
           "anonymous-pro", "amatic-sc", "cabin", "allura", "archivo-black"]
# A variable face with OpenType features and axes, for the details panel.
DEGISKEN = "/usr/share/fonts/truetype/inter-vf/Inter-roman.var.ttf"
SISTEM = ["/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/truetype/liberation",
          "/usr/share/fonts/opentype/urw-base35", "/usr/share/fonts/truetype/dustin"]


# The pictures by name, in the order taken; the first two in the dark style too.
CEKIMLER = ["kutuphane", "bulucu", "ayrinti", "karsilastir"]
KOYU_DA = {"kutuphane", "bulucu"}


def corpus_folder():
    kok = os.environ.get("GLIFORA_FONT_CORPUS") or os.path.join(
        os.environ.get("XDG_CACHE_HOME") or os.path.expanduser("~/.cache"), "glifora",
        "font-corpus")
    return os.path.join(kok, "google")


def font_dosyalari():
    google = corpus_folder()
    dosyalar = []
    for aile in AILELER:
        dosyalar += sorted(glob.glob(os.path.join(google, aile, "*.ttf")))[:6]
    if len(dosyalar) >= 10:
        return dosyalar
    for klasor in SISTEM:
        dosyalar += sorted(glob.glob(os.path.join(klasor, "*.[ot]tf")))
    return dosyalar


def bekle_tarama(m):
    """The index once the start-up scan has filled the library."""
    def dizin():
        d = m.dizin()
        return d if d["fontlar"] else None
    return bekle(dizin, 90, aciklama="the start-up scan")


def masaustunde(program, dil, gorunum, cek, argumanlar=(), onceden_tara=False, ekler=()):
    """Runs `cek(m)` with glifora started in a fresh home on a library of
    real families and the files `ekler`, in the style `gorunum` ("acik"
    light, "koyu" dark); `onceden_tara` indexes it first with glifora-cli
    (beside the program), as an earlier run would have done."""
    ev = masaustu.Ev()
    m = None
    try:
        ev.kutuphane(font_dosyalari() + list(ekler), {"dil": dil, "cikistaKapat": True,
                                                      "arayuz": {"gorunum": gorunum}})
        if onceden_tara:
            cli = os.path.join(os.path.dirname(os.path.abspath(program)), "glifora-cli")
            subprocess.run([cli, "scan"], env=ev.ortam(), check=True, stdout=subprocess.DEVNULL,
                           timeout=300)
        m = masaustu.Masaustu(ev)
        m.baslat(program, ("--automation",) + tuple(argumanlar))
        bekle(lambda: m.betik("return document.readyState === 'complete'"), 60,
              aciklama="the page")
        cek(m)
    finally:
        if m:
            m.kapat()
        for pid in masaustu.surec_bul(program, ev):
            os.kill(pid, 9)
        ev.sil()


def yaz(m, cikti):
    with open(cikti, "wb") as f:
        f.write(m.ekran_goruntusu())
    print("wrote", cikti)


def kutuphane(program, dil, gorunum, cikti):
    def cek(m):
        d = bekle_tarama(m)
        aileler = {}
        for satir in d["fontlar"]:
            aileler.setdefault(satir[3], []).append(satir[0])
        adlar = sorted(aileler)
        # A few faces on, a starred family and a collection, as in daily use.
        m.api({"yol": "ac", "idler": aileler[adlar[1]][:3] + aileler[adlar[4]][:1]})
        koleksiyon = {"ad": "Afiş" if dil == "tr" else "Posters", "renk": "#e76f51",
                      "aileler": adlar[:3]}
        m.api({"yol": "ayarYaz", "ayar": {"yildiz": adlar[2:4], "koleksiyonlar": [koleksiyon]}})
        # The page shows what it has been told after the next index.
        m.betik("window.olay && window.olay('yenile', arguments[0]); return 1;", m.dizin())
        bekle(lambda: m.betik(
            "let n = 0, bekleyen = 0;"
            "for (const e of document.querySelectorAll('.satir.aile:not([hidden])')) {"
            "  const r = e.getBoundingClientRect(); if (r.bottom <= 0 || r.top >= innerHeight) continue;"
            "  n++; if (e.querySelector('.onizleme.bekliyor')) bekleyen++; }"
            "return n > 0 && bekleyen === 0 && document.fonts.status === 'loaded';"), 60,
            aciklama="the previews")
        time.sleep(2.0)
        yaz(m, cikti)
    masaustunde(program, dil, gorunum, cek)


def bulucu(program, dil, gorunum, gorsel, cikti):
    """The finder with the result for a picture handed over at start."""
    def cek(m):
        bekle(lambda: m.betik(
            "const d = document.getElementById('bulucu');"
            "if (!d || !d.open || d.querySelector('.bf-sonuc').hidden) return false;"
            "const o = [...d.querySelectorAll('.bf-yuz .onizleme')];"
            "return o.length > 0 && o.every((e) => e.classList.contains('hazir'));"),
            90, aciklama="the finder's result")
        # One face switched on, as after a choice.
        m.betik("document.querySelector('.bf-yuz .anahtar').click(); return 1;")
        bekle(lambda: m.betik("return document.querySelector('.bf-yuz .anahtar')"
                              ".getAttribute('aria-checked') === 'true'"), 30,
              aciklama="the face is on")
        # The results, not the focus ring of the button the dialog opened with.
        m.betik("document.activeElement.blur(); return 1;")
        time.sleep(2.0)
        yaz(m, cikti)
    masaustunde(program, dil, gorunum, cek, (gorsel,), onceden_tara=True)


def onizlemeler_hazir(m, kap, aciklama):
    """Waits until every preview inside the element `kap` (a selector) is drawn."""
    bekle(lambda: m.betik(
        "const o = [...document.querySelectorAll(arguments[0] + ' .onizleme')];"
        "return o.length > 0 && o.every((e) => e.classList.contains('hazir'))"
        "  && document.fonts.status === 'loaded';", kap), 60, aciklama=aciklama)


def aile_satiri(m, ad, secici):
    """Clicks `secici` inside the list row of family `ad`, once it is shown."""
    bekle(lambda: m.betik(
        "const r = [...document.querySelectorAll('.satir.aile')]"
        "  .find((e) => e.querySelector('.aile-ad')?.textContent === arguments[0]);"
        "const b = r && r.querySelector(arguments[1]);"
        "if (!b) return false; b.click(); return true;", ad, secici), 30,
        aciklama=f"the row of {ad}")


def ayrinti(program, dil, gorunum, cikti):
    """The details panel of a variable face on its sample tab: feature
    toggles, axis sliders and the waterfall, one feature and the weight moved."""
    def cek(m):
        d = bekle_tarama(m)
        aile = next((s[3] for s in d["fontlar"] if s[5].startswith("Inter")), d["fontlar"][0][3])
        # Found as a user would, by its name in the search field.
        m.betik("const a = document.getElementById('ara'); a.value = arguments[0];"
                "a.dispatchEvent(new Event('input')); return 1;", aile)
        aile_satiri(m, aile, ".ayrinti-dugme")
        bekle(lambda: m.betik("return !!document.querySelector('#ayrinti[open] .ay-alanlar')"), 30,
              aciklama="the details panel")
        m.betik("document.getElementById('ay-sekme-ornek').click(); return 1;")
        bekle(lambda: m.betik("return !!document.querySelector('#ay-ornek:not([hidden]) .ay-ornek-satir')"),
              30, aciklama="the sample tab")
        # As a user trying the face: the single-storey a on, a heavier weight.
        m.betik("const o = document.querySelector('#ayrinti [data-oz=\"cv11\"]');"
                "if (o) o.click();"
                "const s = document.querySelector('#ayrinti input[data-eksen=\"wght\"]');"
                "if (s) { s.value = 600; s.dispatchEvent(new Event('input')); }"
                "document.activeElement.blur(); return 1;")
        onizlemeler_hazir(m, "#ayrinti", "the sample and the waterfall")
        time.sleep(2.0)
        yaz(m, cikti)
    masaustunde(program, dil, gorunum, cek, ekler=[DEGISKEN] if os.path.exists(DEGISKEN) else [])


def karsilastir(program, dil, gorunum, cikti):
    """Three families chosen by their boxes, compared at one size, the
    first switched on from there."""
    def cek(m):
        d = bekle_tarama(m)
        adlar = sorted({s[3] for s in d["fontlar"]})
        tercih = [a for a in ("Abril Fatface", "Cinzel", "Caveat") if a in adlar]
        secilen = tercih if len(tercih) == 3 else adlar[:3]
        for ad in secilen:
            aile_satiri(m, ad, ".sec-kutu")
        m.betik("document.getElementById('sc-karsilastir').click(); return 1;")
        bekle(lambda: m.betik("return !!document.querySelector('#karsilastir[open]')"), 30,
              aciklama="the comparison")
        m.betik("const s = document.getElementById('kr-boyut');"
                "s.value = 48; s.dispatchEvent(new Event('input'));"
                "document.querySelector('#karsilastir .anahtar').click();"
                "document.activeElement.blur(); return 1;")
        bekle(lambda: m.betik("return document.querySelector('#karsilastir .anahtar')"
                              ".getAttribute('aria-checked') === 'true'"), 30,
              aciklama="the first face is on")
        onizlemeler_hazir(m, "#karsilastir", "the compared faces")
        time.sleep(2.0)
        yaz(m, cikti)
    masaustunde(program, dil, gorunum, cek)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--glifora", required=True)
    p.add_argument("--out", required=True)
    p.add_argument("--gorsel", default=os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "testdata", "images",
        "satir.png"), help="the picture the finder is shown with")
    p.add_argument("--only", nargs="+", choices=CEKIMLER, default=CEKIMLER,
                   help="take only these pictures")
    a = p.parse_args()
    a.gorsel = os.path.abspath(a.gorsel)
    os.makedirs(a.out, exist_ok=True)
    cekimler = {
        "kutuphane": lambda dil, gorunum, cikti: kutuphane(a.glifora, dil, gorunum, cikti),
        "bulucu": lambda dil, gorunum, cikti: bulucu(a.glifora, dil, gorunum, a.gorsel, cikti),
        "ayrinti": lambda dil, gorunum, cikti: ayrinti(a.glifora, dil, gorunum, cikti),
        "karsilastir": lambda dil, gorunum, cikti: karsilastir(a.glifora, dil, gorunum, cikti),
    }
    try:
        for gorunum, ek in (("acik", ""), ("koyu", "-koyu")):
            for dil in ("tr", "en"):
                for ad in CEKIMLER:
                    if ad in a.only and (gorunum == "acik" or ad in KOYU_DA):
                        cekimler[ad](dil, gorunum, os.path.join(a.out, f"{ad}-{dil}{ek}.png"))
    except masaustu.Atla as neden:
        print("no desktop here:", neden)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
