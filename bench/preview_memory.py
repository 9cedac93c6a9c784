#!/usr/bin/env python3
"""Memory of the web process while the real window shows previews of large
font collections.

A library of copies of the system's Noto CJK collections (Debian's
fonts-noto-cjk: NotoSansCJK-*.ttc and NotoSerifCJK-*.ttc, about 20 MB and up
to ten faces each) is shown in the real glifora under Xvfb; the list is
expanded to one row per face and scrolled down until about --faces previews
have loaded. The resident memory of the WebKitWebProcess is printed along
the way. The run stops early, saying so, when the machine's free memory runs
low.

  bench/preview_memory.py --glifora build-bench/bin/glifora [--faces 500]
"""

import argparse
import math
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "e2e", "app"))
import masaustu  # noqa: E402
from masaustu import bekle  # noqa: E402

# Below this much free memory on the machine the run stops.
EN_AZ_BOS = 4 << 30


def koleksiyonlar():
    cikti = subprocess.run(["fc-list", "-f", "%{file}\n"], capture_output=True, text=True).stdout
    return sorted({d for d in cikti.split("\n")
                   if os.path.basename(d).startswith(("NotoSansCJK-", "NotoSerifCJK-"))
                   and d.endswith(".ttc")})


def yuz_sayisi(yol):
    with open(yol, "rb") as f:
        bas = f.read(12)
    return int.from_bytes(bas[8:12], "big") if bas[:4] == b"ttcf" else 1




def bos_bellek():
    with open("/proc/meminfo", encoding="utf-8") as f:
        for satir in f:
            if satir.startswith("MemAvailable:"):
                return int(satir.split()[1]) << 10
    return 0




def olc(m, ev, hedef):
    dizin = lambda: __import__("json").loads(m.api({"yol": "dizin"})[1])
    d = bekle(lambda: (lambda x: x if len(x["fontlar"]) >= hedef else None)(dizin()), 600,
              aralik=1, aciklama="the start-up scan")
    print(f"library: {len(d['fontlar'])} faces")
    bekle(lambda: m.betik("return window.glifora && window.glifora.hazir"), 60,
          aciklama="the page is ready")
    pid = masaustu.web_sureci(ev)
    assert pid, "no WebKitWebProcess"

    def mib(alan):
        return masaustu.durum_kb(pid, alan) / 1024

    def satir(yuklu, sure):
        print(f"{yuklu:5d} previews loaded  {sure:6.1f} s   web process RSS "
              f"{mib('VmRSS'):8.0f} MiB (anonymous {mib('RssAnon'):.0f},"
              f" shared {mib('RssShmem'):.0f}, file {mib('RssFile'):.0f})", flush=True)

    baslangic = time.monotonic()
    satir(0, 0)
    m.betik("document.querySelector('#hepsini-ac').click(); return 1;")
    time.sleep(1)
    yuklu = lambda: m.betik("return window.glifora.gelenOnizleme()")
    son_yazilan = 0

    def dinlen():
        # The rows on screen have their previews once the count rests for a
        # while (a large face takes a second or more to load).
        onceki = -1
        while yuklu() != onceki:
            onceki = yuklu()
            time.sleep(2)
        return onceki

    while True:
        n = dinlen()
        if n >= son_yazilan + 100 or n >= hedef:
            satir(n, time.monotonic() - baslangic)
            son_yazilan = n - n % 100
        if n >= hedef:
            break
        if bos_bellek() < EN_AZ_BOS:
            satir(n, time.monotonic() - baslangic)
            print(f"stopped early: less than {EN_AZ_BOS >> 30} GiB of memory left on the machine")
            break
        sona = m.betik("const l = document.querySelector('#liste');"
                       "const once = l.scrollTop; l.scrollTop += l.clientHeight;"
                       "return l.scrollTop === once;")
        if sona:
            satir(dinlen(), time.monotonic() - baslangic)
            print("end of the list")
            break


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--glifora", required=True)
    p.add_argument("--faces", type=int, default=500)
    a = p.parse_args()

    kaynak = koleksiyonlar()
    if not kaynak:
        print("skipped: no Noto CJK collections (Debian package fonts-noto-cjk)")
        return 0
    takim = sum(yuz_sayisi(k) for k in kaynak)
    kopya = math.ceil(a.faces / takim)
    boyut = sum(os.path.getsize(k) for k in kaynak)
    print(f"{len(kaynak)} collections, {takim} faces, {boyut / 1e6:.0f} MB;"
          f" {kopya} copies of them in the library")

    ev = masaustu.Ev()
    klasor = ev.kutuphane([], {"dil": "en"})
    for i in range(kopya):
        alt = os.path.join(klasor, f"kopya{i:02d}")
        os.makedirs(alt)
        for k in kaynak:
            os.symlink(k, os.path.join(alt, os.path.basename(k)))

    def sina(m):
        m.baslat(os.path.abspath(a.glifora))
        olc(m, ev, min(a.faces, takim * kopya))

    return masaustu.calistir(ev, a.glifora, sina)


if __name__ == "__main__":
    sys.exit(main())
