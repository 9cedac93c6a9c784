#!/usr/bin/env python3
"""End to end: the window open while the command line changes the library.

glifora-cli activates and deactivates faces while the real window runs under
Xvfb: the page's family switches and its count of active faces follow
within moments, without any action in the window. After the command line
turned everything off, a switch clicked in the window activates that one
family only: the stored active set, the session links, what a new fc-list
process sees and what `glifora-cli active` lists agree. Exits 77 (skipped)
only when the desktop itself cannot run here.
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

# How long the page may take to follow a change made elsewhere; the program
# reads the change within a fraction of that.
IZLEME_SURESI = 3.0

SAYFA_DURUMU = (
    "const d = {};"
    "for (const s of document.querySelectorAll('.satir.aile'))"
    "  d[s.querySelector('.aile-ad').textContent] = s.querySelector('.anahtar')"
    "    .getAttribute('aria-checked');"
    "const n = document.getElementById('acik-sayisi').textContent.match(/\\d+/);"
    "return [d, n ? Number(n[0]) : -1];")


def komut(cli, ev, *argumanlar):
    sonuc = subprocess.run([cli, *argumanlar], env=ev.ortam(), capture_output=True, text=True,
                           timeout=60)
    assert sonuc.returncode == 0, (argumanlar, sonuc.stdout, sonuc.stderr)
    return sonuc.stdout


def izle(m, beklenen_aileler, beklenen_sayi, neden):
    """Waits until the page shows exactly these families on; the time taken."""
    bas = time.monotonic()

    def tamam():
        aileler, sayi = m.betik(SAYFA_DURUMU)
        acik = {a for a, durum in aileler.items() if durum != "false"}
        return acik == set(beklenen_aileler) and sayi == beklenen_sayi

    bekle(tamam, IZLEME_SURESI, aralik=0.05, aciklama=neden)
    return time.monotonic() - bas


def anlasiyor_mu(ev, cli, beklenen_idler, yuzler):
    """The stored set, the session links, fc-list and the command line agree."""
    with open(os.path.join(ev.destek, "etkin.json"), encoding="utf-8") as f:
        saklanan = {int(k) for k in json.load(f)}
    assert saklanan == set(beklenen_idler), saklanan
    klasor = os.path.join(ev.kok, "runtime", "glifora", "fonts")
    baglar = {os.readlink(os.path.join(klasor, b)) for b in os.listdir(klasor)
              if not b.startswith(".")}
    dosyalar = {os.path.realpath(yuzler[i][1]) for i in beklenen_idler}
    assert baglar == dosyalar, (baglar, dosyalar)
    gorunen = ev.fc_list()
    for i, (ps, _) in yuzler.items():
        assert (ps in gorunen) == (i in beklenen_idler), (ps, beklenen_idler)
    aktif = json.loads(komut(cli, ev, "active", "--json"))
    assert {int(k) for k in aktif} == set(beklenen_idler), aktif


def sina(m, ev, program, cli):
    m.baslat(program)
    d = bekle(lambda: (lambda x: x if len(x["fontlar"]) == 4 else None)(m.dizin()), 60,
              aciklama="the start-up scan")
    bekle(lambda: m.betik("return document.querySelectorAll('.satir.aile').length") == 4, 30,
          aciklama="four families on the page")
    liste = json.loads(komut(cli, ev, "list", "--json"))
    yuzler = {y["id"]: (y["ps"], y["yol"]) for y in liste}
    aile = {y["id"]: y["aile"] for y in liste}
    idler = sorted(yuzler)
    a, b, c = idler[0], idler[1], idler[2]

    izle(m, [], 0, "nothing active at first")
    komut(cli, ev, "activate", str(a), str(b))
    sure = izle(m, [aile[a], aile[b]], 2, "command-line activation shown")
    print(f"command line activated two faces: the page followed in {sure:.2f} s")

    komut(cli, ev, "deactivate", str(a))
    sure = izle(m, [aile[b]], 1, "command-line deactivation shown")
    print(f"command line deactivated one face: the page followed in {sure:.2f} s")

    komut(cli, ev, "deactivate", "--all")
    sure = izle(m, [], 0, "command-line deactivate --all shown")
    print(f"command line deactivated everything: the page followed in {sure:.2f} s")

    # The window's own activation starts from what the command line left.
    anahtar = m.betik(
        "for (const s of document.querySelectorAll('.satir.aile'))"
        "  if (s.querySelector('.aile-ad').textContent === arguments[0])"
        "    return s.querySelector('.anahtar');"
        "return null;", aile[c])
    assert anahtar, f"no switch for {aile[c]}"
    m.s("POST", f"/element/{next(iter(anahtar.values()))}/click", {})
    izle(m, [aile[c]], 1, "the window's activation shown")
    bekle(lambda: os.path.exists(os.path.join(ev.destek, "etkin.json")) and
          json.load(open(os.path.join(ev.destek, "etkin.json"), encoding="utf-8")) != {}, 10,
          aciklama="the activation stored")
    anlasiyor_mu(ev, cli, [c], yuzler)
    print("window activation after the command line's: stored set, links, fc-list and"
          " glifora-cli active agree")

    # And once more the other way: the window's activation, then the command line's.
    komut(cli, ev, "activate", str(a))
    izle(m, [aile[a], aile[c]], 2, "command-line activation beside the window's")
    anlasiyor_mu(ev, cli, [a, c], yuzler)
    print("command line after the window: all four views agree")


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--glifora", required=True)
    p.add_argument("--cli", required=True)
    p.add_argument("--testdata", required=True)
    a = p.parse_args()

    ev = masaustu.Ev()
    ev.kutuphane([os.path.join(a.testdata, "fonts", d)
                  for d in ("tam.ttf", "yazi.ttf", "kubik.otf", "Deneme Yazı.otf")], {"dil": "tr"})
    return masaustu.calistir(ev, a.glifora, lambda m: sina(m, ev, a.glifora, a.cli))


if __name__ == "__main__":
    sys.exit(main())
