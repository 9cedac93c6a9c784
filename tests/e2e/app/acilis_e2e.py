#!/usr/bin/env python3
"""End to end: the window's start, as the screen shows it under Xvfb.

A known library, Turkish chosen on an English desktop and the dark style on
a light one: from the program's start until the library has been painted,
the screen is read frame by frame where the window stands. The window shows
once: nothing, then its page's own background (never the theme's, never
black, never white), then the library. When the page first became visible
it already held the library's rows, its texts in Turkish and its dark style,
so its first painted frame is the library itself. Exits 77 (skipped) only
when the desktop itself cannot run here.
"""

import argparse
import collections
import os
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import masaustu  # noqa: E402
from masaustu import bekle  # noqa: E402

# Where the kept frame puts the window; the menu bar is its top strip.
CERCEVE = (100, 60, 1000, 640)
MENU = 30
KOYU_ZEMIN = 0x1C1E22  # the page's background in the dark style
ADIM = 8  # pixels between samples


class IngilizceEv(masaustu.Ev):
    """A home whose desktop speaks English."""

    def ortam(self):
        ortam = super().ortam()
        ortam.update({"LANG": "C.UTF-8", "LANGUAGE": "en", "LC_ALL": "C.UTF-8"})
        return ortam


def kareler(okuyucu, dur, kayit):
    """Samples the window's place until `dur` is set: (seconds, menu bar
    samples, view samples) a frame."""
    x, y, genislik, yukseklik = CERCEVE
    bas = time.monotonic()
    while not dur.is_set():
        satirlar = okuyucu.bolge(x, y, genislik, yukseklik, ADIM)
        menu = [p for s in satirlar[:MENU // ADIM] for p in s]
        gorunum = [p for s in satirlar[MENU // ADIM + 1:] for p in s]
        kayit.append((time.monotonic() - bas, menu, gorunum))


def karar(menu, gorunum):
    """What a frame shows: "none" (the window not mapped yet), "background"
    (its view one flat colour) or "page"; with the flat colour."""
    renk, sayi = collections.Counter(gorunum).most_common(1)[0]
    if all(p == 0 for p in menu) and renk == 0 and sayi == len(gorunum):
        return "none", renk
    if sayi >= 0.99 * len(gorunum):
        return "background", renk
    return "page", None


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--glifora", required=True)
    p.add_argument("--testdata", required=True)
    a = p.parse_args()
    fontlar = [os.path.join(a.testdata, "fonts", d)
               for d in ("tam.ttf", "yazi.ttf", "kubik.otf", "serif-italik.ttf")]

    ev = IngilizceEv()
    ev.kutuphane(fontlar, {"dil": "tr", "arayuz": {"gorunum": "koyu"}})
    x, y, genislik, yukseklik = CERCEVE
    os.makedirs(os.path.join(ev.kok, "config", "glifora"))
    with open(os.path.join(ev.kok, "config", "glifora", "pencere.ini"), "w",
              encoding="utf-8") as f:
        f.write(f"[GliforaAna]\nx={x}\ny={y}\nwidth={genislik}\nheight={yukseklik}\n")
    # Indexed as an earlier run would have left it: the start is a warm one.
    cli = os.path.join(os.path.dirname(os.path.abspath(a.glifora)), "glifora-cli")
    subprocess.run([cli, "scan"], env=ev.ortam(), check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)

    def sina(m):
        okuyucu = masaustu.EkranOkuyucu(m.ekran)
        dur, kayit = threading.Event(), []
        izleyici = threading.Thread(target=kareler, args=(okuyucu, dur, kayit))
        izleyici.start()
        try:
            m.baslat(a.glifora)
            bekle(lambda: m.betik("return !!(window.glifora && window.glifora.hazir)"), 60,
                  aciklama="the page ready")
            m.pencere_gorunsun()
            bekle(lambda: m.betik(
                "return document.querySelectorAll('#liste .onizleme.hazir').length > 0"), 60,
                aciklama="the previews")
            time.sleep(1)
        finally:
            dur.set()
            izleyici.join()
            okuyucu.kapat()

        gecis = []
        for zaman, menu, gorunum in kayit:
            durum = karar(menu, gorunum)
            if not gecis or gecis[-1][1] != durum:
                gecis.append((zaman, durum))
        ozet = ", ".join(f"{t:.2f} s {d}{'' if r is None else f' #{r:06x}'}"
                         for t, (d, r) in gecis)
        print(f"{len(kayit)} frames read: {ozet}")
        ilk = m.betik("return window.glifora.ilkGorunus")
        assert ilk, "the page never became visible"
        assert ilk["satir"] > 0, f"the window showed before the library's rows: {ilk}"
        assert ilk["baslik"] == "Tüm fontlar", f"texts not yet in the chosen language: {ilk}"
        assert ilk["gorunum"] == "koyu", f"the style not yet the chosen one: {ilk}"

        durumlar = [d for _, d in gecis]
        assert durumlar[-1] == ("page", None), ozet
        for i, (ne, renk) in enumerate(durumlar):
            if ne == "background":
                assert renk == KOYU_ZEMIN, f"a flat #{renk:06x} before the page: {ozet}"
            # Once shown, the window never goes blank again.
            assert ne != "none" or i == 0, ozet
        assert durumlar.count(("page", None)) == 1, f"the page painted more than once over: {ozet}"
        print("the window showed once, on the page's dark background, with the library "
              "in Turkish from its first frame")

    return masaustu.calistir(ev, a.glifora, sina)


if __name__ == "__main__":
    sys.exit(main())
