#!/usr/bin/env python3
"""End to end: the window's menus and keys, as a user meets them under Xvfb
with real key presses (XTest) and a real clipboard owner.

Ctrl+V outside a text field, and Edit → Paste reached through the menu bar
with the keyboard, put the image on the clipboard into the similar-font
finder; File → Deactivate All Fonts takes the page's counted path and
Edit → Undo brings exactly those faces back; a right click on the list
opens no browser menu; the menu bar's labels stand out from its background
in the light and the dark theme. Exits 77 (skipped) only when the desktop
itself cannot run here.
"""

import argparse
import json
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import masaustu  # noqa: E402
from masaustu import bekle  # noqa: E402

SAYFA = "glifora://app/index.html"


class TemaliEv(masaustu.Ev):
    """A home whose programs draw with the given GTK theme."""

    def __init__(self, tema):
        super().__init__()
        self.tema = tema

    def ortam(self):
        ortam = super().ortam()
        ortam["GTK_THEME"] = self.tema
        return ortam


def oturum_ac(m, program):
    m.oturumu_bitir()
    m.baslat(program)
    bekle(lambda: m.s("GET", "/url") == SAYFA, 60, aciklama="the page's address")
    bekle(lambda: m.betik("return !!(window.glifora && window.glifora.hazir)"), 60,
          aciklama="the page ready")
    m.pencere_gorunsun()
    return bekle(lambda: (lambda d: d if d["fontlar"] else None)(m.dizin()), 60,
                 aciklama="the start-up scan")


def menuden(klavye, menu, oge):
    """Chooses an item of the menu bar with the keyboard: F10 opens the first
    menu with nothing selected, Right moves to the next menu, each Down
    selects the next item (separators are passed over); `oge` counts from 1."""
    klavye.kisayol("F10")
    time.sleep(0.3)
    for _ in range(menu):
        klavye.kisayol("Right")
    for _ in range(oge):
        klavye.kisayol("Down")
    klavye.kisayol("Return")


def bulucu_aramasi(m):
    """Waits for the finder to be open with a finished search; its outcome."""
    bekle(lambda: m.betik("return !!document.querySelector('#bulucu[open]')"), 15,
          aciklama="the finder open")
    return bekle(lambda: m.betik(
        "const v = document.getElementById('bf-metin').value;"
        "const h = document.querySelector('#bulucu .bf-hata:not([hidden])');"
        "return v ? 'metin:' + v : h ? 'hata:' + h.textContent : null;"), 120,
        aciklama="the finder's search")


def bulucuyu_kapat(m):
    m.betik("document.getElementById('bulucu').close(); return 1;")
    bekle(lambda: m.betik("return !document.querySelector('#bulucu[open]')"), 5)


def yapistir(m, klavye, kaynak, ev, resim):
    """An image on the clipboard (held by another program) goes into the
    finder with Ctrl+V, and again with Edit → Paste from the menu bar."""
    ortam = ev.ortam()
    ortam["DISPLAY"] = m.ekran
    sahip = subprocess.Popen([kaynak, "pano", resim], env=ortam, stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL, text=True)
    try:
        assert sahip.stdout.readline().strip() == "hazir"
        # The list has the focus, not a text field.
        m.betik("document.getElementById('liste').focus(); return 1;")
        klavye.kisayol("Control_L", "v")
        sonuc = bulucu_aramasi(m)
        assert sonuc == "metin:Hamburgefonts", sonuc
        bulucuyu_kapat(m)
        print("Ctrl+V: the clipboard's image searched in the finder:", sonuc)

        # F10 opens the menu bar; Edit is the second menu, Paste its fourth item.
        m.betik("document.getElementById('liste').focus(); return 1;")
        menuden(klavye, 1, 4)
        sonuc = bulucu_aramasi(m)
        assert sonuc == "metin:Hamburgefonts", sonuc
        bulucuyu_kapat(m)
        print("Edit → Paste: the same")
    finally:
        sahip.terminate()
        sahip.wait()


def hepsini_kapat(m, klavye, d):
    """File → Deactivate All Fonts: counted, announced, undone by Edit → Undo."""
    idler = [s[0] for s in d["fontlar"] if s[9] == 0]
    durum, yanit = m.api({"yol": "ac", "idler": idler})
    assert durum == "ok" and sorted(json.loads(yanit)["etkin"]) == sorted(idler), yanit
    m.betik("window.olay('yenile', arguments[0]); return 1;", m.dizin())
    m.betik("document.getElementById('liste').focus(); return 1;")
    # File is the first menu; the command is its third item.
    menuden(klavye, 0, 3)
    bildirim = bekle(lambda: m.betik(
        "const b = [...document.querySelectorAll('.bildirim')].map(e => e.innerText)"
        ".find(t => /deactivated/.test(t)); return b || null;"), 15,
        aciklama="the deactivation notice")
    assert f"{len(idler)} styles deactivated" in bildirim, bildirim
    assert m.dizin()["etkin"] == []
    # Edit → Undo (Ctrl+Z) with the focus out of any text field.
    klavye.kisayol("Control_L", "z")
    bekle(lambda: sorted(m.dizin()["etkin"]) == sorted(idler), 15,
          aciklama="the same faces active again")
    print("Deactivate All Fonts: counted and undone by Edit → Undo")


def sag_tik_menusuz(m, fare):
    """A right click on the list, away from any text field, opens no menu
    (WebKit's would offer Back, Forward, Stop and Reload)."""
    r = m.s("GET", "/window/rect")
    x, y = int(r["x"]) + 700, int(r["y"]) + 500
    okuyucu = masaustu.EkranOkuyucu(m.ekran)
    try:
        fare.git(x + 10, y + 10)
        time.sleep(0.5)
        once = okuyucu.bolge(x, y, 240, 160)
        fare.tus(True, 3)
        fare.tus(False, 3)
        time.sleep(1)
        sonra = okuyucu.bolge(x, y, 240, 160)
    finally:
        fare.kisayol("Escape")
        okuyucu.kapat()
    assert once == sonra, "a right click on the list opened a menu"
    print("right click on the list: no browser menu")


def parlaklik(piksel):
    """Relative luminance of an 0xRRGGBB pixel (WCAG)."""
    def kanal(c):
        c /= 255
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (piksel >> 16) & 255, (piksel >> 8) & 255, piksel & 255
    return 0.2126 * kanal(r) + 0.7152 * kanal(g) + 0.0722 * kanal(b)


def menu_karsitligi(m):
    """The contrast ratio between the menu bar's background and its labels'
    strongest ink, read from the screen."""
    r = m.s("GET", "/window/rect")
    okuyucu = masaustu.EkranOkuyucu(m.ekran)
    try:
        pikseller = [p for satir in okuyucu.bolge(int(r["x"]), int(r["y"]), 260, 22)
                     for p in satir]
    finally:
        okuyucu.kapat()
    sayim = {}
    for p in pikseller:
        sayim[p] = sayim.get(p, 0) + 1
    zemin = max(sayim, key=sayim.get)
    lz = parlaklik(zemin)
    en_uzak = max(pikseller, key=lambda p: abs(parlaklik(p) - lz))
    a, b = sorted((lz, parlaklik(en_uzak)))
    return (b + 0.05) / (a + 0.05)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--glifora", required=True)
    p.add_argument("--testdata", required=True)
    p.add_argument("--clipboard-owner", required=True)
    a = p.parse_args()
    fontlar = [os.path.join(a.testdata, "fonts", d) for d in ("tam.ttf", "yazi.ttf")]
    resim = os.path.join(a.testdata, "images", "satir.png")

    ev = TemaliEv("Adwaita")
    ev.kutuphane(fontlar, {"dil": "en"})

    def sina(m):
        d = oturum_ac(m, a.glifora)
        oran = menu_karsitligi(m)
        assert oran >= 4.5, f"menu bar labels at contrast {oran:.2f} in the light theme"
        print(f"menu bar readable in the light theme: contrast {oran:.1f}")
        klavye = masaustu.Fare(m.ekran)
        try:
            # X gives the keys to the window under the pointer.
            klavye.git(700, 500)
            yapistir(m, klavye, a.clipboard_owner, ev, resim)
            hepsini_kapat(m, klavye, d)
            sag_tik_menusuz(m, klavye)
        finally:
            klavye.kapat()

    sonuc = masaustu.calistir(ev, a.glifora, sina)
    if sonuc != 0:
        return sonuc

    koyu = TemaliEv("Adwaita:dark")
    koyu.kutuphane(fontlar, {"dil": "en"})

    def koyu_sina(m):
        oturum_ac(m, a.glifora)
        oran = menu_karsitligi(m)
        assert oran >= 4.5, f"menu bar labels at contrast {oran:.2f} in the dark theme"
        print(f"menu bar readable in the dark theme: contrast {oran:.1f}")

    return masaustu.calistir(koyu, a.glifora, koyu_sina)


if __name__ == "__main__":
    sys.exit(main())
