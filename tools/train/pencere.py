"""Strips and windows exactly as the finder makes them for the network.

A strip is the part of a grey image inside a box (widened by a margin),
scaled to 64 rows, contrast-stretched to 0 = ink … 1 = paper; windows are
64 × 192 cuts of it. The C++ side (embedding/font_ag.cpp) does the same; the
test data under testdata/fontag/ pins both to one result.
"""
import math

import numpy as np

H = 64
WIN = 192


def _yuvarla(x):
    """Rounds halves away from zero, as the C++ side does."""
    return int(math.floor(x + 0.5)) if x >= 0 else -int(math.floor(-x + 0.5))


def satir(gri, kutu, pay):
    """gri: uint8 array (rows, cols), 0 black; kutu: (x, y, w, h). Returns
    (float32 array 64 × sw) or None."""
    ih, iw = gri.shape
    x, y, w, h = kutu
    x0, y0 = max(0, x - pay), max(0, y - pay)
    x1, y1 = min(x + w + pay, iw), min(y + h + pay, ih)
    cw, ch = x1 - x0, y1 - y0
    if cw < 2 or ch < 2:
        return None
    sw = max(8, _yuvarla(64.0 * cw / ch))
    if sw > 19999:
        return None
    s = gri[y0:y1, x0:x1].astype(np.float64) / 255.0
    sy, sx = ch / 64.0, cw / sw
    if sy >= 1 and sx >= 1:
        def sinirlar(n, olcek, kaynak):
            bas = np.floor(np.arange(n) * olcek).astype(np.int64)
            son = np.ceil((np.arange(n) + 1) * olcek).astype(np.int64)
            son = np.minimum(np.maximum(son, bas + 1), kaynak)
            return bas, son
        rb, rs = sinirlar(H, sy, ch)
        cb, cs = sinirlar(sw, sx, cw)
        integral = np.zeros((ch + 1, cw + 1))
        integral[1:, 1:] = s.cumsum(0).cumsum(1)
        toplam = (integral[rs][:, cs] - integral[rb][:, cs] - integral[rs][:, cb] + integral[rb][:, cb])
        alan = np.outer(rs - rb, cs - cb).astype(np.float64)
        a = np.where(alan > 0, toplam / np.maximum(alan, 1), 1.0)
    else:
        v = np.clip((np.arange(H) + 0.5) * sy - 0.5, 0, ch - 1)
        u = np.clip((np.arange(sw) + 0.5) * sx - 0.5, 0, cw - 1)
        r0 = np.floor(v).astype(np.int64)
        r1 = np.minimum(r0 + 1, ch - 1)
        c0 = np.floor(u).astype(np.int64)
        c1 = np.minimum(c0 + 1, cw - 1)
        fy = (v - r0)[:, None]
        fx = (u - c0)[None, :]
        a = ((1 - fy) * ((1 - fx) * s[r0][:, c0] + fx * s[r0][:, c1]) +
             fy * ((1 - fx) * s[r1][:, c0] + fx * s[r1][:, c1]))
    a = a.astype(np.float32)
    sirali = np.sort(a, axis=None)
    n = sirali.size
    lo, hi = sirali[n * 2 // 100], sirali[min(n * 49 // 50, n - 1)]
    if hi - lo < 0.04:
        lo, hi = sirali[0], sirali[-1] + np.float32(0.004)
    return np.clip((a - lo) / (hi - lo), 0, 1).astype(np.float32)


def pencereler(serit, adim=96, en_cok=8):
    """The windows of a strip (64 × w): a list of 64 × 192 float32 arrays."""
    w = serit.shape[1]
    if w <= WIN:
        p = np.ones((H, WIN), np.float32)
        bas = (WIN - w) // 2
        p[:, bas:bas + w] = serit
        return [p]
    baslar = list(range(0, w - WIN + 1, adim))
    if baslar[-1] < w - WIN:
        baslar.append(w - WIN)
    if len(baslar) > en_cok:
        n = len(baslar)
        baslar = [baslar[(n - 1) * k // (en_cok - 1)] for k in range(en_cok)]
    return [serit[:, b:b + WIN].copy() for b in baslar]


def murekkep_kutusu(gri):
    """The box (x, y, w, h) of the pixels below 128, or None."""
    ys, xs = np.nonzero(gri < 128)
    if xs.size == 0:
        return None
    return int(xs.min()), int(ys.min()), int(xs.max() - xs.min() + 1), int(ys.max() - ys.min() + 1)
