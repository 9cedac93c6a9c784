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
import re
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
    recompress(out("ghostscript-objstm.pdf"), out("ghostscript-objstm-zlib68.pdf"))


def recompress(source, target, wbits=14):
    """The same PDF, its object streams kept, with every stream deflated under
    another valid zlib header than zlib's usual 0x78: a 16 KiB window at the
    highest level gives 0x68 0xDE, the header Acrobat writes. qpdf always
    deflates the object streams it writes itself, so the file is written
    here from qpdf's QDF form, where every stream stands uncompressed."""
    with tempfile.TemporaryDirectory() as folder:
        qdf = os.path.join(folder, "plain.qdf")
        run("qpdf", "--qdf", "--object-streams=preserve", "--compress-streams=n",
            "--decode-level=generalized", source, qdf)
        data = open(qdf, "rb").read()
    objects = {int(m.group(1)): m.group(2)
               for m in re.finditer(rb"(?m)^(\d+) 0 obj\n(.*?)\nendobj$", data, re.S)}
    trailer = next(body for body in objects.values() if b"/Type /XRef" in body)
    root = re.search(rb"/Root (\d+ 0 R)", trailer).group(1)

    out_data = b"%PDF-1.5\n%\xe2\xe3\xcf\xd3\n"
    entries = {}  # object number: (type, field 2, field 3) of its cross-reference entry
    for number, body in sorted(objects.items()):
        if body is trailer:
            continue
        m = re.match(rb"(<<.*?\n>>)\nstream\n", body, re.S)
        if m:
            dictionary = m.group(1)
            length = re.search(rb"/Length (\d+)( 0 R)?", dictionary)
            size = int(objects[int(length.group(1))]) if length.group(2) else int(length.group(1))
            content = body[m.end():m.end() + size]
            if b"/Type /ObjStm" in dictionary:
                count = int(re.search(rb"/N (\d+)", dictionary).group(1))
                members = content.split()[0:2 * count:2]
                for index, member in enumerate(members):
                    entries[int(member)] = (2, number, index)
            if b"/Filter" not in dictionary:
                packer = zlib.compressobj(9, zlib.DEFLATED, wbits)
                content = packer.compress(content) + packer.flush()
                dictionary = dictionary[:-2] + b"  /Filter /FlateDecode\n>>"
            dictionary = dictionary.replace(length.group(0), b"/Length %d" % len(content))
            body = dictionary + b"\nstream\n" + content + b"\nendstream"
        entries[number] = (1, len(out_data), 0)
        out_data += b"%d 0 obj\n" % number + body + b"\nendobj\n"

    # A cross-reference stream: the only kind that can point into object streams.
    xref = max(entries) + 1
    entries[xref] = (1, len(out_data), 0)
    table = b"".join(struct.pack(">BIH", *entries.get(n, (0, 0, 0))) for n in range(xref + 1))
    out_data += (b"%d 0 obj\n<< /Type /XRef /Size %d /W [1 4 2] /Root %s /Length %d >>\nstream\n"
                 % (xref, xref + 1, root, len(table)) + table + b"\nendstream\nendobj\n")
    out_data += b"startxref\n%d\n%%%%EOF\n" % entries[xref][1]
    with open(target, "wb") as f:
        f.write(out_data)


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


def escaped_names():
    """LibreOffice's PDF with fonts renamed as other producers name them: a
    family name with a space and a style after a comma, and a Chinese name.
    qpdf writes every space and non-ASCII byte of a name as "#" and two hex
    digits, and puts the font dictionaries into object streams, which are
    then deflated under Acrobat's zlib header."""
    renames = {b"LiberationSans-Italic": "Liberation Sans,Italic", b"DejaVuSans": "\u9ed1\u4f53"}
    with tempfile.TemporaryDirectory() as folder:
        qdf = os.path.join(folder, "plain.qdf")
        run("qpdf", "--qdf", "--object-streams=disable", out("libreoffice.pdf"), qdf)
        data = open(qdf, "rb").read()
        for old, new in renames.items():
            escaped = b"".join(b"#%02X" % c if c <= 32 or c > 126 else bytes([c]) for c in new.encode())
            data = re.sub(rb"(/(?:BaseFont|FontName) /[A-Z]{6}\+)" + re.escape(old) + rb"\b",
                          lambda m: m.group(1) + escaped, data)
        with open(os.path.join(folder, "renamed.qdf"), "wb") as f:
            f.write(data)
        fixed = os.path.join(folder, "fixed.pdf")
        with open(fixed, "wb") as f:
            run("fix-qdf", os.path.join(folder, "renamed.qdf"), stdout=f)
        packed = os.path.join(folder, "packed.pdf")
        run("qpdf", "--object-streams=generate", fixed, packed)
        recompress(packed, out("escaped-names.pdf"))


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


def office_truetype():
    """A PDF laid out as office programs write TrueType fonts they do not
    embed: each style of a family is named "Family,Style" in the font
    dictionary and its descriptor (the plain family name for the regular
    style), and no font file is attached."""
    fonts = ["LiberationSans", "LiberationSans,Bold", "LiberationSerif,BoldItalic"]
    content = b"BT " + b"".join(b"/F%d 14 Tf 72 %d Td (Glifora) Tj " % (i, 720 - 30 * i)
                                for i in range(len(fonts))) + b"ET"
    objects = [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /Font << " +
        b"".join(b"/F%d %d 0 R " % (i, 5 + 2 * i) for i in range(len(fonts))) + b">> >> >>",
        stream(b"", content),
    ]
    for name in fonts:
        bold = b"Bold" in name.encode()
        objects.append(b"<< /Type /Font /Subtype /TrueType /Name /F%d /BaseFont /%s /Encoding /WinAnsiEncoding"
                       b" /FirstChar 32 /LastChar 126 /Widths %d 0 R /FontDescriptor %d 0 R >>"
                       % (fonts.index(name), name.encode(), 5 + 2 * len(fonts), 6 + 2 * fonts.index(name)))
        objects.append(b"<< /Type /FontDescriptor /FontName /%s /Flags 32 /FontBBox [-543 -303 1300 979]"
                       b" /ItalicAngle %d /Ascent 905 /Descent -212 /CapHeight 716 /StemV %d >>"
                       % (name.encode(), -12 if b"Italic" in name.encode() else 0, 136 if bold else 80))
    objects.append(b"[" + b" ".join([b"600"] * 95) + b"]")
    with open(out("office-truetype.pdf"), "wb") as f:
        f.write(pdf(objects))


def illustrator():
    """An Illustrator-style file: a PDF with the .ai extension whose XMP lists
    the document's fonts; its font dictionaries end up in compressed object
    streams, and its private data is a zlib stream too."""
    fonts = [("MyriadPro-Regular", "Myriad Pro"), ("MinionPro-Bold", "Minion Pro"),
             ("DejaVuSans-Bold", "DejaVu Sans"), ("GAAAAA+LiberationSans", "Liberation Sans")]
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
    pages, and the XMP packet with the document's fonts (attribute form),
    one name of it cut by zero bytes where a page of the file ends."""
    guid = bytes.fromhex("0606EDF5D81D46E5BD31EFE7FE74B71D")
    header = guid + b"DOCUMENT" + bytes([1, 0x70, 0x0F, 0, 0, 0, 5, 0]) + bytes(4096 - 32)
    body = bytes((i * 131 + 7) % 251 for i in range(20000))
    packet = xmp([("MinionPro-Regular", "Minion Pro"), ("DejaVuSerif-Italic", "DejaVu Serif"),
                  ("AdobeInvisFont", "Adobe Invis"), ("Liberation\0\0\0\0Serif", "Liberation Serif")],
                  attribute_form=True)
    with open(out("indesign.indd"), "wb") as f:
        f.write(header + body + struct.pack(">I", len(packet)) + packet + body[:4000])


def engine_data(value, indent=0):
    """Photoshop's text engine markup as Photoshop lays it out: dictionaries
    << /Key value >> and arrays [ ] over tab-indented lines, strings in
    UTF-16BE after FE FF, in parentheses, with "(", ")" and "\\" escaped."""
    tabs = b"\t" * indent
    if isinstance(value, dict):
        return (b"\n" + tabs + b"<<\n" +
                b"".join(tabs + b"\t/" + k.encode() + (b"" if isinstance(v, dict) else b" ") +
                         engine_data(v, indent + 1) + b"\n" for k, v in value.items()) +
                tabs + b">>")
    if isinstance(value, list):
        if value and isinstance(value[0], dict):
            return b"[" + b"".join(engine_data(v, indent) for v in value) + b"\n" + tabs + b"]"
        return b"[ " + b"".join(engine_data(v) + b" " for v in value) + b"]"
    if isinstance(value, str):
        text = value.encode("utf-16-be")
        for c in b"\\()":
            text = text.replace(bytes([c]), b"\\" + bytes([c]))
        return b"(\xfe\xff" + text + b")"
    if isinstance(value, bool):
        return b"true" if value else b"false"
    if isinstance(value, float):
        text = (b"%.8f" % value).rstrip(b"0")
        return text + b"0" if text.endswith(b".") else text.replace(b"0.", b".", 0 < abs(value) < 1)
    return b"%d" % value


def text_resources(fonts):
    """The resource dictionary of Photoshop's text engine: beside the font set,
    sets of line-breaking rules (kinsoku), composition tables (mojikumi),
    sheets and list styles, whose entries carry names too."""
    def kinsoku(name):
        return {"Name": name, "NoStart": "\u3001\u3002\uff09\u300d)]}", "NoEnd": "\uff08\u300c([{",
                "Keep": "\u2015\u2025", "Hanging": "\u3001\u3002.,"}
    return {
        "KinsokuSet": [kinsoku(n) for n in ["None", "PhotoshopKinsokuHard", "PhotoshopKinsokuSoft", "Hard", "Soft"]],
        "MojiKumiSet": [{"InternalName": "Photoshop6MojiKumiSet%d" % i} for i in range(1, 5)],
        "MojiKumiTableSet": [{"Name": n, "Members": {"CodeToClass": 0, "AutoTsume": {"TsumeMappings": []}}}
                             for n in ["Photoshop6MojiKumiSet1", "YakumonoHankaku", "GyomatsuYakumonoHankaku"]],
        "TheNormalStyleSheet": 0,
        "TheNormalParagraphSheet": 0,
        "ParagraphSheetSet": [{"Name": "Normal RGB", "DefaultStyleSheet": 0,
                               "Properties": {"Justification": 0, "AutoHyphenate": True}}],
        "StyleSheetSet": [{"Name": "Normal RGB", "StyleSheetData": {"Font": 2, "FontSize": 12.0}}],
        "FontSet": [{"Name": n, "Script": 0, "FontType": 1, "Synthetic": 0} for n in fonts],
        "ListStyleSet": [{"Name": n, "PredefinedTag": t} for t, n in enumerate(
            ["kPredefinedNumericListStyleTag", "kPredefinedBulletListStyleTag"], 1)],
        "SuperscriptSize": .583,
        "SuperscriptPosition": .333,
    }


def photoshop():
    """A Photoshop-style file: an RGB image with one text layer whose engine
    data names its fonts in its font set ("/FontSet [ << /Name (" + FE FF +
    UTF-16 text ...), beside other named resources that are not fonts."""
    fonts = ["AdobeInvisFont", "ArialMT", "DejaVuSansMono-Bold"]
    engine = b"\n\n" + engine_data({
        "EngineDict": {
            "Editor": {"Text": "Glifora (1)\r"},
            "StyleRun": {"RunArray": [{"StyleSheet": {"StyleSheetData": {"Font": 1, "FontSize": 24.0}}},
                                      {"StyleSheet": {"StyleSheetData": {"Font": 2}}}],
                         "RunLengthArray": [8, 4]},
        },
        "ResourceDict": text_resources(fonts),
        "DocumentResources": text_resources(fonts),
    })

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


def encrypted():
    """Documents encrypted with an empty user password and an owner password,
    as most restricted PDFs are: RC4 (40 and 128 bits), AES-128 and AES-256 (revisions 5 and 6),
    mostly with their font dictionaries in object streams, so the names can
    only be read once the streams are decrypted. One keeps its XMP metadata in
    clear text; one needs a user password and must give nothing. qpdf's
    --static-id and --static-aes-iv make the RC4 and AES-128 files the same on
    every run; the AES-256 ones still get random salts."""
    qpdf = ["qpdf", "--static-id", "--static-aes-iv", "--allow-weak-crypto"]
    objstm = ["--object-streams=generate"]
    for source, target, options, bits, user in [
            ("ghostscript.pdf", "ghostscript-rc4-40.pdf", [], "40", ""),
            ("ghostscript.pdf", "ghostscript-objstm-rc4-40.pdf", objstm, "40", ""),
            ("ghostscript.pdf", "ghostscript-objstm-rc4-128.pdf", objstm, "128", ""),
            ("libreoffice.pdf", "libreoffice-objstm-aes-128.pdf", objstm, "128 --use-aes=y", ""),
            ("illustrator.ai", "illustrator-objstm-aes-256.pdf", objstm, "256", ""),
            ("illustrator.ai", "illustrator-objstm-aes-256-r5.pdf", objstm, "256 --force-R5", ""),
            ("illustrator.ai", "illustrator-objstm-aes-128-clear-metadata.pdf", objstm,
             "128 --use-aes=y --cleartext-metadata", ""),
            ("ghostscript.pdf", "ghostscript-objstm-aes-256-password.pdf", objstm, "256", "secret")]:
        run(*qpdf, *options, "--encrypt", user, "owner", *bits.split(), "--", out(source), out(target))


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    ghostscript()
    cairo_files()
    library_font()
    libreoffice()
    escaped_names()
    groff()
    office_truetype()
    illustrator()
    indesign()
    photoshop()
    encrypted()
