"""Lines of text drawn by two different rasterisers and then spoilt the way
photos and screenshots spoil lettering.

Renderer "pil": FreeType through Pillow. Renderer "cairo": the font's outlines
read with fontTools and filled by cairo's own rasteriser, so the network does
not learn one renderer's anti-aliasing.
"""
import io
import math

import cairo
import numpy as np
from fontTools.pens.basePen import BasePen
from fontTools.ttLib import TTFont
from PIL import Image, ImageDraw, ImageFilter, ImageFont


class _CairoPen(BasePen):
    def __init__(self, glyphset, ctx, x, y, olcek):
        super().__init__(glyphset)
        self.ctx, self.x, self.y, self.k = ctx, x, y, olcek

    def _p(self, p):
        return self.x + p[0] * self.k, self.y - p[1] * self.k

    def _moveTo(self, p):
        self.ctx.move_to(*self._p(p))

    def _lineTo(self, p):
        self.ctx.line_to(*self._p(p))

    def _curveToOne(self, a, b, c):
        self.ctx.curve_to(*self._p(a), *self._p(b), *self._p(c))

    def _closePath(self):
        self.ctx.close_path()


class Font:
    """One face of a font file, ready for both renderers."""

    def __init__(self, yol, no=0):
        self.yol, self.no = yol, no
        self._tt = None
        self._pil = {}

    def _fonttools(self):
        if self._tt is None:
            tt = TTFont(self.yol, fontNumber=self.no, lazy=True)
            self._tt = (tt, tt.getGlyphSet(), tt.getBestCmap() or {}, tt["head"].unitsPerEm,
                        tt["hhea"].ascent, -tt["hhea"].descent)
        return self._tt

    def kapsar(self, metin):
        cmap = self._fonttools()[2]
        return sum(1 for c in metin if c != " " and ord(c) not in cmap)

    def pil(self, metin, boy):
        f = self._pil.get(boy)
        if f is None:
            f = self._pil[boy] = ImageFont.truetype(self.yol, boy, index=self.no,
                                                    layout_engine=ImageFont.Layout.BASIC)
        sol, ust, sag, alt = f.getbbox(metin)
        pay = boy // 2
        w, h = max(1, sag - sol + 2 * pay), max(1, alt - ust + 2 * pay)
        if w * h > 6_000_000:
            return None
        img = Image.new("L", (w, h), 255)
        ImageDraw.Draw(img).text((pay - sol, pay - ust), metin, font=f, fill=0)
        return np.asarray(img)

    def cairo(self, metin, boy):
        tt, gs, cmap, em, asc, des = self._fonttools()
        k = boy / em
        hmtx = tt["hmtx"]
        adlar = [cmap.get(ord(c)) for c in metin]
        genislik = sum(hmtx[a][0] if a else boy * 0.3 * em / boy for a in adlar) * k
        pay = boy // 2
        w, h = int(genislik + 2 * pay) + 1, int((asc + des) * k + 2 * pay) + 1
        if w * h > 6_000_000 or w < 2 or h < 2:
            return None
        yuzey = cairo.ImageSurface(cairo.FORMAT_A8, w, h)
        ctx = cairo.Context(yuzey)
        x, y = pay, pay + asc * k
        for a in adlar:
            if a is None:
                x += 0.3 * boy
                continue
            gs[a].draw(_CairoPen(gs, ctx, x, y, k))
            x += hmtx[a][0] * k
        ctx.set_fill_rule(cairo.FILL_RULE_WINDING)
        ctx.fill()
        yuzey.flush()
        a8 = np.ndarray((h, yuzey.get_stride()), np.uint8, yuzey.get_data())[:, :w]
        return (255 - a8).astype(np.uint8)


def _perspektif(img, rng, kuvvet):
    w, h = img.size
    d = kuvvet * h
    kose = [(rng.uniform(-d, d), rng.uniform(-d, d)) for _ in range(4)]
    hedef = [(0, 0), (w, 0), (w, h), (0, h)]
    kaynak = [(x + dx, y + dy) for (x, y), (dx, dy) in zip(hedef, kose)]
    # Coefficients of the projective map from the output to the input plane.
    A, b = [], []
    for (x, y), (u, v) in zip(hedef, kaynak):
        A.append([x, y, 1, 0, 0, 0, -u * x, -u * y]); b.append(u)
        A.append([0, 0, 0, x, y, 1, -v * x, -v * y]); b.append(v)
    c = np.linalg.solve(np.array(A, float), np.array(b, float))
    return img.transform((w, h), Image.Transform.PERSPECTIVE, tuple(c), Image.Resampling.BICUBIC,
                         fillcolor=255)


def boz(gri, rng, seviye):
    """The drawing spoilt at a level from 0 (clean) to 1 (severe)."""
    img = Image.fromarray(gri)
    w, h = img.size
    if seviye <= 0:
        return gri
    if rng.random() < 0.5:  # ink thickness
        img = img.filter(ImageFilter.MinFilter(3) if rng.random() < 0.5 else ImageFilter.MaxFilter(3))
    if rng.random() < 0.6:  # width of an oblique view, a condensed printout
        k = rng.uniform(0.85, 1.15)
        img = img.resize((max(2, int(w * k)), h), Image.Resampling.BICUBIC)
    if rng.random() < 0.4:  # shear
        s = rng.uniform(-0.2, 0.2) * seviye
        w2, h2 = img.size
        img = img.transform((w2 + int(abs(s) * h2), h2), Image.Transform.AFFINE,
                            (1, s, -abs(s) * h2 if s > 0 else 0, 0, 1, 0),
                            Image.Resampling.BICUBIC, fillcolor=255)
    if rng.random() < 0.6:
        img = _perspektif(img, rng, 0.06 * seviye)
    if rng.random() < 0.6:
        img = img.rotate(rng.uniform(-4, 4) * seviye, Image.Resampling.BICUBIC, expand=True,
                         fillcolor=255)
    a = np.asarray(img).astype(np.float32)
    # Ink and paper tones, uneven light.
    murekkep, kagit = rng.uniform(0, 90 * seviye), rng.uniform(255 - 110 * seviye, 255)
    a = murekkep + (kagit - murekkep) * a / 255.0
    if rng.random() < 0.5 * seviye:
        yy, xx = np.mgrid[0:a.shape[0], 0:a.shape[1]]
        aci = rng.uniform(0, 2 * math.pi)
        egim = (np.cos(aci) * xx / max(1, a.shape[1]) + np.sin(aci) * yy / max(1, a.shape[0]))
        a = a + rng.uniform(20, 70) * seviye * (egim - egim.mean())
    img = Image.fromarray(np.clip(a, 0, 255).astype(np.uint8))
    if rng.random() < 0.5 * seviye + 0.2:  # low resolution and back
        yukseklik = rng.uniform(10, 28)
        k = min(1.0, yukseklik / max(1, img.size[1] * 0.5))
        kucuk = img.resize((max(2, int(img.size[0] * k)), max(2, int(img.size[1] * k))),
                           Image.Resampling.BILINEAR)
        img = kucuk.resize(img.size, Image.Resampling.BICUBIC)
    if rng.random() < 0.7:
        img = img.filter(ImageFilter.GaussianBlur(rng.uniform(0.3, 0.6 + 1.2 * seviye)))
    a = np.asarray(img).astype(np.float32)
    if rng.random() < 0.6:
        a = a + rng.normal(0, rng.uniform(1, 4 + 12 * seviye), a.shape)
    img = Image.fromarray(np.clip(a, 0, 255).astype(np.uint8))
    if rng.random() < 0.6:
        tampon = io.BytesIO()
        img.save(tampon, "JPEG", quality=int(rng.uniform(95 - 65 * seviye, 96)))
        img = Image.open(tampon).convert("L")
    return np.asarray(img)


def otsu(a):
    hist = np.bincount(a.ravel(), minlength=256).astype(np.float64)
    toplam = a.size
    agirlik = np.cumsum(hist)
    ortalama = np.cumsum(hist * np.arange(256))
    mT = ortalama[-1]
    arka = agirlik
    on = toplam - agirlik
    with np.errstate(divide="ignore", invalid="ignore"):
        ara = (mT * arka - ortalama * toplam) ** 2 / (arka * on)
    ara[~np.isfinite(ara)] = -1
    return int(np.argmax(ara))
