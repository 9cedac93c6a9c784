"""The catalog builder on the fixture tree in the Google Fonts layout
(testdata/catalogs/google-fonts), its METADATA.pb reader, and where it finds
a Debian package's home page. The end-to-end case runs the encoder named by
GLIFORA_ENCODER and is skipped without one."""

import os
import pathlib
import subprocess
import sys
import tempfile
import unittest

import build_catalogs as bc

TESTDATA = pathlib.Path(os.environ.get("GLIFORA_TESTDATA", bc.REPO / "testdata"))
TREE = TESTDATA / "catalogs" / "google-fonts"


class MetadataTest(unittest.TestCase):
    def test_fields_messages_and_escapes(self):
        meta = bc.parse_textproto('name: "Glifora D\\303\\274z"  # a comment\n'
                                  "category: 'SANS_SERIF'\ncategory: \"DISPLAY\"\n"
                                  'fonts { name: "A" weight: 400 filename: "A-Regular.ttf" }\n'
                                  'fonts < filename: "A-" "Bold.ttf" >\n'
                                  "source { repository_url: \"https://example.org/a\" }\n")
        self.assertEqual(bc.first(meta, "name"), "Glifora Düz")
        self.assertEqual(meta["category"], ["SANS_SERIF", "DISPLAY"])
        self.assertEqual([bc.first(f, "filename") for f in meta["fonts"]], ["A-Regular.ttf", "A-Bold.ttf"])
        self.assertEqual(meta["fonts"][0]["weight"], ["400"])

    def test_damage_is_refused(self):
        for text in ['name: "open', "fonts { name: \"A\"", "fonts }", "name:", "name: \"A\" @"]:
            with self.assertRaises(ValueError, msg=text):
                bc.parse_textproto(text)

    def test_tree_gives_a_candidate_per_listed_file(self):
        problems = []
        found = bc.google_fonts_candidates(TREE, problems)
        self.assertEqual(problems, [])
        rows = sorted((c["aile"], c["tur"], pathlib.Path(c["dosyalar"][0]).name) for c in found)
        self.assertEqual(rows, [
            ("Glifora Barkod", "DISPLAY", "GliforaBarkod-Regular.ttf"),
            ("Glifora Cizgili", "HANDWRITING", "GliforaCizgili-Regular.ttf"),
            ("Glifora Düz", "SANS_SERIF", "GliforaDuz-Regular.ttf"),
            ("Glifora Harf", "DISPLAY", "GliforaHarf-Bold.ttf"),
            ("Glifora Harf", "DISPLAY", "GliforaHarf-Regular.ttf"),
        ])

    def test_bad_family_folders_are_reported_and_skipped(self):
        with tempfile.TemporaryDirectory() as tmp:
            tree = pathlib.Path(tmp)
            for folder, text in [("ofl/bozuk", 'name: "Bozuk'), ("ofl/dosyasiz", 'name: "A" fonts { filename: "yok.ttf" }'),
                                 ("ofl/kacak", 'name: "B" fonts { filename: "../kacak/B.ttf" }')]:
                (tree / folder).mkdir(parents=True)
                (tree / folder / "METADATA.pb").write_text(text)
            (tree / "ofl/kacak/B.ttf").write_bytes(b"")
            problems = []
            self.assertEqual(bc.google_fonts_candidates(tree, problems), [])
            self.assertEqual([p[0] for p in problems], ["ofl/bozuk", "ofl/dosyasiz", "ofl/kacak"])


class PrecedenceTest(unittest.TestCase):
    def test_packages_of_families_in_the_checkout_are_not_fetched(self):
        names = lambda skip: {p for p, _ in bc.package_rows("@fontsource/", skip)}
        self.assertIn("@fontsource/roboto", names(set()))
        self.assertNotIn("@fontsource/roboto", names({"roboto"}))
        self.assertIn("@fontsource/roboto-mono", names({"roboto"}))
        self.assertEqual(bc.slug_key("Roboto Mono"), bc.slug_key("roboto-mono"))


class DebianHomepageTest(unittest.TestCase):
    def test_field_then_copyright_source_then_download_line(self):
        with tempfile.TemporaryDirectory() as tmp:
            root = pathlib.Path(tmp)
            cases = {
                "dep5": ("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
                         "Upstream-Name: A\nSource: http://fonts.example/a/\n\nFiles: *\n", "http://fonts.example/a/"),
                "eski": ("Packaged in 2003.\n\nIt was downloaded from\n'http://fonts.example/b/'.\n",
                         "http://fonts.example/b/"),
                "yok": ("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
                        "Source: the author's disk\n\nFiles: *\nLicense: OFL-1.1\n http://scripts.sil.org/OFL\n", ""),
            }
            for package, (text, _) in cases.items():
                doc = root / package / "usr/share/doc" / package
                doc.mkdir(parents=True)
                (doc / "copyright").write_text(text)
            for package, (_, expected) in cases.items():
                self.assertEqual(bc.debian_homepage("", root / package, package), expected, package)
            self.assertEqual(bc.debian_homepage("https://a.example/", root / "dep5", "dep5"), "https://a.example/")
            self.assertEqual(bc.debian_homepage("", root / "none", "none"), "")


@unittest.skipUnless(os.environ.get("GLIFORA_ENCODER"), "GLIFORA_ENCODER names no encoder")
class BuildFromCheckoutTest(unittest.TestCase):
    def test_checkout_alone_builds_the_google_catalog(self):
        with tempfile.TemporaryDirectory() as tmp:
            out = pathlib.Path(tmp) / "out"
            result = subprocess.run(
                [sys.executable, str(bc.HERE / "build_catalogs.py"), "--encoder", os.environ["GLIFORA_ENCODER"],
                 "--google-fonts", str(TREE), "--no-packages", "--out", str(out), "--cache", str(pathlib.Path(tmp) / "c")],
                capture_output=True, text=True, timeout=100)
            self.assertEqual(result.returncode, 0, result.stderr)
            lines = result.stdout.splitlines()
            # The upright regular face, classed as the library classes it
            # (a display family measured; it is one of the library's classes),
            # and the family's bold face beside it.
            harf = [l for l in lines if l.startswith("included Glifora Harf (")]
            self.assertEqual(len(harf), 1, result.stdout)
            self.assertRegex(harf[0], r"^included Glifora Harf \((sans|serif|mono|yazi|simge), 400\) "
                                      r"from Google Fonts ofl/gliforaharf GliforaHarf-Regular\.ttf; also 700$")
            self.assertIn("included Glifora Düz (sans, 400) from Google Fonts ofl/gliforaduz GliforaDuz-Regular.ttf",
                          lines)
            # Each family left out says why.
            self.assertTrue(any(l.startswith("skipped Glifora Barkod from Google Fonts apache/gliforabarkod: "
                                             "letters made of bars") for l in lines), result.stdout)
            self.assertTrue(any(l.startswith("skipped Glifora Cizgili from Google Fonts ufl/gliforacizgili: "
                                             "letters on ruled lines") for l in lines), result.stdout)
            self.assertIn("webdizin.bin: 2 families, 3 faces", result.stdout)
            self.assertIn("katalog.bin: 0 families, 0 faces", result.stdout)
            self.assertEqual((out / "katalog_bilgi.json").read_text(), "{}\n")


if __name__ == "__main__":
    unittest.main()
