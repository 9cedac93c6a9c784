#!/usr/bin/env python3
"""End to end: design documents handed to the real glifora.

A temporary home with a small library, Glifora's desktop entry and MIME
package registered as the install does, and a stand-in "image editor" (a
desktop entry whose program writes down its arguments) as the usual
application of PDF and Photoshop documents. Xvfb, a private session bus with
the dunst notification daemon, and WebKitWebDriver for the window's page.

- A first start with a PDF is a silent run: the document's fonts become
  active for new programs, the PDF goes on to the editor, the notification
  service receives the toast, and the program quits about 9 s later.
- A Photoshop document and an image together: the window opens for the
  image, the toast still comes (the page is still loading), a second start
  with a PDF hands it to this run, which announces it by a toast too (its
  editor opens over the window), and the program does not quit by itself.
- Files handed to a running window reach its page as the "dosya" event;
  "aciciYaz" makes Glifora the opener of Photoshop documents in the user's
  mimeapps.list, "acicilar" reads that back, a Photoshop document handed to
  Glifora then goes on to the editor (never back to Glifora), and turning the
  opener off gives the type to the editor.

Exits 77 (skipped) only when the desktop itself cannot run here.
"""

import argparse
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import masaustu  # noqa: E402
from masaustu import bekle  # noqa: E402

KIMLIK = "com.ardenmoor.glifora.desktop"
PSD = "image/vnd.adobe.photoshop"


class Bildirimler:
    """The Notify calls the notification service receives, read off the bus
    by dbus-monitor."""

    def __init__(self, ortam, kok):
        self.dosya = os.path.join(kok, "bildirimler.txt")
        self.gunluk = open(self.dosya, "wb")
        self.surec = subprocess.Popen(
            ["dbus-monitor", "--session",
             "type='method_call',interface='org.freedesktop.Notifications',member='Notify'"],
            env=ortam, stdout=self.gunluk, stderr=subprocess.DEVNULL)
        # It loses its own name when it has become a monitor; from then on
        # it sees every call.
        bekle(lambda: "member=NameLost" in self.metin(), 30, aciklama="dbus-monitor listening")

    def metin(self):
        self.gunluk.flush()
        with open(self.dosya, encoding="utf-8", errors="replace") as f:
            return f.read()

    def liste(self):
        """[(app name, icon, summary, body, timeout ms)] in arrival order."""
        cagrilar = []
        for parca in self.metin().split("method call")[1:]:
            if "member=Notify" not in parca.split("\n", 1)[0]:
                continue
            dizeler = re.findall(r'^\s*string "((?:[^"\\]|\\.)*)"', parca, re.M)
            sure = re.findall(r"^\s*int32 (-?\d+)", parca, re.M)
            if len(dizeler) >= 4 and sure:
                cagrilar.append((dizeler[0], dizeler[1], dizeler[2], dizeler[3], int(sure[-1])))
        return cagrilar

    def kapat(self):
        self.surec.terminate()
        self.surec.wait(timeout=10)
        self.gunluk.close()


def masaustune_kur(ev, ortam, program, kaynak):
    """Glifora registered as the install does; the stand-in editor as the
    usual application of PDF and Photoshop documents."""
    subprocess.run([os.path.join(kaynak, "scripts", "register-desktop"), program], env=ortam,
                   check=True, timeout=120)
    uygulamalar = os.path.join(ev.kok, "data", "applications")
    kayitci = os.path.join(ev.kok, "kayitci.sh")
    with open(kayitci, "w", encoding="utf-8") as f:
        f.write(f'#!/bin/sh\nprintf "%s\\n" "$@" >> "{ev.kok}/kayitci.txt"\n')
    os.chmod(kayitci, 0o755)
    with open(os.path.join(uygulamalar, "kayitci.desktop"), "w", encoding="utf-8") as f:
        f.write("[Desktop Entry]\nType=Application\nName=Resim Düzenleyici\n"
                f"Exec={kayitci} %f\nMimeType=application/pdf;{PSD};\n")
    subprocess.run(["update-desktop-database", uygulamalar], env=ortam, check=True, timeout=60)
    # The machine's own applications for these types (a browser, an image
    # viewer) come after the user's choice.
    with open(os.path.join(ev.kok, "config", "mimeapps.list"), "w", encoding="utf-8") as f:
        f.write("[Default Applications]\napplication/pdf=kayitci.desktop\n\n"
                f"[Added Associations]\napplication/pdf=kayitci.desktop;\n{PSD}=kayitci.desktop;\n")


def kayitcinin_aldiklari(ev):
    try:
        with open(os.path.join(ev.kok, "kayitci.txt"), encoding="utf-8") as f:
            return f.read().split("\n")[:-1]
    except FileNotFoundError:
        return []


def pencere_var(ortam):
    cikti = subprocess.run(["xwininfo", "-root", "-tree"], env=ortam, capture_output=True,
                           text=True, timeout=30).stdout
    return '"Glifora"' in cikti


def sessiz_acilis(ev, ortam, program, testdata, bildirimler):
    belge = os.path.join(testdata, "docscan", "glifora-tam.pdf")
    assert "GliforaTam-Regular" not in ev.fc_list()
    bas = time.monotonic()
    sonuc = subprocess.run([program, belge], env=ortam, capture_output=True, text=True,
                           timeout=90)
    sure = time.monotonic() - bas
    assert sonuc.returncode == 0, sonuc.stderr[-2000:]
    assert 8.5 <= sure <= 30, f"the silent run quit after {sure:.1f} s"
    assert "GliforaTam-Regular" in ev.fc_list(), "the document's font stays active"
    assert kayitcinin_aldiklari(ev) == [belge], kayitcinin_aldiklari(ev)
    (tost,) = bildirimler.liste()
    uygulama, simge, baslik, govde, zaman = tost
    assert (uygulama, baslik, zaman) == ("Glifora", "1 font açıldı", 3500), tost
    assert "glifora-tam.pdf" in govde and "Bulunamadı" not in govde, tost
    simge = simge.removeprefix("file://")
    assert simge.endswith(".svg") and os.path.isfile(simge), tost
    assert "CRITICAL" not in sonuc.stderr, sonuc.stderr[-2000:]
    print(f"silent run: font active, PDF handed on, toast {baslik!r}, quit after {sure:.1f} s")


def gorsel_ve_belge(ev, ortam, program, testdata, bildirimler):
    belge = os.path.join(testdata, "docscan", "photoshop.psd")
    gorsel = os.path.join(testdata, "images", "kutu.bmp")
    oncesi = len(bildirimler.liste())
    surec = subprocess.Popen([program, belge, gorsel], env=ortam, stdout=subprocess.DEVNULL,
                             stderr=subprocess.PIPE, text=True)
    try:
        bekle(lambda: pencere_var(ortam), 30, aciklama="the window opens for the image")
        bekle(lambda: len(bildirimler.liste()) > oncesi, 30, aciklama="the toast")
        # Nothing new to activate; Arial is nowhere, DejaVu Sans Mono is the
        # system's.
        _, _, baslik, govde, zaman = bildirimler.liste()[-1]
        assert baslik == "Açılacak yeni font yok" and zaman == 8000, (baslik, zaman)
        assert "photoshop.psd" in govde and "Bulunamadı: ArialMT" in govde, govde
        bekle(lambda: belge in kayitcinin_aldiklari(ev), 30, aciklama="the document handed on")
        # A second start hands its document to this one and ends at once.
        pdf = os.path.join(testdata, "docscan", "cairo.pdf")
        ikinci = subprocess.run([program, pdf], env=ortam, capture_output=True, timeout=30)
        assert ikinci.returncode == 0, ikinci.stderr[-2000:]
        bekle(lambda: pdf in kayitcinin_aldiklari(ev), 30, aciklama="the second start's document")
        # Handed to the window in front (the only window on this display has
        # the focus), it goes on to its editor, which opens over the window:
        # the toast says it too.
        bekle(lambda: len(bildirimler.liste()) == oncesi + 2, 30, aciklama="the second toast")
        time.sleep(10)
        assert surec.poll() is None, "a run with a window does not quit by itself"
    finally:
        surec.send_signal(signal.SIGTERM)
        _, hata = surec.communicate(timeout=30)
    assert "CRITICAL" not in hata, hata[-2000:]
    print("document and image: window opened, toast shown, a second start handed over"
          " with a toast of its own, no self-quit")


def sayfa_olaylari(m):
    m.betik("window.kayitliOlaylar = [];"
            "const asil = window.olay;"
            "window.olay = (ad, veri) => { window.kayitliOlaylar.push([ad, veri]); asil(ad, veri); };")


def surecin_otobus_adi(ortam, pid):
    """The unique bus name of the process: where a second start sends its files."""
    cikti = subprocess.run(
        ["gdbus", "call", "--session", "--dest", "org.freedesktop.DBus",
         "--object-path", "/org/freedesktop/DBus", "--method", "org.freedesktop.DBus.ListNames"],
        env=ortam, capture_output=True, text=True, timeout=30).stdout
    for ad in re.findall(r"'(:[0-9.]+)'", cikti):
        sahip = subprocess.run(
            ["gdbus", "call", "--session", "--dest", "org.freedesktop.DBus",
             "--object-path", "/org/freedesktop/DBus",
             "--method", "org.freedesktop.DBus.GetConnectionUnixProcessID", ad],
            env=ortam, capture_output=True, text=True, timeout=30).stdout
        if re.search(rf"\b{pid}\b", sahip):
            return ad
    return None


def dosya_ver(ortam, ad, yollar):
    """Hands files to the running program as a second start does
    (org.gtk.Application.Open)."""
    adresler = "[" + ",".join(f"'file://{y}'" for y in yollar) + "]"
    subprocess.run(["gdbus", "call", "--session", "--dest", ad,
                    "--object-path", "/com/ardenmoor/glifora",
                    "--method", "org.gtk.Application.Open", adresler, "", "{}"],
                   env=ortam, check=True, capture_output=True, timeout=30)


def acici(m, tur, acik):
    durum, yanit = m.api({"yol": "aciciYaz", "tur": tur, "acik": acik})
    assert durum == "ok", yanit
    return {g["tur"]: g for g in json.loads(yanit)["liste"]}


def pencereye_teslim_ve_acicilar(m, ev, ortam, program, testdata):
    m.baslat(program)
    bekle(lambda: m.betik("return document.documentElement.dataset.hazir === '1'"), 60,
          aciklama="the page is ready")
    sayfa_olaylari(m)
    (pid,) = masaustu.surec_bul(program, ev)
    ad = bekle(lambda: surecin_otobus_adi(ortam, pid), 30, aciklama="the program on the bus")

    # Glifora becomes the opener of Photoshop documents, as the system records it.
    durum, yanit = m.api({"yol": "acicilar"})
    assert durum == "ok" and json.loads(yanit)["liste"][0]["acik"] is False, yanit
    gruplar = acici(m, "ps", True)
    assert gruplar["ps"]["acik"] is True and gruplar["ps"]["simdiki"] == "Glifora", gruplar
    with open(os.path.join(ev.kok, "config", "mimeapps.list"), encoding="utf-8") as f:
        assert f"{PSD}={KIMLIK}" in f.read()

    # A Photoshop document handed over: the page hears of it, the document
    # goes to the editor and not back to Glifora, which is its opener now.
    belge = os.path.join(testdata, "docscan", "photoshop.psd")
    pdf = os.path.join(testdata, "docscan", "cairo.pdf")
    oncesi = len(kayitcinin_aldiklari(ev))
    dosya_ver(ortam, ad, [belge, pdf])
    olay = bekle(lambda: m.betik(
        "return (window.kayitliOlaylar || []).find((o) => o[0] === 'dosya') || null"),
        60, aciklama="the page receives \"dosya\"")
    sonuclar = olay[1]["sonuclar"]
    assert [s["dosya"] for s in sonuclar] == ["photoshop.psd", "cairo.pdf"], sonuclar
    assert sonuclar[0]["eksik"] == ["ArialMT"] and sonuclar[0]["acilan"] == 0, sonuclar
    assert "DejaVuSansMono-Bold" in sonuclar[0]["sistemde"], sonuclar
    assert isinstance(olay[1]["etkin"], list) and olay[1]["office"] == [], olay
    bekle(lambda: len(kayitcinin_aldiklari(ev)) >= oncesi + 2, 30,
          aciklama="both documents handed on")
    assert kayitcinin_aldiklari(ev)[oncesi:] == [belge, pdf], kayitcinin_aldiklari(ev)
    time.sleep(1)
    assert masaustu.surec_bul(program, ev) == [pid], "Glifora did not open the document itself"

    # Turning it off gives the type to the next application that opens it.
    gruplar = acici(m, "ps", False)
    assert gruplar["ps"]["acik"] is False and gruplar["ps"]["simdiki"] == "Resim Düzenleyici", gruplar
    assert acici(m, "yok", True) == gruplar, "an unknown group changes nothing"
    print("handed to the window: page got \"dosya\", documents went on to the editor;"
          " opener set, read back and given away")


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--glifora", required=True)
    p.add_argument("--testdata", required=True)
    p.add_argument("--source", required=True)
    p.add_argument("--cli", required=True)
    a = p.parse_args()
    a.testdata = os.path.abspath(a.testdata)
    for arac in ("dbus-monitor", "gdbus", "xwininfo", "update-desktop-database", "dunst"):
        if not shutil.which(arac):
            print("skipped:", arac, "yok")
            return 77

    ev = masaustu.Ev()
    ev.kutuphane([os.path.join(a.testdata, "fonts", "tam.ttf")], {"dil": "tr"})

    def sina(m):
        ortam = m.oturum_ortami()
        # The library indexed beforehand, as any earlier run would have done.
        subprocess.run([a.cli, "scan"], env=ortam, check=True, stdout=subprocess.DEVNULL,
                       timeout=120)
        masaustune_kur(ev, ortam, a.glifora, a.source)
        bildirimler = Bildirimler(ortam, ev.kok)
        try:
            sessiz_acilis(ev, ortam, a.glifora, a.testdata, bildirimler)
            gorsel_ve_belge(ev, ortam, a.glifora, a.testdata, bildirimler)
            pencereye_teslim_ve_acicilar(m, ev, ortam, a.glifora, a.testdata)
        finally:
            bildirimler.kapat()

    return masaustu.calistir(ev, a.glifora, sina)

if __name__ == "__main__":
    sys.exit(main())
