#!/usr/bin/env python3
"""End to end: the default-opener switch of a program that the desktop does
not know yet (started from the build tree, never registered).

- Turning the Photoshop opener on registers the program's desktop entry (its
  Exec line holding this program) and MIME package under the home's
  XDG_DATA_HOME, and the system then records Glifora as the opener.
- Where the entry cannot be written (applications/ is a file), the reply
  says why and the status stays as the system has it.

Exits 77 (skipped) only when the desktop itself cannot run here.
"""

import argparse
import json
import os
import sys

import masaustu

KIMLIK = "com.ardenmoor.glifora.desktop"
PSD = "image/vnd.adobe.photoshop"


def acici(m, acik):
    durum, yanit = m.api({"yol": "aciciYaz", "tur": "ps", "acik": acik})
    assert durum == "ok", yanit
    return json.loads(yanit)


def kayitsiz_acilir(m, ev, program):
    m.baslat(program)
    masaustu.bekle(lambda: m.betik("return document.documentElement.dataset.hazir === '1'"), 60,
                   aciklama="the page is ready")
    giris = os.path.join(ev.kok, "data", "applications", KIMLIK)
    assert not os.path.exists(giris)
    yanit = acici(m, True)
    assert "hata" not in yanit, yanit
    assert yanit["liste"][0]["acik"] is True, yanit
    with open(giris, encoding="utf-8") as f:
        assert f"Exec={program} %U" in f.read()
    assert os.path.isfile(os.path.join(ev.kok, "data", "mime", "packages",
                                       "com.ardenmoor.glifora.xml"))
    with open(os.path.join(ev.kok, "config", "mimeapps.list"), encoding="utf-8") as f:
        assert f"{PSD}={KIMLIK}" in f.read()
    print("unregistered program: the opener switch registered it and took the type")


def kayit_yazilamaz(m, program):
    m.baslat(program)
    masaustu.bekle(lambda: m.betik("return document.documentElement.dataset.hazir === '1'"), 60,
                   aciklama="the page is ready")
    yanit = acici(m, True)
    assert "kaydedilemedi" in yanit.get("hata", "") and "applications" in yanit["hata"], yanit
    assert yanit["liste"][0]["acik"] is False, yanit
    print("entry not writable: the reply says why, the status stays")


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--glifora", required=True)
    a = p.parse_args()
    program = os.path.abspath(a.glifora)

    ev = masaustu.Ev()
    ev.kutuphane([], {"dil": "tr"})
    durum = masaustu.calistir(ev, program, lambda m: kayitsiz_acilir(m, ev, program))
    if durum != 0:
        return durum

    ev = masaustu.Ev()
    ev.kutuphane([], {"dil": "tr"})
    with open(os.path.join(ev.kok, "data", "applications"), "w", encoding="utf-8"):
        pass
    return masaustu.calistir(ev, program, lambda m: kayit_yazilamaz(m, program))


if __name__ == "__main__":
    sys.exit(main())
