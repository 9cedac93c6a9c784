#!/usr/bin/env python3
"""End to end: from a picture to an active font with the real glifora.

The library holds a copy of the font the test picture is set in (DejaVu
Sans, hidden from this home's fontconfig so that the copy is a font of its
own) beside a fixture font. A first start with the picture on the command
line opens the window and the finder, which reads the line, lists the
copy among the library faces, and its switch makes the face active for a new
fc-list. Exits 77 (skipped) only when the desktop itself cannot run here.
"""

import argparse
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import masaustu  # noqa: E402
from masaustu import bekle  # noqa: E402

# The picture's lettering (tools/fixture_images/make_images.sh).
YAZI_AILESI = "DejaVu Sans"
YAZI_PS = "DejaVuSans"


def bulucudaki_yuzler(m):
    """(face name, switch) of the finder's library rows, once it shows a result."""
    return m.betik(
        "const d = document.getElementById('bulucu');"
        "if (!d || !d.open || d.querySelector('.bf-sonuc').hidden) return null;"
        "return [document.getElementById('bf-metin').value,"
        "  [...d.querySelectorAll('#bf-yuzler .bf-yuz')].map((s) =>"
        "    [s.querySelector('.bf-ad').textContent, s.querySelector('.anahtar')])];")


def gorselden_etkin_yaziya(m, ev, program, cli, gorsel):
    # The library indexed beforehand, as any earlier run would have done.
    subprocess.run([cli, "scan"], env=ev.ortam(), check=True, stdout=subprocess.DEVNULL,
                   timeout=120)
    assert YAZI_PS not in ev.fc_list(), "the system's copy is hidden"
    # A first start with the picture on its command line.
    m.baslat(program, ("--automation", gorsel))
    metin, yuzler = bekle(lambda: bulucudaki_yuzler(m), 60, aciklama="the finder's result")
    assert metin == "Hamburgefonts", metin
    adlar = [ad for ad, _ in yuzler]
    assert adlar and adlar[0].startswith(YAZI_AILESI), adlar
    print(f"picture on the command line: the finder read {metin!r}; library faces {adlar}")

    # Its switch activates the face for new processes.
    anahtar = yuzler[0][1]
    m.s("POST", f"/element/{next(iter(anahtar.values()))}/click", {})
    kopya = next(s[0] for s in m.dizin()["fontlar"] if s[5] == YAZI_PS)
    bekle(lambda: kopya in m.dizin()["etkin"], 15, aciklama="the face is active")
    bekle(lambda: YAZI_PS in ev.fc_list(), 15, aciklama="fc-list sees the face")
    bekle(lambda: m.betik("return document.querySelector('#bf-yuzler .anahtar')"
                          ".getAttribute('aria-checked') === 'true'"), 15,
          aciklama="the finder's switch shows it on")
    print(f"switched on in the finder: fc-list sees {YAZI_PS}")


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--glifora", required=True)
    p.add_argument("--testdata", required=True)
    p.add_argument("--cli", required=True)
    a = p.parse_args()
    a.testdata = os.path.abspath(a.testdata)
    sistemdeki = subprocess.run(["fc-match", "-f", "%{file}", YAZI_AILESI], capture_output=True,
                                text=True, timeout=60).stdout
    assert os.path.basename(sistemdeki) == "DejaVuSans.ttf", f"{YAZI_AILESI} is {sistemdeki!r}"

    ev = masaustu.Ev()
    ev.sistemden_gizle([sistemdeki])
    ev.kutuphane([sistemdeki, os.path.join(a.testdata, "fonts", "tam.ttf")], {"dil": "tr"})

    def sina(m):
        gorselden_etkin_yaziya(m, ev, a.glifora, a.cli,
                               os.path.join(a.testdata, "images", "satir.png"))

    return masaustu.calistir(ev, a.glifora, sina)


if __name__ == "__main__":
    sys.exit(main())
