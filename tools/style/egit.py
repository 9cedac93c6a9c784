#!/usr/bin/python3
"""Trains the style classifier and writes features/stil_modeli.inc.

  scripts/build && /usr/bin/python3 tools/style/egit.py

Data: the font corpus that scripts/test-fonts installs (GLIFORA_FONT_CORPUS,
else ~/.cache/glifora/font-corpus). A Google family's class is its category
(sans-serif, serif, handwriting -> yazi, monospace -> mono); display families
and the Debian packages' families take theirs from etiketler.tsv. Faces whose
flags settle their class (monospaced, symbol, "mono" in the name) never reach
the classifier and are left out here too. The inputs are measured by the C++
code itself (build/bin/style_features).

Hold-out: a family whose lower-cased name's SHA-1 begins with 0-3 is never
trained on (tools/train/fontlar.py, the embedding network's rule). Families
that share their first word (Roboto, Roboto Slab, Roboto Mono; Noto Sans,
Noto Serif) are one group, and a group with any held-out family is held out
whole, so no family is judged by a network that saw its relatives.

Writes features/stil_modeli.inc, tools/style/bolum.tsv (each labelled family,
its class and side, read by bench/style.cpp) and
testdata/features/stil_kontrol.tsv (the inputs and the probabilities this
script computes for the fixture fonts, which the features test compares with
the C++ inference).
"""
import argparse
import json
import os
import subprocess
import sys

import numpy as np

BURASI = os.path.dirname(os.path.abspath(__file__))
KOK = os.path.dirname(os.path.dirname(BURASI))
sys.path.insert(0, BURASI)
sys.path.append(os.path.join(KOK, "tools", "train"))
import stil_agi as model  # noqa: E402
from fontlar import ayrik_mi  # noqa: E402

KATEGORI = {"sans-serif": "sans", "serif": "serif", "handwriting": "yazi", "monospace": "mono"}
UZANTILAR = (".ttf", ".otf", ".ttc", ".otc")


def derlem_klasoru():
    if os.environ.get("GLIFORA_FONT_CORPUS"):
        return os.environ["GLIFORA_FONT_CORPUS"]
    onbellek = os.environ.get("XDG_CACHE_HOME") or os.path.expanduser("~/.cache")
    return os.path.join(onbellek, "glifora", "font-corpus")


def etiket_tablosu():
    tablo = {}
    with open(os.path.join(BURASI, "etiketler.tsv"), encoding="utf-8") as f:
        for satir in f:
            if satir.startswith("#") or not satir.strip():
                continue
            aile, sinif = satir.rstrip("\n").split("\t")
            tablo[aile] = sinif
    return tablo


def olc(arac, yollar):
    """[(path, face number, family, settled class, inputs)] per face."""
    cikti = subprocess.run([arac], input="\n".join(yollar) + "\n", capture_output=True,
                           text=True, check=True).stdout
    yuzler = []
    for satir in cikti.splitlines():
        p = satir.split("\t")
        yuzler.append((p[0], int(p[1]), p[2], p[4], np.array([float(v) for v in p[5:]])))
    return yuzler


def grup(aile):
    return aile.lower().split()[0] if aile.strip() else aile


def ornekler(derlem, arac, tablo):
    """[(family, class, inputs, italic)] of the labelled faces the classifier sees."""
    aileler = {}  # file path -> (family, class)
    with open(os.path.join(derlem, "corpus.json"), encoding="utf-8") as f:
        for a in json.load(f):
            sinif = tablo.get(a["family"], KATEGORI.get(a["category"]))
            if sinif and sinif != "-":
                for d in a["files"]:
                    aileler[os.path.join(derlem, d)] = (a["family"], sinif)
    debian = []
    for kok, _, dosyalar in os.walk(os.path.join(derlem, "debian")):
        debian += [os.path.join(kok, d) for d in sorted(dosyalar) if d.lower().endswith(UZANTILAR)]
    sonuc = []
    for yol, _, aile, kesin, x in olc(arac, sorted(aileler) + sorted(debian)):
        if yol in aileler:
            aile, sinif = aileler[yol]
        else:
            sinif = tablo.get(aile, "-")
        if kesin or sinif == "-":
            continue
        sonuc.append((aile, model.SINIFLAR.index(sinif), x))
    return sonuc


def karisiklik(gercek, tahmin):
    k = len(model.SINIFLAR)
    m = np.zeros((k, k), dtype=int)
    for g, t in zip(gercek, tahmin):
        m[g, t] += 1
    return m


def yazdir(baslik, m):
    print(f"\n{baslik} (rows: label, columns: classifier)")
    print("        " + "".join(f"{s:>7}" for s in model.SINIFLAR) + "   agree")
    for i, s in enumerate(model.SINIFLAR):
        n = m[i].sum()
        print(f"{s:>7} " + "".join(f"{v:7d}" for v in m[i]) +
              (f"  {100 * m[i, i] / n:5.1f}%" if n else "      -"))
    print(f"overall {100 * np.trace(m) / max(1, m.sum()):.1f}% of {m.sum()}")


def aile_kararlari(aileler, y, olas):
    """Per family: its class and the class of its summed confidence."""
    toplam, sinif = {}, {}
    for a, s, p in zip(aileler, y, olas):
        toplam[a] = toplam.get(a, 0) + p
        sinif[a] = s
    return [sinif[a] for a in sorted(toplam)], [int(np.argmax(toplam[a])) for a in sorted(toplam)]


def capraz_dogrula(x, y, agirlik, ad):
    """Family agreement of a few network sizes and penalties, each fold
    leaving out a fifth of the training groups; held-out families stay out of
    this choice."""
    gruplar = sorted({grup(a) for a in ad})
    kat = {g: i % 5 for i, g in enumerate(gruplar)}
    for gizli in (12, 24):
        for l2 in (1e-3, 1e-2):
            gercek, karar = [], []
            for k in range(5):
                test = np.array([kat[grup(a)] == k for a in ad])
                m = model.egit(x[~test], y[~test], agirlik[~test], gizli, l2)
                g, t = aile_kararlari([a for a, s in zip(ad, test) if s], y[test],
                                      model.olasiliklar(x[test], m))
                gercek += g
                karar += t
            mat = karisiklik(gercek, karar)
            sinif = [mat[i, i] / mat[i].sum() for i in range(3) if mat[i].sum()]
            print(f"gizli {gizli:3d} l2 {l2:g}: families {100 * np.trace(mat) / mat.sum():.1f}%, "
                  f"worst of sans/serif/yazi {100 * min(sinif):.1f}%", flush=True)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--derlem", default=derlem_klasoru())
    ap.add_argument("--arac", default=os.path.join(KOK, "build", "bin", "style_features"))
    ap.add_argument("--gizli", type=int, default=24)
    ap.add_argument("--l2", type=float, default=1e-3)
    ap.add_argument("--adim", type=int, default=3000)
    ap.add_argument("--capraz", action="store_true",
                    help="only compare settings by 5-fold cross-validation over training groups")
    args = ap.parse_args()

    tablo = etiket_tablosu()
    veri = ornekler(args.derlem, args.arac, tablo)
    aileler = sorted({a for a, _, _ in veri})
    gruplar = {}
    for a in aileler:
        gruplar.setdefault(grup(a), []).append(a)
    ayrik_gruplar = {g for g, uyeler in gruplar.items() if any(ayrik_mi(a) for a in uyeler)}
    ayrik = {a for a in aileler if grup(a) in ayrik_gruplar}

    x = np.stack([v for _, _, v in veri])
    y = np.array([s for _, s, _ in veri])
    ad = [a for a, _, _ in veri]
    egitim = np.array([a not in ayrik for a in ad])

    # Every family weighs the same whatever its number of faces, and every
    # class the same whatever its number of families.
    yuz_sayisi = {a: ad.count(a) for a in aileler}
    agirlik = np.array([1.0 / yuz_sayisi[a] for a in ad])
    for k in range(len(model.SINIFLAR)):
        secili = egitim & (y == k)
        if secili.any():
            agirlik[secili] /= agirlik[secili].sum()

    sinif_aile = {a: s for a, s, _ in veri}
    for taraf, secim in (("training", egitim), ("held-out", ~egitim)):
        ailesi = sorted({a for a, s in zip(ad, secim) if s})
        sayi = [sum(1 for a in ailesi if sinif_aile[a] == k) for k in range(len(model.SINIFLAR))]
        print(f"{taraf}: {len(ailesi)} families, {int(secim.sum())} faces; families per class " +
              ", ".join(f"{s} {n}" for s, n in zip(model.SINIFLAR, sayi)))
    print("held-out groups:", " ".join(sorted(ayrik_gruplar)))

    if args.capraz:
        capraz_dogrula(x[egitim], y[egitim], agirlik[egitim], [a for a, e in zip(ad, egitim) if e])
        return
    m = model.egit(x[egitim], y[egitim], agirlik[egitim], args.gizli, args.l2, args.adim)
    olas = model.olasiliklar(x, m)
    tahmin = olas.argmax(axis=1)
    for taraf, secim in (("training", egitim), ("held-out", ~egitim)):
        yazdir(f"{taraf} faces", karisiklik(y[secim], tahmin[secim]))
        g, t = aile_kararlari([a for a, s in zip(ad, secim) if s], y[secim], olas[secim])
        yazdir(f"{taraf} families (summed confidence)", karisiklik(g, t))
    yanlis = sorted({(a, model.SINIFLAR[s], model.SINIFLAR[t])
                     for a, s, t, e in zip(ad, y, tahmin, egitim) if not e and s != t})
    print("\nheld-out faces classified otherwise (family, label, class):",
          "; ".join(" ".join(v) for v in yanlis))

    model.cpp_yaz(m, os.path.join(KOK, "features", "stil_modeli.inc"), [
        "The style classifier's numbers (features/stil.cpp), trained by",
        f"tools/style/egit.py --gizli {args.gizli} --l2 {args.l2} --adim {args.adim} on",
        f"{int(egitim.sum())} faces of {len(aileler) - len(ayrik)} families.",
    ])
    with open(os.path.join(BURASI, "bolum.tsv"), "w", encoding="utf-8") as f:
        f.write("# Written by tools/style/egit.py: family TAB class TAB side\n")
        for a in aileler:
            f.write(f"{a}\t{model.SINIFLAR[sinif_aile[a]]}\t{'ayrik' if a in ayrik else 'egitim'}\n")

    fikstur = os.path.join(KOK, "testdata", "fonts")
    kontrol = olc(args.arac, [os.path.join(fikstur, d) for d in sorted(os.listdir(fikstur))
                              if d.lower().endswith(UZANTILAR)])
    os.makedirs(os.path.join(KOK, "testdata", "features"), exist_ok=True)
    with open(os.path.join(KOK, "testdata", "features", "stil_kontrol.tsv"), "w",
              encoding="utf-8") as f:
        f.write("# Written by tools/style/egit.py: fixture TAB face number TAB inputs (space-separated)"
                " TAB probabilities (space-separated), per face the classifier sees\n")
        for yol, no, _, kesin, xv in kontrol:
            if kesin:
                continue
            p = model.olasiliklar(xv[None], m)[0]
            f.write(f"{os.path.basename(yol)}\t{no}\t{' '.join(repr(float(v)) for v in xv)}\t"
                    f"{' '.join(repr(float(v)) for v in p)}\n")


if __name__ == "__main__":
    main()
