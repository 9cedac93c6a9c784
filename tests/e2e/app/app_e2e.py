#!/usr/bin/env python3
"""End to end: the real glifora under Xvfb in a temporary home with a small
library, driven through WebKitWebDriver.

The page loads through the glifora scheme, a face's preview is drawn with its
own font, a rescan reports its progress to the page, drags from another
program are taken only when they carry files, switching the family on makes a new fc-list see it, the channel
answers bad messages as it should, the scheme serves nothing outside the
page and the library, and closing the window with "cikistaKapat" on
deactivates the face, as does SIGTERM; a login-item start restores the
active set and quits by itself; a second start hands over to the first, and
a start with files stays silent and quits by itself. Exits 77 (skipped) only when the desktop itself cannot
run here.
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


def fontlar(testdata):
    return [os.path.join(testdata, "fonts", d)
            for d in ("tam.ttf", "yazi.ttf", "kubik.otf", "Deneme Yazı.otf")]


def kimlik(d, ps):
    for satir in d["fontlar"]:
        if satir[5] == ps and satir[9] == 0:
            return satir[0]
    return None


def surukleme(m, ev, kaynak):
    """Drags from a window of another program onto the view: a text snippet
    and a web link (an address in text/uri-list, as browsers drag links) are
    refused without a word; files light the drop up ("birak" true, then
    false on leaving or dropping) and never navigate the view away."""
    belge = os.path.join(ev.kok, "belge.pdf")
    with open(belge, "wb") as f:
        f.write(b"%PDF-1.4\n")
    ortam = ev.ortam()
    ortam["DISPLAY"] = m.ekran
    fare = masaustu.Fare(m.ekran)
    # The window is centred on the screen; this is inside its web view.
    ic = (700, 500)
    try:
        for kip, deger in (("metin", "Merhaba"), ("adres", "https://example.invalid/yazi.ttf"),
                           ("dosya", belge)):
            surec = subprocess.Popen([kaynak, kip, deger], env=ortam, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL, text=True)
            try:
                assert surec.stdout.readline().strip() == "hazir"
                time.sleep(0.3)
                birak = lambda: [v for ad, v in m.betik("return window.gelenler") if ad == "birak"]
                m.betik("window.gelenler = []; return 1;")
                fare.git(40, 40)
                fare.tus(True)
                fare.git(60, 60, adim=5)
                fare.git(*ic)
                time.sleep(1.0)
                if kip != "dosya":
                    assert birak() == [], (kip, birak())
                    fare.tus(False)
                    time.sleep(0.5)
                    assert birak() == [], (kip, birak())
                    assert not any(ad == "dosya" for ad, _ in m.betik("return window.gelenler"))
                else:
                    bekle(lambda: birak() == [True], 5, aciklama="birak true")
                    fare.git(40, 40)
                    bekle(lambda: birak() == [True, False], 5, aciklama="birak false on leaving")
                    fare.git(*ic)
                    bekle(lambda: birak() == [True, False, True], 5, aciklama="birak true again")
                    fare.tus(False)
                    bekle(lambda: birak()[-1:] == [False], 5, aciklama="birak false on dropping")
                time.sleep(0.5)
                assert m.s("GET", "/url") == SAYFA, "a drop navigated the view"
            finally:
                surec.terminate()
                surec.wait()
    finally:
        fare.kapat()
    print("drags: text and web links refused silently; files light the drop up, the view stays")


def denetle(m, ev, program, goruntu, surukle_kaynagi=None):
    # The page came through the scheme and defined its event function.
    bekle(lambda: m.s("GET", "/url") == SAYFA, 60, aciklama="the page's address")
    bekle(lambda: m.betik("return document.readyState === 'complete' && typeof window.olay"
                          " === 'function'"), 60, aciklama="the page has loaded")
    print("page loaded through", SAYFA)

    # The start-up scan fills the library; the index says so.
    d = bekle(lambda: (lambda x: x if len(x["fontlar"]) == 4 else None)(m.dizin()), 60,
              aciklama="the start-up scan")
    tam = kimlik(d, "GliforaTam-Regular")
    assert tam is not None, d["fontlar"]
    # The page learnt of the scan's end from the "yenile" event.
    bekle(lambda: m.betik("return document.querySelectorAll('.satir.aile').length") == 4, 30,
          aciklama="four families on the page")
    assert d["dil"] == "tr" and d["uygSurum"], d
    print("index:", len(d["fontlar"]), "faces")

    # A rescan asked for by the page: its progress reaches the page as
    # "tarama" events, its end as the reply.
    m.betik("const asil = window.olay; window.gelenler = [];"
            "window.olay = (ad, veri) => { window.gelenler.push([ad, veri]); return asil(ad, veri); };"
            "return 1;")
    durum, yanit = m.api({"yol": "tara"})
    assert durum == "ok" and len(json.loads(yanit)["fontlar"]) == 4, (durum, yanit[:200])
    gelenler = bekle(lambda: m.betik("return window.gelenler"), 10, aciklama="events")
    assert ["tarama", {"bitti": 4, "toplam": 4}] in gelenler, gelenler
    assert not any(ad == "yenile" for ad, _ in gelenler), "a scan with a reply sends no yenile"
    print("rescan: progress events", gelenler)

    # Channel errors and bad arguments through the real channel.
    durumlar = [
        ("metin", ("hata", "istek yok")),
        ([1, 2], ("hata", "istek yok")),
        ({"x": 1}, ("hata", "istek yok")),
        ({"yol": "Dizin"}, ("hata", "bilinmeyen istek: Dizin")),
        ({"yol": "goster", "id": 10 ** 30}, ("ok", '{"ok":true}')),
        ({"yol": "kapat", "idler": "hepsi"}, None),
        ({"yol": "kopyala", "metin": "ğ" * 2_000_000}, ("ok", '{"ok":true}')),
    ]
    for ileti, beklenen in durumlar:
        cevap = m.api(ileti)
        if beklenen is None:
            assert cevap[0] == "ok" and json.loads(cevap[1]) == {"etkin": []}, cevap
        else:
            assert tuple(cevap) == beklenen, (str(ileti)[:60], cevap)
    print("channel errors: ok")

    # Only the page's files, the library's faces and their previews are
    # served: page files are fetched from the page's own host, faces loaded
    # as fonts, previews as images.
    durum = m.bekleyen_betik(
        "const bitti = arguments[arguments.length - 1];"
        "const sayfa = arguments[0].map(u => fetch(u).then(r => r.status, e => 'hata'));"
        "const yuz = arguments[1].map((u, i) => new FontFace('deneme' + i, `url(${u})`).load()"
        "  .then(() => 'yuklendi', () => 'hata'));"
        "const resim = arguments[2].map((u) => new Promise((coz) => {"
        "  const r = new Image(); r.onload = () => coz(r.naturalWidth > 0 ? 'yuklendi' : 'bos');"
        "  r.onerror = () => coz('hata'); r.src = u; }));"
        "Promise.all([...sayfa, ...yuz, ...resim]).then(bitti);",
        # The URL parser resolves "%2e%2e" like "..": that is the page's root.
        ["glifora://app/../x", "glifora://app/..%2Findex.html", "glifora://app/%2e%2e",
         "glifora://app/index.html"],
        ["glifora://f/../../etc/passwd", "glifora://f/%2e%2e%2f%2e%2e%2fetc%2fpasswd",
         "glifora://f/999999", f"glifora://f/{tam}"],
        [f"glifora://p/{tam}?m=Hamburgefonts&b=40", "glifora://p/999999?m=x",
         f"glifora://p/{tam}?m=x&b=9999"])
    assert durum == [404, 404, 200, 200, "hata", "hata", "hata", "yuklendi",
                     "yuklendi", "hata", "hata"], durum
    print("scheme answers:", durum)

    # Navigation anywhere else is refused.
    m.betik("location.href = 'https://example.invalid/'; return 1;")
    time.sleep(1)
    assert m.s("GET", "/url") == SAYFA

    # The family's preview is the face's own, drawn by the program.
    bekle(lambda: m.betik(
        "const e = document.querySelector(`.onizleme.hazir[data-id='${arguments[0]}'] img`);"
        "return !!e && e.naturalWidth > 100 && e.src.startsWith(`glifora://p/${arguments[0]}?`);",
        tam), 30, aciklama="the preview drawn")
    print("preview drawn in its own face")

    png = m.ekran_goruntusu()
    with open(goruntu, "wb") as f:
        f.write(png)
    genislik, yukseklik, renk = masaustu.renk_sayisi(png)
    assert genislik >= 900 and yukseklik >= 560, (genislik, yukseklik)
    assert renk >= 16, f"the screenshot looks blank: {renk} colours"
    print(f"screenshot {genislik}x{yukseklik}, {renk} colours")

    if surukle_kaynagi:
        surukleme(m, ev, surukle_kaynagi)

    # Switching the family on activates it for new processes.
    assert "GliforaTam-Regular" not in ev.fc_list()
    anahtar = m.betik(
        "for (const s of document.querySelectorAll('.satir.aile'))"
        "  if (s.querySelector('.aile-ad').textContent === 'Glifora Tam')"
        "    return s.querySelector('.anahtar');"
        "return null;")
    assert anahtar, "no switch for the family Glifora Tam"
    eid = next(iter(anahtar.values()))
    m.s("POST", f"/element/{eid}/click", {})
    bekle(lambda: tam in m.dizin()["etkin"], 15, aciklama="the face is active")
    bekle(lambda: "GliforaTam-Regular" in ev.fc_list(), 15, aciklama="fc-list sees the face")
    print("switched on: fc-list sees GliforaTam-Regular")

    # Closing the window quits; with cikistaKapat on the face goes.
    pidler = masaustu.surec_bul(program, ev)
    assert len(pidler) == 1, pidler
    m.s("DELETE", "/window")
    bekle(lambda: not masaustu.surec_bul(program, ev), 30, aciklama="the program quits")
    m.oturum = None
    assert "GliforaTam-Regular" not in ev.fc_list()
    with open(os.path.join(ev.destek, "etkin.json"), encoding="utf-8") as f:
        assert json.load(f) == {}
    # The window's frame is kept for the next run.
    with open(os.path.join(ev.kok, "config", "glifora", "pencere.ini"), encoding="utf-8") as f:
        cerceve = f.read()
    assert "[GliforaAna]" in cerceve and "width=" in cerceve, cerceve
    print("window closed: program quit, face deactivated, frame kept")


def oturum_ac(m, program):
    """A new WebDriver session with a fresh glifora; the pid and the index."""
    m.oturumu_bitir()
    m.baslat(program)
    bekle(lambda: m.betik("return document.readyState === 'complete'"), 60,
          aciklama="the page has loaded")
    return m.dizin()


def sonlandirma_ve_giris(m, ev, program):
    oturum_klasoru = os.path.join(ev.kok, "runtime", "glifora", "fonts")

    # SIGTERM is a normal quit: with cikistaKapat on the face goes.
    d = oturum_ac(m, program)
    tam = kimlik(d, "GliforaTam-Regular")
    durum, yanit = m.api({"yol": "ac", "idler": [tam]})
    assert durum == "ok" and json.loads(yanit)["etkin"] == [tam], yanit
    assert "GliforaTam-Regular" in ev.fc_list()
    (pid,) = masaustu.surec_bul(program, ev)
    os.kill(pid, signal.SIGTERM)
    bekle(lambda: not masaustu.surec_bul(program, ev), 30, aciklama="quit on SIGTERM")
    assert "GliforaTam-Regular" not in ev.fc_list()
    print("SIGTERM: program quit, face deactivated")

    # A run that ends abnormally leaves the face active; the login session
    # ends (its font links go); a login-item start restores the face, shows
    # no window and quits by itself without deactivating anything.
    oturum_ac(m, program)
    m.api({"yol": "ac", "idler": [tam]})
    (pid,) = masaustu.surec_bul(program, ev)
    os.kill(pid, signal.SIGKILL)
    bekle(lambda: not masaustu.surec_bul(program, ev), 30, aciklama="killed")
    m.oturum = None
    for bag in os.listdir(oturum_klasoru):
        os.unlink(os.path.join(oturum_klasoru, bag))
    assert "GliforaTam-Regular" not in ev.fc_list()
    ortam = ev.ortam()
    ortam["DISPLAY"] = m.ekran
    sonuc = subprocess.run(["dbus-run-session", "--", program, "--login-item"], env=ortam,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
    assert sonuc.returncode == 0, sonuc.returncode
    assert "GliforaTam-Regular" in ev.fc_list()
    with open(os.path.join(ev.destek, "etkin.json"), encoding="utf-8") as f:
        assert list(json.load(f)) == [str(tam)]
    print("login item: face restored, nothing deactivated on the way out")


def tek_ornek_ve_sessiz(m, ev, program):
    """One instance per session, its menu actions on the session bus; a start
    with files opens no window and ends by itself."""
    # The face restored by the login item is still active; quitting must not
    # be what deactivates it here.
    ayar_dosyasi = os.path.join(ev.destek, "ayarlar.json")
    with open(ayar_dosyasi, encoding="utf-8") as f:
        ayar = json.load(f)
    with open(ayar_dosyasi, "w", encoding="utf-8") as f:
        json.dump(dict(ayar, cikistaKapat=False), f)
    ortam = ev.ortam()
    ortam["DISPLAY"] = m.ekran
    belge = os.path.join(ev.kok, "belge.psd")
    with open(belge, "wb") as f:
        f.write(b"8BPS")
    betik = (
        'set -u; gorunur() { fc-list -f "%{postscriptname}\\n" | grep -qx GliforaTam-Regular; };'
        ' "$1" & ilk=$!;'
        # Wait until the first instance owns its name on the bus.
        ' for i in $(seq 150); do gdbus call --session --dest org.freedesktop.DBus'
        '   --object-path /org/freedesktop/DBus --method org.freedesktop.DBus.NameHasOwner'
        '   com.ardenmoor.glifora | grep -q true && break; sleep 0.2; done; sleep 1;'
        ' gorunur; echo "once $?";'
        # The menu item "Açık Fontların Hepsini Kapat" through the exported actions;
        # the page carries it out once it holds the library.
        ' gdbus call --session --dest com.ardenmoor.glifora --object-path /com/ardenmoor/glifora'
        '   --method org.gtk.Actions.Activate hepsiniKapat "[]" "{}" >/dev/null; echo "menu $?";'
        ' for i in $(seq 100); do gorunur || break; sleep 0.2; done; gorunur; echo "sonra $?";'
        # A second start hands over to the first and ends at once.
        ' timeout 20 "$1"; echo "ikinci $?";'
        ' kill -TERM $ilk; wait $ilk; echo "ilk $?";'
        # Files on the first start: a silent run that quits 9 s later.
        ' bas=$(date +%s); timeout 60 "$1" "$2"; echo "sessiz $? $(( $(date +%s) - bas ))"')
    sonuc = subprocess.run(["dbus-run-session", "--", "bash", "-c", betik, "betik", program, belge],
                           env=ortam, capture_output=True, text=True, timeout=180)
    satirlar = dict(satir.split(" ", 1) for satir in sonuc.stdout.split("\n") if " " in satir)
    beklenen = {"once": "0", "menu": "0", "sonra": "1", "ikinci": "0", "ilk": "0"}
    assert {k: satirlar.get(k) for k in beklenen} == beklenen, sonuc.stdout + sonuc.stderr[-2000:]
    with open(os.path.join(ev.destek, "etkin.json"), encoding="utf-8") as f:
        assert json.load(f) == {}
    durum, sure = satirlar.get("sessiz", "- 0").split()
    assert durum == "0" and 8 <= int(sure) <= 40, sonuc.stdout
    print("menu action deactivated every face; second start handed over;"
          f" silent run quit after {sure} s")


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--glifora", required=True)
    p.add_argument("--testdata", required=True)
    p.add_argument("--screenshot", default=None)
    p.add_argument("--drag-source", default=None)
    a = p.parse_args()

    ev = masaustu.Ev()
    ev.kutuphane(fontlar(a.testdata), {"cikistaKapat": True, "dil": "tr"})

    def sina(m):
        m.baslat(a.glifora)
        denetle(m, ev, a.glifora, a.screenshot or os.path.join(ev.kok, "ekran.png"), a.drag_source)
        sonlandirma_ve_giris(m, ev, a.glifora)
        tek_ornek_ve_sessiz(m, ev, a.glifora)

    return masaustu.calistir(ev, a.glifora, sina)

if __name__ == "__main__":
    sys.exit(main())
