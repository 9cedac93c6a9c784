#!/usr/bin/python3
"""Trains the font embedding network and writes it as ONNX.

  /usr/bin/python3 tools/train/egit.py --fonts /usr/share/fonts --npm CACHE/npm \
      --out resources/fontag.onnx --dakika 55

Data: the font files under --fonts and the font packages (npm tarballs of
@expo-google-fonts/* and @fontsource/*) in --npm. Families held out by the
SHA-1 rule are never trained on; the figures printed at the end are measured
on them (and on as many training families, to show the gap). Runs on the CPU
with Debian's python3-torch.
"""
import argparse
import multiprocessing as mp
import os
import random
import struct
import sys
import time

import numpy as np
import torch

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ciz  # noqa: E402
import fontlar  # noqa: E402
import kayit  # noqa: E402
import model  # noqa: E402
import pencere  # noqa: E402
import veri  # noqa: E402


def gom(ag, pencereler):
    with torch.no_grad():
        e = ag(torch.from_numpy(np.stack(pencereler)[:, None].astype(np.float32)))
    s = e.sum(0)
    return (s / (s.norm() + 1e-9)).numpy()


def prototip(ag, font):
    """As the finder makes a font's prototype: the sample texts drawn grey at
    size 64, margin 5, up to four windows each."""
    tum = []
    buyuk = font.kapsar("abcdefghijklmnopqrstuvwxyz") >= 6
    for metin in veri.ORNEK:
        metin = metin.upper() if buyuk else metin
        if 3 * font.kapsar(metin) >= len(metin):
            continue
        g = font.pil(metin, 64)
        kutu = g is not None and pencere.murekkep_kutusu(g)
        serit = kutu and pencere.satir(g, kutu, 5)
        if serit is not None and serit is not False:
            tum += pencere.pencereler(serit, 96, 4)
    return gom(ag, tum) if tum else None


def sorgu(ag, font, rng, seviye):
    """A query as the finder reads one: drawn by the other renderer, spoilt,
    binarised, margin by height, up to eight windows."""
    metin = veri.rastgele_metin(rng)
    if 3 * font.kapsar(metin) >= len(metin):
        metin = metin.upper()
    g = font.cairo(metin, int(rng.integers(40, 90)))
    if g is None:
        return None
    g = ciz.boz(g, rng, seviye)
    g = np.where(g > ciz.otsu(g), 255, 0).astype(np.uint8)
    kutu = pencere.murekkep_kutusu(g)
    if kutu is None:
        return None
    serit = pencere.satir(g, kutu, 2 if kutu[3] < 24 else kutu[3] // 12)
    return None if serit is None else gom(ag, pencere.pencereler(serit, 96, 8))


def _guvenli(islev, *argumanlar):
    """The result, or None for a font file that breaks a reader."""
    try:
        return islev(*argumanlar)
    except Exception:  # damaged web fonts fail inside fontTools or Pillow
        return None


def olc(ag, aileler, ad, tohum=7, sorgu_sayisi=3):
    ag.eval()
    rng = np.random.default_rng(tohum)
    fontlar_ = [ciz.Font(yuzler[0][0]) for yuzler in aileler.values()]
    P = [_guvenli(prototip, ag, f) for f in fontlar_]
    gecerli = [i for i, p in enumerate(P) if p is not None]
    M = np.stack([P[i] for i in gecerli])
    for seviye, etiket in ((0.0, "clean"), (0.6, "degraded")):
        bir = bes = n = 0
        for j, i in enumerate(gecerli):
            for _ in range(sorgu_sayisi):
                q = _guvenli(sorgu, ag, fontlar_[i], rng, seviye)
                if q is None:
                    continue
                sira = np.argsort(-(M @ q))
                konum = int(np.nonzero(sira == j)[0][0])
                bir += konum == 0
                bes += konum < 5
                n += 1
        print(f"{ad:>9} {etiket:>8}: {len(gecerli)} families, {n} queries: "
              f"top-1 {100 * bir / max(n, 1):.1f} %, top-5 {100 * bes / max(n, 1):.1f} %", flush=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--fonts", nargs="*", default=["/usr/share/fonts"])
    ap.add_argument("--npm", help="folder of npm font package tarballs")
    ap.add_argument("--unpack", default=os.path.expanduser("~/.cache/glifora-train"))
    ap.add_argument("--out", required=True)
    ap.add_argument("--adet", type=int, default=48, help="windows per training family")
    ap.add_argument("--dakika", type=float, default=50, help="training time budget, minutes")
    ap.add_argument("--tohum", type=int, default=1)
    ap.add_argument("--veri", help="file that keeps the drawn windows between runs (.npz); "
                    "refused when drawn from other families than this run trains on")
    ap.add_argument("--sadece-veri", action="store_true", help="draw the windows and stop")
    a = ap.parse_args()
    torch.manual_seed(a.tohum)
    torch.set_num_threads(os.cpu_count() or 1)

    klasorler = list(a.fonts)
    if a.npm:
        tarballar = sorted(os.path.join(a.npm, d) for d in os.listdir(a.npm) if d.endswith(".tgz"))
        klasorler += list(fontlar.paketleri_ac(tarballar, a.unpack))
    aileler = fontlar.aileler(klasorler)
    egitim = {k: v for k, v in aileler.items() if not fontlar.ayrik_mi(k)}
    ayrik = {k: v for k, v in aileler.items() if fontlar.ayrik_mi(k)}
    print(f"{len(aileler)} families: {len(egitim)} for training, {len(ayrik)} held out", flush=True)

    if a.veri and os.path.exists(a.veri):
        try:
            X, y = kayit.oku(a.veri, egitim)
        except kayit.KayitHatasi as hata:
            sys.exit(f"egit.py: {hata}")
        print(f"{len(X)} windows read from {a.veri}", flush=True)
    else:
        t0 = time.time()
        with mp.Pool(os.cpu_count() or 1) as havuz:
            X, y = veri.uret(list(egitim.values()), a.adet, havuz, a.tohum)
        print(f"{len(X)} windows drawn in {time.time() - t0:.0f} s", flush=True)
        if a.veri:
            kayit.kaydet(a.veri, X, y, egitim)
    if a.sadece_veri:
        return

    ag = model.FontAg()
    sinif = model.Siniflayici(len(egitim))
    parametreler = list(ag.parameters()) + list(sinif.parameters())
    opt = torch.optim.AdamW(parametreler, lr=2e-3, weight_decay=5e-4)
    sure = a.dakika * 60
    t0 = time.time()
    adim = 0
    Xt = torch.from_numpy(X)
    yt = torch.from_numpy(y)
    while time.time() - t0 < sure:
        ag.train()
        sira = torch.randperm(len(Xt))
        for b in range(0, len(sira) - 127, 128):
            gecen = time.time() - t0
            if gecen >= sure:
                break
            for g in opt.param_groups:  # cosine decay over the time budget
                g["lr"] = 2e-3 * 0.5 * (1 + np.cos(np.pi * min(1.0, gecen / sure)))
            i = sira[b:b + 128]
            x = Xt[i].float().div_(255).unsqueeze(1)
            kayma = random.randint(-12, 12)  # where a window starts is arbitrary
            x = torch.roll(x, kayma, dims=3)
            if kayma > 0:
                x[..., :kayma] = 1
            elif kayma < 0:
                x[..., kayma:] = 1
            kayip = sinif(ag(x), yt[i])
            opt.zero_grad()
            kayip.backward()
            opt.step()
            adim += 1
            if adim % 100 == 0:
                print(f"step {adim}, {gecen / 60:.1f} min, loss {kayip.item():.3f}", flush=True)

    ag.eval()
    ornek = torch.from_numpy(X[:2]).float().div(255).unsqueeze(1)
    torch.onnx.export(ag, ornek, a.out, input_names=["x"], output_names=["e"],
                      dynamic_axes={"x": {0: "n"}, "e": {0: "n"}}, opset_version=11,
                      do_constant_folding=True)
    # Two windows and what PyTorch makes of them, for the C++ side to match.
    with torch.no_grad():
        beklenen = ag(ornek).numpy()
    with open(os.path.splitext(a.out)[0] + "_ornek.bin", "wb") as f:
        f.write(struct.pack("<I", 2))
        f.write(ornek.numpy().astype("<f4").tobytes())
        f.write(beklenen.astype("<f4").tobytes())
    print(f"wrote {a.out} ({os.path.getsize(a.out)} bytes) after {adim} steps", flush=True)

    olc(ag, ayrik, "held out")
    olc(ag, dict(list(egitim.items())[:len(ayrik)]), "training")


if __name__ == "__main__":
    main()
