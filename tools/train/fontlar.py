"""The fonts to learn from: every face file under the given folders and in
the given npm package tarballs, grouped by family, with the hold-out rule.

A family is held out (never trained or tuned on) when the first hex digit of
the SHA-1 of its lower-cased name is 0, 1, 2 or 3.
"""
import hashlib
import os
import re
import tarfile

from fontTools.ttLib import TTFont, TTLibError

UZANTILAR = (".ttf", ".otf", ".woff", ".woff2", ".ttc", ".otc")
LATIN = [ord(c) for c in "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"]


def ayrik_mi(aile):
    return hashlib.sha1(aile.lower().encode("utf-8")).hexdigest()[0] in "0123"


def _ad(tt, no):
    ad = tt["name"].getDebugName(no)
    return ad.strip() if ad else None


def yuz_bilgisi(yol):
    """(family, weight, italic) of the file's first face, or None when it
    cannot be read or does not hold the Latin letters."""
    try:
        tt = TTFont(yol, fontNumber=0, lazy=True)
        cmap = tt.getBestCmap() or {}
        if any(c not in cmap for c in LATIN):
            return None
        aile = _ad(tt, 16) or _ad(tt, 1)
        if not aile:
            return None
        os2 = tt["OS/2"] if "OS/2" in tt else None
        # Pictures in letter slots (dingbats, symbol sets) teach nothing about type.
        if (os2 and os2.panose.bFamilyType == 5) or re.search(r"dingbat|symbol", aile, re.I):
            return None
        agirlik = os2.usWeightClass if os2 else 400
        italik = bool(os2 and os2.fsSelection & 1) or "italic" in (_ad(tt, 2) or "").lower()
        return aile, agirlik, italik
    except (TTLibError, Exception):  # damaged fonts are skipped, not fatal
        return None


# In web font packages only the Latin subset files matter here.
_WEB_DOSYASI = re.compile(r"(latin-\d+-(normal|italic)\.woff2|\d+(Regular|Italic|[A-Za-z]+)\.ttf)$")


def paketleri_ac(tarballar, hedef):
    """Unpacks the font files of npm tarballs into `hedef` (once)."""
    for tgz in tarballar:
        klasor = os.path.join(hedef, os.path.basename(tgz)[:-4])
        if os.path.isdir(klasor):
            continue
        os.makedirs(klasor + ".tmp", exist_ok=True)
        try:
            with tarfile.open(tgz) as t:
                for uye in t.getmembers():
                    if uye.isfile() and _WEB_DOSYASI.search(uye.name) and "latin-ext" not in uye.name:
                        uye.name = os.path.basename(uye.name)
                        t.extract(uye, klasor + ".tmp")
        except (tarfile.TarError, OSError):
            pass
        os.replace(klasor + ".tmp", klasor)
        yield klasor


def aileler(klasorler, en_cok_yuz=3):
    """{family: [(path, weight, italic)]}: per family its upright face
    closest to 400 first, then up to en_cok_yuz - 1 others."""
    yuzler = {}
    for kok in klasorler:
        for dizin, _, dosyalar in os.walk(kok):
            for d in sorted(dosyalar):
                if not d.lower().endswith(UZANTILAR):
                    continue
                yol = os.path.join(dizin, d)
                bilgi = yuz_bilgisi(yol)
                if bilgi:
                    aile, agirlik, italik = bilgi
                    yuzler.setdefault(aile, {})[(agirlik, italik)] = yol
    sonuc = {}
    for aile, hepsi in sorted(yuzler.items()):
        sirali = sorted(hepsi.items(), key=lambda kv: (kv[0][1], abs(kv[0][0] - 400), kv[0][0]))
        secilen = [sirali[0]]
        # The others spread over the weights: boldest and lightest first.
        kalan = sorted(sirali[1:], key=lambda kv: -abs(kv[0][0] - 400))
        secilen += kalan[:en_cok_yuz - 1]
        sonuc[aile] = [(yol, a, i) for (a, i), yol in secilen]
    return sonuc
