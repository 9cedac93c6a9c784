#!/usr/bin/env python3
"""Start-up and memory of the real window over a real font folder.

The folder (by default the benchmark font corpus that scripts/test-fonts
installs, else /usr/share/fonts) is the library of a throw-away home; a first
run scans it, then each measured run starts glifora warm under Xvfb and
WebKitWebDriver and times, from the program's process start:

  web process   the WebKitWebProcess starts
  page loaded   the page's DOMContentLoaded (the web view's own clock)
  index         the page holds the library index (polled)
  painted       the library's rows are drawn (polled, then one frame)
  previews      every row on screen shows its drawn preview (or says it has none) (polled)

then the web process's CPU use over the five seconds after the paint. The
last run then scrolls the family list through, a screen per step, and the
list with every style shown, and prints the web process's resident memory
after each pass and after resting. Medians over the runs are printed; this
is a benchmark, not a test.

  bench/window_bench.py --glifora build/bin/glifora [--fonts DIR] [--runs 5]
"""

import argparse
import json
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "e2e", "app"))
import masaustu  # noqa: E402
from masaustu import bekle  # noqa: E402

TICK = os.sysconf("SC_CLK_TCK")


def bos_zaman():
    """Seconds since boot, the clock of /proc/PID/stat's start time."""
    with open("/proc/uptime", encoding="ascii") as f:
        return float(f.read().split()[0])


def surec_baslangici(pid):
    """Epoch seconds at which the process started (to 1/TICK s)."""
    with open(f"/proc/{pid}/stat", encoding="ascii") as f:
        alanlar = f.read().rsplit(")", 1)[1].split()
    baslangic = int(alanlar[19]) / TICK
    return time.time() - (bos_zaman() - baslangic)


def cpu_saniye(pid):
    with open(f"/proc/{pid}/stat", encoding="ascii") as f:
        alanlar = f.read().rsplit(")", 1)[1].split()
    return (int(alanlar[11]) + int(alanlar[12])) / TICK




def mib(pid, alan):
    return masaustu.durum_kb(pid, alan) / 1024


def rss_mib(pid):
    return mib(pid, "VmRSS")


def bellek_durumu(m, pid):
    """Resident MiB, with its anonymous and file parts, and the previews the
    page has had and shows."""
    onizleme = m.betik("return [window.glifora.gelenOnizleme(), window.glifora.hazirOnizleme()]")
    return (rss_mib(pid), mib(pid, "RssAnon"), mib(pid, "RssFile"), mib(pid, "RssShmem"),
            onizleme[0], onizleme[1])




# One poll of the page: its clock, whether it has the index, rows drawn,
# and how many of the rows on screen show their previews and do not yet.
DURUM = """
const g = window.glifora;
const nav = performance.timing;
const satir = [...document.querySelectorAll('#liste .satir:not([hidden])')];
const l = document.querySelector('#liste'); const r = l.getBoundingClientRect();
let hazir = 0, bekleyen = 0;
for (const e of document.querySelectorAll('#liste .satir:not([hidden]) .onizleme')) {
  const b = e.getBoundingClientRect();
  if (b.bottom <= r.top || b.top >= r.bottom) continue;
  if (e.classList.contains('bekliyor')) bekleyen++; else hazir++;
}
return [Date.now(), nav.domContentLoadedEventEnd || 0,
        g ? g.ogeSayisi() : -1, satir.length, hazir, bekleyen];
"""


def olc(m, ev, glifora):
    """One warm start; a dict of seconds from the process start."""
    m.baslat(os.path.abspath(glifora))
    pid = bekle(lambda: (masaustu.surec_bul(glifora, ev) or [None])[0], 30, 0.01,
                aciklama="glifora runs")
    basla = surec_baslangici(pid)
    sonuc = {}
    while True:
        try:
            simdi, dcl, oge, satir, hazir, bekleyen = m.betik(DURUM)
        except AssertionError:
            time.sleep(0.01)
            continue
        s = simdi / 1000 - basla
        if dcl and "page loaded" not in sonuc:
            sonuc["page loaded"] = dcl / 1000 - basla
        if oge > 0 and "index" not in sonuc:
            sonuc["index"] = s
        if satir > 0 and "painted" not in sonuc:
            # The rows are in the document; the paint is the next frame.
            sonuc["painted"] = m.bekleyen_betik(
                "const b = arguments[0];"
                "requestAnimationFrame(() => requestAnimationFrame(() => b(Date.now())));")
            sonuc["painted"] = sonuc["painted"] / 1000 - basla
        if "painted" in sonuc and hazir > 0 and bekleyen == 0:
            sonuc["previews"] = s
            break
        if s > 60:
            raise AssertionError(f"no library after 60 s: {sonuc}")
        time.sleep(0.01)
    wp = masaustu.web_sureci(ev)
    sonuc["web process"] = surec_baslangici(wp) - basla
    once = cpu_saniye(wp)
    time.sleep(5)
    sonuc["web CPU after paint, % of a core"] = (cpu_saniye(wp) - once) / 5 * 100
    sonuc["web RSS after start, MiB"] = rss_mib(wp)
    return sonuc, wp


def kaydir(m, bekleme):
    """Scrolls the list to its end, a screen per step; the number of steps."""
    m.betik("document.querySelector('#liste').scrollTop = 0; return 1;")
    adim = 0
    while True:
        time.sleep(bekleme)
        adim += 1
        if m.betik("const l = document.querySelector('#liste'); const o = l.scrollTop;"
                   "l.scrollTop += l.clientHeight; return l.scrollTop === o;"):
            return adim


def bellek(m, wp):
    satirlar = [("after start", bellek_durumu(m, wp))]
    adim = kaydir(m, 0.25)
    satirlar.append((f"after scrolling the families ({adim} screens)", bellek_durumu(m, wp)))
    time.sleep(10)
    satirlar.append(("  ... and 10 s of rest", bellek_durumu(m, wp)))
    m.betik("document.querySelector('#hepsini-ac').click(); return 1;")
    time.sleep(1)
    adim = kaydir(m, 0.25)
    satirlar.append((f"after scrolling every style ({adim} screens)", bellek_durumu(m, wp)))
    time.sleep(10)
    satirlar.append(("  ... and 10 s of rest", bellek_durumu(m, wp)))
    return satirlar


def varsayilan_klasor():
    corpus = os.environ.get("GLIFORA_FONT_CORPUS") or os.path.join(
        os.environ.get("XDG_CACHE_HOME") or os.path.expanduser("~/.cache"), "glifora",
        "font-corpus")
    return corpus if os.path.isdir(corpus) else "/usr/share/fonts"


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--glifora", required=True)
    p.add_argument("--fonts", default=varsayilan_klasor())
    p.add_argument("--runs", type=int, default=5)
    p.add_argument("--no-memory", action="store_true")
    a = p.parse_args()
    glifora = os.path.abspath(a.glifora)

    ev = masaustu.Ev()
    os.makedirs(ev.destek)
    with open(os.path.join(ev.destek, "ayarlar.json"), "w", encoding="utf-8") as f:
        json.dump({"klasorler": [os.path.abspath(a.fonts)], "dil": "en"}, f)

    olcumler = []
    bellek_satirlari = []

    def sina(m):
        # The first start scans the folder; the measured starts are warm.
        m.baslat(glifora)
        yuzler = bekle(lambda: (lambda d: len(d["fontlar"]) if d["fontlar"] else None)(m.dizin()),
                       900, 1, aciklama="the first scan")
        aileler = len({r[3] for r in m.dizin()["fontlar"] if not r[9]})
        print(f"library: {a.fonts}, {yuzler} faces, {aileler} families")
        time.sleep(3)  # the scan's own "yenile" and the previews settle
        for i in range(a.runs):
            m.oturumu_bitir()
            for pid in masaustu.surec_bul(glifora, ev):
                bekle(lambda: not os.path.exists(f"/proc/{pid}"), 20, aciklama="glifora ends")
            time.sleep(1)
            sonuc, wp = olc(m, ev, glifora)
            olcumler.append(sonuc)
            print(f"run {i + 1}: " + ", ".join(f"{k} {v:.2f}" for k, v in sonuc.items()),
                  flush=True)
            if i == a.runs - 1 and not a.no_memory:
                bellek_satirlari.extend(bellek(m, wp))

    durum = masaustu.calistir(ev, glifora, sina)
    if olcumler:
        print(f"\nwarm start, median of {len(olcumler)} runs (seconds from the process start):")
        for k in olcumler[0]:
            print(f"  {k:36s} {statistics.median(o[k] for o in olcumler):8.2f}")
    if bellek_satirlari:
        print("\nweb process resident memory (MiB: all, anonymous, file, shared;"
              " previews arrived since start, previews drawn now):")
        for ad, (rss, anon, dosya, paylasilan, kume, yuklu) in bellek_satirlari:
            print(f"  {ad:44s} {rss:6.0f} {anon:6.0f} {dosya:6.0f} {paylasilan:6.0f}"
                  f"  {kume:5d} {yuklu:5d}")
    return durum


if __name__ == "__main__":
    sys.exit(main())
