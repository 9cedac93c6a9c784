#!/usr/bin/python3
"""Makes the documents that bench_docscan reads, into the folder given:

  many-pages.pdf  2,000 pages of text in 10 fonts, written by Ghostscript
  typical.pdf     about 20 MB: 60 pages of text and photographs (Ghostscript)
  large.pdf       about 300 MB, mostly JPEG images, a few pages of text

Files already there are kept. Needs ghostscript and qpdf.
"""
import os
import random
import subprocess
import sys

FONTS = ["NimbusRoman-Regular", "NimbusRoman-Bold", "NimbusSans-Regular", "NimbusSans-Bold",
         "NimbusMonoPS-Regular", "P052-Italic", "C059-Roman", "URWBookman-Light",
         "URWGothic-Book", "Z003-MediumItalic"]

WORDS = ("glifora yazı tipi harf sayfa belge kalın italik satır paragraf çizgi boşluk "
         "renk baskı düzen başlık").split()


def ps_string(text):
    return "(" + text.replace("\\", "\\\\").replace("(", "\\(").replace(")", "\\)") + ")"


def text_page(rng, lines=40):
    out = []
    for i in range(lines):
        font = FONTS[rng.randrange(len(FONTS))]
        line = " ".join(rng.choice(WORDS) for _ in range(10))
        out.append("/%s findfont 10 scalefont setfont 50 %d moveto %s show"
                   % (font, 780 - i * 18, ps_string(line.encode("latin-1", "replace").decode("latin-1"))))
    return "\n".join(out) + "\nshowpage\n"


def ghostscript(ps_path, pdf_path, *extra):
    subprocess.run(["gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=pdfwrite",
                    "-dCompatibilityLevel=1.5", *extra, "-sOutputFile=" + pdf_path, ps_path], check=True)


def many_pages(folder):
    rng = random.Random(1)
    ps = os.path.join(folder, "many-pages.ps")
    with open(ps, "w", encoding="latin-1") as f:
        f.write("%!PS\n")
        for _ in range(2000):
            f.write(text_page(rng))
    ghostscript(ps, os.path.join(folder, "many-pages.pdf"))
    os.remove(ps)


def typical(folder):
    rng = random.Random(2)
    ps = os.path.join(folder, "typical.ps")
    with open(ps, "w", encoding="latin-1") as f:
        f.write("%!PS\n")
        for page in range(60):
            # A photograph-like image: large noise, stored as JPEG by pdfwrite.
            w, h = 1200, 900
            f.write("gsave 40 200 translate 520 390 scale\n")
            f.write("/rnd %d def /b { /rnd rnd 1103515245 mul 12345 add 2147483647 and def rnd 23 bitshift 255 and } def\n" % page)
            f.write("%d %d 8 [%d 0 0 -%d 0 %d] { %d string 0 1 %d { 1 index exch b put } for } false 3 colorimage\n"
                    % (w, h, w, h, h, w * 3, w * 3 - 1))
            f.write("grestore\n")
            f.write(text_page(rng, lines=8))
    ghostscript(ps, os.path.join(folder, "typical.pdf"), "-dColorImageResolution=600",
                "-dDownsampleColorImages=false", "-dJPEGQ=95", "-dAutoFilterColorImages=false",
                "-dColorImageFilter=/DCTEncode")
    os.remove(ps)


def large(folder):
    """Pages of typical.pdf repeated with their images until the file is
    about 300 MB: qpdf copies the pages, the image streams stay JPEG."""
    src = os.path.join(folder, "typical.pdf")
    size = os.path.getsize(src)
    copies = max(1, 300_000_000 // size)
    subprocess.run(["qpdf", "--empty", "--pages", *([src] * copies), "--",
                    os.path.join(folder, "large.pdf")], check=True)


if __name__ == "__main__":
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for name, make in [("many-pages.pdf", many_pages), ("typical.pdf", typical), ("large.pdf", large)]:
        if not os.path.exists(os.path.join(folder, name)):
            print("making", name, flush=True)
            make(folder)
