#!/usr/bin/env python3
"""End to end: how the real glifora starts and ends under Xvfb, driven
through WebKitWebDriver.

A start handed only a web address is a plain start (closing its window
quits and deactivates the active faces); the window's frame is kept after a
move or resize whatever ends the run (a kill a moment later, SIGTERM at
once, Ctrl+Q); "klasorGoster" shows folders and never opens a file with its
own application. Exits 77 (skipped) only when the desktop itself cannot run
here.
"""

import argparse
import json
import os
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import masaustu  # noqa: E402
from masaustu import bekle  # noqa: E402

SAYFA = "glifora://app/index.html"


def oturum_ac(m, program, *argumanlar):
    """A fresh glifora under a new WebDriver session, its page loaded, its
    window shown and its start-up scan done; the index."""
    m.oturumu_bitir()
    m.baslat(program, ("--automation",) + argumanlar)
    bekle(lambda: m.s("GET", "/url") == SAYFA, 60, aciklama="the page's address")
    m.pencere_gorunsun()
    return bekle(lambda: (lambda d: d if d["fontlar"] else None)(m.dizin()), 60,
                 aciklama="the start-up scan")


def bitmesini_bekle(m, program, ev, neden):
    """Waits for the program to end; its WebDriver session goes too."""
    bekle(lambda: not masaustu.surec_bul(program, ev), 30, aciklama=neden)
    m.oturumu_bitir()


def adresle_baslangic(m, ev, program):
    """A web address has no local file: the start is a plain one."""
    d = oturum_ac(m, program, "https://example.invalid/belge.psd")
    tam = next(s[0] for s in d["fontlar"] if s[5] == "GliforaTam-Regular")
    durum, yanit = m.api({"yol": "ac", "idler": [tam]})
    assert durum == "ok" and json.loads(yanit)["etkin"] == [tam], yanit
    assert "GliforaTam-Regular" in ev.fc_list()
    m.s("DELETE", "/window")
    bitmesini_bekle(m, program, ev, "closing the window quits")
    assert "GliforaTam-Regular" not in ev.fc_list(), "cikistaKapat ran on the way out"
    print("start with a web address: a plain run; closing quit and deactivated")


def cerceve(ev):
    """The kept frame of the main window, or None."""
    yol = os.path.join(ev.kok, "config", "glifora", "pencere.ini")
    if not os.path.exists(yol):
        return None
    degerler = {}
    bolum = None
    with open(yol, encoding="utf-8") as f:
        for satir in f:
            satir = satir.strip()
            if satir.startswith("["):
                bolum = satir
            elif bolum == "[GliforaAna]" and "=" in satir:
                ad, deger = satir.split("=", 1)
                degerler[ad] = int(deger)
    return degerler or None


def yeni_cerceve(m, x, y, genislik, yukseklik):
    """Moves and resizes the window; the frame the window reports then."""
    m.s("POST", "/window/rect", {"x": x, "y": y, "width": genislik, "height": yukseklik})
    bekle(lambda: (lambda r: r["width"] == genislik and r["height"] == yukseklik)(
        m.s("GET", "/window/rect")), 10, aciklama="the window took its new size")
    r = m.s("GET", "/window/rect")
    assert (r["x"], r["y"]) == (x, y), r
    return {"x": x, "y": y, "width": genislik, "height": yukseklik}


def cerceve_her_cikista(m, ev, program):
    # Kept shortly after the change, without waiting for a quit: a run
    # killed a moment later still leaves it.
    oturum_ac(m, program)
    beklenen = yeni_cerceve(m, 50, 40, 1000, 640)
    time.sleep(2)
    (pid,) = masaustu.surec_bul(program, ev)
    os.kill(pid, signal.SIGKILL)
    bitmesini_bekle(m, program, ev, "killed")
    assert cerceve(ev) == beklenen, (cerceve(ev), beklenen)
    print("frame kept shortly after a change:", beklenen)

    # SIGTERM right after a change: kept on the way out.
    oturum_ac(m, program)
    beklenen = yeni_cerceve(m, 70, 60, 1100, 700)
    (pid,) = masaustu.surec_bul(program, ev)
    os.kill(pid, signal.SIGTERM)
    bitmesini_bekle(m, program, ev, "quit on SIGTERM")
    assert cerceve(ev) == beklenen, (cerceve(ev), beklenen)
    print("frame kept on SIGTERM:", beklenen)

    # Ctrl+Q right after a change, and the next run opens where it was.
    oturum_ac(m, program)
    r = m.s("GET", "/window/rect")
    assert (r["x"], r["y"], r["width"], r["height"]) == (70, 60, 1100, 700), r
    beklenen = yeni_cerceve(m, 90, 30, 980, 620)
    klavye = masaustu.Fare(m.ekran)
    try:
        # X gives the keys to the window under the pointer.
        klavye.git(400, 300)
        klavye.kisayol("Control_L", "q")
    finally:
        klavye.kapat()
    bitmesini_bekle(m, program, ev, "quit on Ctrl+Q")
    assert cerceve(ev) == beklenen, (cerceve(ev), beklenen)
    print("frame kept on Ctrl+Q:", beklenen)


def kayitci_uygulamalar(ev):
    """Default applications for folders and for text files that only write
    down what they were asked to open; the log's path."""
    kayit = os.path.join(ev.kok, "acilanlar.log")
    betik = os.path.join(ev.kok, "kaydet.sh")
    with open(betik, "w", encoding="utf-8") as f:
        f.write(f'#!/bin/sh\necho "$1 $2" >> {kayit}\n')
    os.chmod(betik, 0o755)
    uygulamalar = os.path.join(ev.kok, "data", "applications")
    os.makedirs(uygulamalar, exist_ok=True)
    for ad, tur in (("klasor", "inode/directory"), ("dosya", "text/plain")):
        with open(os.path.join(uygulamalar, f"kayit-{ad}.desktop"), "w", encoding="utf-8") as f:
            f.write(f"[Desktop Entry]\nType=Application\nName=Kayıt {ad}\n"
                    f"Exec={betik} {ad} %u\nMimeType={tur};\n")
    with open(os.path.join(ev.kok, "config", "mimeapps.list"), "w", encoding="utf-8") as f:
        f.write("[Default Applications]\ninode/directory=kayit-klasor.desktop\n"
                "text/plain=kayit-dosya.desktop\n")
    subprocess.run(["update-desktop-database", uygulamalar], check=False,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return kayit


def klasor_goster(m, ev, program, kayit):
    """No file manager answers on this bus, so a file is shown by opening its
    folder; the file's own application never runs."""
    klasor = os.path.join(ev.kok, "Belgeler")
    os.makedirs(klasor)
    dosya = os.path.join(klasor, "not.txt")
    with open(dosya, "w", encoding="utf-8") as f:
        f.write("merhaba\n")
    oturum_ac(m, program)

    def acilanlar():
        if not os.path.exists(kayit):
            return []
        with open(kayit, encoding="utf-8") as f:
            # GIO hands a local file over as a path or as a file URI.
            return [s.replace("file://", "") for s in f.read().split("\n")[:-1]]

    for istenen in (dosya, os.path.join(ev.kok, "yok", "yok.txt"), klasor):
        assert m.api({"yol": "klasorGoster", "klasor": istenen}) == ["ok", '{"ok":true}']
    bekle(lambda: len(acilanlar()) >= 2, 15, aciklama="the folder opened")
    time.sleep(2)
    assert acilanlar() == ["klasor " + klasor] * 2, acilanlar()
    print("klasorGoster: a file shows its folder, a missing path nothing, a folder opens")


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--glifora", required=True)
    p.add_argument("--testdata", required=True)
    a = p.parse_args()

    ev = masaustu.Ev()
    ev.kutuphane([os.path.join(a.testdata, "fonts", "tam.ttf")],
                 {"cikistaKapat": True, "dil": "tr"})
    kayit = kayitci_uygulamalar(ev)

    def sina(m):
        adresle_baslangic(m, ev, a.glifora)
        cerceve_her_cikista(m, ev, a.glifora)
        klasor_goster(m, ev, a.glifora, kayit)

    return masaustu.calistir(ev, a.glifora, sina)


if __name__ == "__main__":
    sys.exit(main())
