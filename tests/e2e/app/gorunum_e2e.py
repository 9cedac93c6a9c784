#!/usr/bin/env python3
"""End to end: the window's style follows the desktop's, as the desktop's
settings portal tells it (org.freedesktop.appearance color-scheme) and as it
changes it, under Xvfb with a portal of the test's own on the session bus.

With no style chosen in the settings, a desktop that prefers dark gets the
dark page from its first frame, on the dark background; the desktop turning
light turns the page light, and the previews are drawn anew in the light
style's text colour. Exits 77 (skipped) only when the desktop itself cannot
run here.
"""

import argparse
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import masaustu  # noqa: E402
from masaustu import bekle  # noqa: E402

KOYU, ACIK = "1", "2"  # the portal's "prefer dark" and "prefer light"


def onizleme_rengi(m):
    """The text colour the first drawn preview was asked in, or None."""
    return m.betik("const e = document.querySelector('.onizleme.hazir img');"
                   "return e ? new URL(e.src).searchParams.get('r') : null;")


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--glifora", required=True)
    p.add_argument("--testdata", required=True)
    p.add_argument("--portal", required=True)
    a = p.parse_args()
    ev = masaustu.Ev()
    ev.kutuphane([os.path.join(a.testdata, "fonts", "tam.ttf")], {"dil": "en"})

    def sina(m):
        # The portal runs on the session bus the program will find, before
        # the program starts.
        portal = subprocess.Popen([a.portal, KOYU], env=m.oturum_ortami(), stdin=subprocess.PIPE,
                                  stdout=subprocess.PIPE, text=True)
        try:
            assert portal.stdout.readline().strip() == "hazir"
            m.baslat(a.glifora)
            m.pencere_gorunsun()
            ilk = m.betik("return window.glifora.ilkGorunus")
            assert ilk and ilk["gorunum"] == "koyu", f"first seen as {ilk}"
            koyu = bekle(lambda: onizleme_rengi(m), 30, aciklama="a drawn preview")
            print(f"the desktop prefers dark: the page is dark from its first frame, "
                  f"previews in #{koyu}")

            portal.stdin.write(ACIK + "\n")
            portal.stdin.flush()
            assert portal.stdout.readline().startswith("degisti")
            bekle(lambda: m.betik("return document.documentElement.dataset.gorunum") == "acik",
                  15, aciklama="the page turned light")
            acik = bekle(lambda: (lambda r: r if r and r != koyu else None)(onizleme_rengi(m)),
                         30, aciklama="previews drawn in the light text colour")
            print(f"the desktop turned light: so did the page, previews in #{acik}")
        finally:
            portal.stdin.close()
            portal.wait(timeout=10)

    return masaustu.calistir(ev, a.glifora, sina)


if __name__ == "__main__":
    sys.exit(main())
