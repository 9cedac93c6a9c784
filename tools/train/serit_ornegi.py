#!/usr/bin/python3
"""Writes testdata/fontag/serit_*.bin: images, boxes and the strips this
folder's pencere.satir makes of them, so that the C++ strip maker is held to
the one the network was trained on.

Layout (little-endian): width, height (u32), the pixels, box x, y, w, h and
margin (i32), strip width (u32), the strip's 64 × width floats.
"""
import os
import struct
import subprocess
import sys

import numpy as np
from PIL import Image, ImageDraw, ImageFont

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pencere  # noqa: E402

KOK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
FONT = subprocess.run(["fc-match", "-f", "%{file}", "DejaVu Sans"], capture_output=True,
                      text=True, check=True).stdout


def yaz(ad, boy, pay):
    f = ImageFont.truetype(FONT, boy)
    sol, ust, sag, alt = f.getbbox("Hamburgefonts")
    img = Image.new("L", (sag - sol + 20, alt - ust + 20), 240)
    ImageDraw.Draw(img).text((10 - sol, 10 - ust), "Hamburgefonts", font=f, fill=30)
    g = np.asarray(img)
    kutu = pencere.murekkep_kutusu(g)
    serit = pencere.satir(g, kutu, pay)
    with open(os.path.join(KOK, "testdata", "fontag", ad), "wb") as out:
        out.write(struct.pack("<II", g.shape[1], g.shape[0]))
        out.write(g.tobytes())
        out.write(struct.pack("<5i", *kutu, pay))
        out.write(struct.pack("<I", serit.shape[1]))
        out.write(serit.astype("<f4").tobytes())


os.makedirs(os.path.join(KOK, "testdata", "fontag"), exist_ok=True)
yaz("serit_kucultme.bin", 90, 7)    # shrinks both ways: block means
yaz("serit_buyutme.bin", 14, 2)     # enlarges: bilinear
