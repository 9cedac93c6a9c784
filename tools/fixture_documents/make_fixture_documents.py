#!/usr/bin/python3
"""Builds the document fixtures of testdata/docscan from real producers where
this machine has them (Ghostscript, cairo, LibreOffice, groff, qpdf) and by
hand where no free producer exists (Illustrator-, InDesign- and
Photoshop-style files, laid out as those applications write them).

Needs: ghostscript, python3-cairo, libreoffice-writer-nogui, groff, qpdf,
fonts-dejavu-core, fonts-liberation, fonts-urw-base35.
Run from anywhere: tools/fixture_documents/make_fixture_documents.py
"""
import os
import struct
import subprocess
import sys
import tempfile
import zlib

import cairo

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "testdata", "docscan")


def out(name):
    return os.path.join(OUT, name)


def run(*args, **kw):
    subprocess.run(args, check=True, **kw)


def ghostscript():
    """pdfwrite with subset fonts; the same file again with every object in
    compressed object streams, so its font dictionaries are only inside
    zlib streams; and eps2write's EPS, whose fonts are embedded resources."""
    src = os.path.join(HERE, "ghostscript.ps")
    run("gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=pdfwrite",
        "-dCompatibilityLevel=1.5", "-sOutputFile=" + out("ghostscript.pdf"), src)
    run("qpdf", "--object-streams=generate", "--compress-streams=y",
        out("ghostscript.pdf"), out("ghostscript-objstm.pdf"))
    run("gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=eps2write",
        "-sOutputFile=" + out("ghostscript.eps"), src)


def cairo_files():
    def draw(surface):
        cr = cairo.Context(surface)
        y = 40
        for family, slant, weight in [
                ("DejaVu Sans", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_NORMAL),
                ("Liberation Serif", cairo.FONT_SLANT_ITALIC, cairo.FONT_WEIGHT_BOLD),
                ("Liberation Mono", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_NORMAL),
                ("URW Gothic", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_NORMAL)]:
            cr.select_font_face(family, slant, weight)
            cr.set_font_size(16)
            cr.move_to(20, y)
            cr.show_text("Glifora %s ğüşıöç" % family)
            y += 30
        surface.finish()

    draw(cairo.PDFSurface(out("cairo.pdf"), 400, 160))
    eps = cairo.PSSurface(out("cairo.eps"), 400, 160)
    eps.set_eps(True)
    draw(eps)


def library_font():
    """A cairo PDF set in the fixture font Glifora Tam, for tests that match
    a document against a library holding that font."""
    fonts = os.path.join(HERE, "..", "..", "testdata", "fonts")
    with tempfile.TemporaryDirectory() as folder:
        conf = os.path.join(folder, "fonts.conf")
        with open(conf, "w") as f:
            f.write('<?xml version="1.0"?><fontconfig><dir>%s</dir><cachedir>%s</cachedir></fontconfig>'
                    % (os.path.abspath(fonts), folder))
        script = ("import cairo, sys\n"
                  "s = cairo.PDFSurface(sys.argv[1], 300, 80)\n"
                  "cr = cairo.Context(s)\n"
                  "cr.select_font_face('Glifora Tam')\n"
                  "cr.set_font_size(24)\n"
                  "cr.move_to(10, 50)\n"
                  "cr.show_text('Glifora')\n"
                  "s.finish()\n")
        run(sys.executable, "-c", script, out("glifora-tam.pdf"), env=dict(os.environ, FONTCONFIG_FILE=conf))


def libreoffice():
    with tempfile.TemporaryDirectory() as home:
        run("soffice", "-env:UserInstallation=file://" + home, "--headless", "--convert-to", "pdf",
            "--outdir", OUT, os.path.join(HERE, "libreoffice.fodt"),
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def groff():
    """PostScript whose DSC comments list the fonts it needs."""
    with open(out("groff.ps"), "wb") as f:
        run("groff", "-Tps", input=b".ft HB\nGlifora kalin\n.ft TI\nitalik\n.ft CR\nmono\n", stdout=f)


def xmp(fonts, attribute_form=False):
    items = []
    for name, family in fonts:
        if attribute_form:
            items.append('<rdf:li stFnt:fontName="%s" stFnt:fontFamily="%s" stFnt:fontType="Open Type"/>'
                         % (name, family))
        else:
            items.append("<rdf:li rdf:parseType=\"Resource\"><stFnt:fontName>%s</stFnt:fontName>"
                         "<stFnt:fontFamily>%s</stFnt:fontFamily><stFnt:fontType>Open Type</stFnt:fontType>"
                         "</rdf:li>" % (name, family))
    return ('<?xpacket begin="\ufeff" id="W5M0MpCehiHzreSzNTczkc9d"?>\n'
            '<x:xmpmeta xmlns:x="adobe:ns:meta/"><rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">'
            '<rdf:Description rdf:about="" xmlns:xmpTPg="http://ns.adobe.com/xap/1.0/t/pg/" '
            'xmlns:stFnt="http://ns.adobe.com/xap/1.0/sType/Font#"><xmpTPg:Fonts><rdf:Bag>'
            + "".join(items) +
            '</rdf:Bag></xmpTPg:Fonts></rdf:Description></rdf:RDF></x:xmpmeta>\n'
            '<?xpacket end="w"?>').encode("utf-8")


def pdf(objects):
    """A PDF from object bodies (bytes), numbered from 1; object 1 is the catalog."""
    data = b"%PDF-1.6\n%\xe2\xe3\xcf\xd3\n"
    offsets = []
    for i, body in enumerate(objects, 1):
        offsets.append(len(data))
        data += b"%d 0 obj\n" % i + body + b"\nendobj\n"
    xref = len(data)
    data += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    for o in offsets:
        data += b"%010d 00000 n \n" % o
    data += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)
    return data


def stream(dictionary, content, compress=True):
    if compress:
        content = zlib.compress(content)
        dictionary += b" /Filter /FlateDecode"
    return b"<< " + dictionary + b" /Length %d >>\nstream\n" % len(content) + content + b"\nendstream"


def illustrator():
    """An Illustrator-style file: a PDF with the .ai extension whose XMP lists
    the document's fonts; its font dictionaries end up in compressed object
    streams, and its private data is a zlib stream too."""
    fonts = [("MyriadPro-Regular", "Myriad Pro"), ("MinionPro-Bold", "Minion Pro"),
             ("DejaVuSans-Bold", "DejaVu Sans")]
    content = b"BT /F1 24 Tf 72 720 Td (Glifora) Tj /F2 18 Tf 0 -30 Td (Illustrator) Tj ET"
    objects = [
        b"<< /Type /Catalog /Pages 2 0 R /Metadata 3 0 R >>",
        b"<< /Type /Pages /Kids [4 0 R] /Count 1 >>",
        stream(b"/Type /Metadata /Subtype /XML", xmp(fonts), compress=False),
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 5 0 R"
        b" /Resources << /Font << /F1 6 0 R /F2 7 0 R >> >> /PieceInfo << /Illustrator 8 0 R >> >>",
        stream(b"", content),
        b"<< /Type /Font /Subtype /Type1 /BaseFont /MyriadPro-Regular >>",
        b"<< /Type /Font /Subtype /Type1 /BaseFont /MinionPro-Bold >>",
        b"<< /Private 9 0 R >>",
        stream(b"", b"%AI12_CompressedData\n%%DocumentNeededResources: font DejaVuSans-Bold\n"),
    ]
    with tempfile.NamedTemporaryFile(suffix=".pdf") as plain:
        plain.write(pdf(objects))
        plain.flush()
        run("qpdf", "--object-streams=generate", "--compress-streams=y", plain.name, out("illustrator.ai"))


def indesign():
    """An InDesign-style file: the database header of .indd files, binary
    pages, and the XMP packet with the document's fonts (attribute form)."""
    guid = bytes.fromhex("0606EDF5D81D46E5BD31EFE7FE74B71D")
    header = guid + b"DOCUMENT" + bytes([1, 0x70, 0x0F, 0, 0, 0, 5, 0]) + bytes(4096 - 32)
    body = bytes((i * 131 + 7) % 251 for i in range(20000))
    packet = xmp([("MinionPro-Regular", "Minion Pro"), ("DejaVuSerif-Italic", "DejaVu Serif"),
                  ("AdobeInvisFont", "Adobe Invis")], attribute_form=True)
    with open(out("indesign.indd"), "wb") as f:
        f.write(header + body + struct.pack(">I", len(packet)) + packet + body[:4000])


def photoshop():
    """A Photoshop-style file: an RGB image with one text layer whose engine
    data names its fonts in UTF-16 ("/Name (" + FE FF + text)."""
    def utf16(name):
        return b"\xfe\xff" + name.encode("utf-16-be")

    engine = (b"\n\n<<\n\t/EngineDict\n\t<<\n\t\t/Editor\n\t\t<<\n\t\t\t/Text (" + utf16("Glifora\r") +
              b")\n\t\t>>\n\t>>\n\t/ResourceDict\n\t<<\n\t\t/FontSet [\n" +
              b"".join(b"\t\t<<\n\t\t\t/Name (" + utf16(n) + b")\n\t\t\t/Script 0\n\t\t\t/FontType 1\n"
                       b"\t\t\t/Synthetic 0\n\t\t>>\n"
                       for n in ["ArialMT", "DejaVuSansMono-Bold", "AdobeInvisFont", "PhotoshopKinsokuHard"]) +
              b"\t\t]\n\t>>\n>>")

    def unicode_string(text):
        return struct.pack(">I", len(text)) + text.encode("utf-16-be")

    # Text layer info: version, transform, text descriptor whose EngineData
    # is raw bytes ("tdta"), then the warp descriptor and bounds.
    descriptor = (struct.pack(">I", 16) + unicode_string("") + struct.pack(">I", 0) + b"TxLr" +
                  struct.pack(">I", 1) + struct.pack(">I", 0) + b"EngineData" + b"tdta" +
                  struct.pack(">I", len(engine)) + engine)
    tysh = struct.pack(">H", 1) + struct.pack(">6d", 1, 0, 0, 1, 10, 30) + struct.pack(">H", 50) + descriptor
    tysh += bytes(-len(tysh) % 2)
    extra = b"8BIMTySh" + struct.pack(">I", len(tysh)) + tysh
    width, height = 64, 32
    name = b"\x07Glifora"
    layer_extra = struct.pack(">I", 0) + struct.pack(">I", 0) + name + bytes(-len(name) % 4) + extra
    channels = [(-1, 2 + width * height), (0, 2 + width * height), (1, 2 + width * height), (2, 2 + width * height)]
    record = struct.pack(">4i", 0, 0, height, width) + struct.pack(">H", len(channels))
    for cid, length in channels:
        record += struct.pack(">hI", cid, length)
    record += b"8BIMnorm" + bytes([255, 0, 8, 0]) + struct.pack(">I", len(layer_extra)) + layer_extra
    pixels = b"".join(struct.pack(">H", 0) + bytes([255]) * (width * height) for _ in channels)
    layers = struct.pack(">h", 1) + record + pixels
    layers += bytes(-len(layers) % 2)
    layer_info = struct.pack(">I", len(layers)) + layers
    layer_and_mask = struct.pack(">I", len(layer_info) + 4) + layer_info + struct.pack(">I", 0)
    image = struct.pack(">H", 0) + bytes([255]) * (width * height * 3)
    data = (b"8BPS" + struct.pack(">H6xHIIHH", 1, 3, height, width, 8, 3) + struct.pack(">I", 0) +
            struct.pack(">I", 0) + layer_and_mask + image)
    with open(out("photoshop.psd"), "wb") as f:
        f.write(data)


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    ghostscript()
    cairo_files()
    library_font()
    libreoffice()
    groff()
    illustrator()
    indesign()
    photoshop()
