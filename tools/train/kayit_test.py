#!/usr/bin/python3
"""The windows file is refused when it could leak held-out families into
training or does not fit this run's classifier. Run: /usr/bin/python3
tools/train/kayit_test.py"""
import os
import sys
import tempfile
import unittest

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fontlar  # noqa: E402
import kayit  # noqa: E402


def aileler(ayrik, kac):
    """kac family names that the hold-out rule does (ayrik) or does not hold out."""
    adlar = (f"Aile {i}" for i in range(1000))
    return [a for a in adlar if fontlar.ayrik_mi(a) == ayrik][:kac]


class PencereDosyasi(unittest.TestCase):
    def setUp(self):
        self.klasor = tempfile.TemporaryDirectory()
        self.yol = os.path.join(self.klasor.name, "pencereler")  # no .npz: the name is kept
        self.egitim = aileler(False, 3)
        self.X = np.zeros((6, 64, 192), np.uint8)
        self.y = np.array([0, 0, 1, 1, 2, 2], np.int64)

    def tearDown(self):
        self.klasor.cleanup()

    def test_the_same_families_are_read_back(self):
        kayit.kaydet(self.yol, self.X, self.y, self.egitim)
        X, y = kayit.oku(self.yol, self.egitim)
        self.assertEqual(X.shape, self.X.shape)
        self.assertEqual(list(y), list(self.y))

    def test_refused(self):
        ayrik = aileler(True, 1)[0]
        durumlar = {
            "held-out family": (self.egitim[:2] + [ayrik], self.y, self.egitim[:2] + [ayrik]),
            "another font set": (self.egitim, self.y, self.egitim[:2] + aileler(False, 4)[3:]),
            "another order": (self.egitim, self.y, list(reversed(self.egitim))),
            "label past the classifier": (self.egitim, np.array([0, 0, 1, 1, 2, 3]), self.egitim),
        }
        for ad, (dosyadaki, y, bu_calisma) in durumlar.items():
            with self.subTest(ad):
                kayit.kaydet(self.yol, self.X, y, dosyadaki)
                with self.assertRaises(kayit.KayitHatasi):
                    kayit.oku(self.yol, bu_calisma)

    def test_a_file_without_family_names_is_refused(self):
        with open(self.yol, "wb") as f:
            np.savez(f, X=self.X, y=self.y)  # as earlier versions wrote it
        with self.assertRaises(kayit.KayitHatasi):
            kayit.oku(self.yol, self.egitim)


if __name__ == "__main__":
    unittest.main()
