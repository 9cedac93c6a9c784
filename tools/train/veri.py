"""Training windows: every family's faces draw random words and the sample
texts with both renderers, spoilt at random levels, cut into strips and
windows the way the finder cuts a query (binarised, margin by height) or a
candidate (grey, margin 5)."""
import random

import numpy as np

import ciz
import pencere

ORNEK = ["Hamburgefonts", "Roadster Quiz", "jewel bloxy", "BRAVE KING", "Sphinx 2048"]
_HARF = "abcçdefgğhıijklmnoöprsştuüvyzqwx"
_SESLI = "aeıioöuü"


def rastgele_metin(rng):
    if rng.random() < 0.25:
        return ORNEK[int(rng.integers(len(ORNEK)))]
    kelimeler = []
    for _ in range(1 if rng.random() < 0.7 else 2):
        n = int(rng.integers(3, 10))
        k = "".join(rng.choice(list(_SESLI if i % 2 else _HARF)) for i in range(n))
        secim = rng.random()
        if secim < 0.3:
            k = k.upper()
        elif secim < 0.65:
            k = k.capitalize()
        if rng.random() < 0.1:
            k += str(int(rng.integers(0, 2100)))
        kelimeler.append(k)
    return " ".join(kelimeler)


def pencere_ornegi(font, rng, seviye=None):
    """One 64 × 192 window (uint8, 255 paper) of the font, or None."""
    metin = rastgele_metin(rng)
    if font.kapsar(metin) * 3 >= len(metin):
        metin = metin.upper()
    boy = int(rng.integers(40, 96))
    cizim = font.pil(metin, boy) if rng.random() < 0.5 else font.cairo(metin, boy)
    if cizim is None:
        return None
    if seviye is None:
        seviye = 0.0 if rng.random() < 0.25 else float(rng.uniform(0.2, 1.0))
    bozuk = ciz.boz(cizim, rng, seviye)
    sorgu_gibi = rng.random() < 0.6
    if sorgu_gibi:
        esik = ciz.otsu(bozuk)
        bozuk = np.where(bozuk > esik, 255, 0).astype(np.uint8)
    kutu = pencere.murekkep_kutusu(bozuk)
    if kutu is None:
        return None
    h = kutu[3]
    pay = (2 if h < 24 else h // 12) if sorgu_gibi else 5
    serit = pencere.satir(bozuk, kutu, pay)
    if serit is None:
        return None
    p = pencere.pencereler(serit, 96, 8)
    sec = p[int(rng.integers(len(p)))]
    return np.round(sec * 255).astype(np.uint8)


def _isci(is_):
    sinif, yuzler, adet, tohum = is_
    rng = np.random.default_rng(tohum)
    fontlar = [ciz.Font(y) for y, _, _ in yuzler]
    cikti = []
    deneme = 0
    while len(cikti) < adet and deneme < adet * 3:
        deneme += 1
        try:
            p = pencere_ornegi(fontlar[int(rng.integers(len(fontlar)))], rng)
        except Exception:  # a font that breaks one renderer loses that sample only
            p = None
        if p is not None:
            cikti.append(p)
    return sinif, cikti


def uret(aileler, adet, havuz, tohum=1):
    """(windows uint8 [n, 64, 192], labels int64 [n]) for the families in
    order (label = position)."""
    isler = [(i, yuzler, adet, tohum * 100003 + i) for i, yuzler in enumerate(aileler)]
    X, y = [], []
    for sinif, pencereler in havuz.imap_unordered(_isci, isler, chunksize=4):
        X += pencereler
        y += [sinif] * len(pencereler)
    return np.stack(X), np.array(y, np.int64)
