#!/usr/bin/python3
"""Makes the documents that bench_docscan reads, into the folder given:

  many-pages.pdf  2,000 pages of text in 10 fonts, written by Ghostscript
  typical.pdf     about 20 MB: 40 of those pages and 25 pages of photographs
  large.pdf       about 300 MB: 20 of those pages and 150 pages of photographs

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


def image_pages(path, pages, image_bytes, seed):
    """A PDF of full-page photographs: JPEG-framed streams of noise, which
    neither reader decodes, so their content does not matter."""
    rng = random.Random(seed)
    objects = [b"<< /Type /Catalog /Pages 2 0 R >>", None]
    kids = []
    for page in range(pages):
        n = len(objects) + 1
        kids.append(n)
        jpeg = b"\xff\xd8\xff\xe0\x00\x10JFIF\x00" + rng.randbytes(image_bytes) + b"\xff\xd9"
        content = b"q 612 0 0 792 0 0 cm /Im0 Do Q"
        objects.append(b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents %d 0 R"
                       b" /Resources << /XObject << /Im0 %d 0 R >> >> >>" % (n + 1, n + 2))
        objects.append(b"<< /Length %d >>\nstream\n" % len(content) + content + b"\nendstream")
        objects.append(b"<< /Type /XObject /Subtype /Image /Width 2480 /Height 3508 /ColorSpace /DeviceRGB"
                       b" /BitsPerComponent 8 /Filter /DCTDecode /Length %d >>\nstream\n" % len(jpeg)
                       + jpeg + b"\nendstream")
    objects[1] = b"<< /Type /Pages /Kids [%s] /Count %d >>" % (b" ".join(b"%d 0 R" % k for k in kids), pages)
    with open(path, "wb") as f:
        f.write(b"%PDF-1.5\n%\xe2\xe3\xcf\xd3\n")
        offsets = []
        for i, body in enumerate(objects, 1):
            offsets.append(f.tell())
            f.write(b"%d 0 obj\n" % i + body + b"\nendobj\n")
        xref = f.tell()
        f.write(b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1))
        for o in offsets:
            f.write(b"%010d 00000 n \n" % o)
        f.write(b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref))


def text_and_images(folder, name, text_pages, pages, image_bytes, seed):
    """Pages of many-pages.pdf (text in ten embedded fonts, compressed)
    followed by photograph pages, joined by qpdf."""
    images = os.path.join(folder, name + ".images.pdf")
    image_pages(images, pages, image_bytes, seed)
    subprocess.run(["qpdf", "--empty", "--pages", os.path.join(folder, "many-pages.pdf"),
                    "1-%d" % text_pages, images, "--", os.path.join(folder, name)], check=True)
    os.remove(images)


def typical(folder):
    text_and_images(folder, "typical.pdf", 40, 25, 800_000, 2)


def large(folder):
    text_and_images(folder, "large.pdf", 20, 150, 2_000_000, 3)


if __name__ == "__main__":
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for name, make in [("many-pages.pdf", many_pages), ("typical.pdf", typical), ("large.pdf", large)]:
        if not os.path.exists(os.path.join(folder, name)):
            print("making", name, flush=True)
            make(folder)
