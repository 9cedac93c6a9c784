"""The file that keeps the drawn training windows between runs (--veri).

It stores, beside the windows and their labels, the names of the families
they were drawn from, in label order. A file is used only when those are
exactly this run's training families: a file drawn from another font set
could hold families this run holds out, or label its windows for another
classifier.
"""
import numpy as np

import fontlar


class KayitHatasi(Exception):
    """A windows file that must not be trained on; the text says why."""


def kaydet(yol, X, y, aileler):
    """Writes windows X, labels y and the family of each label to yol (the
    name kept as given)."""
    with open(yol, "wb") as f:
        np.savez(f, X=X, y=y, aileler=np.array(list(aileler), dtype=str))


def oku(yol, egitim_aileleri):
    """(X, y) of the file at yol, when it was drawn from exactly the families
    egitim_aileleri (in label order); KayitHatasi otherwise."""
    with np.load(yol, allow_pickle=False) as kayit:
        if not {"X", "y", "aileler"} <= set(kayit.files):
            raise KayitHatasi(f"{yol} does not name the families its windows were drawn from; "
                              "delete it to draw the windows again")
        X, y = kayit["X"], kayit["y"]
        aileler = [str(a) for a in kayit["aileler"]]
    ayrik = [a for a in aileler if fontlar.ayrik_mi(a)]
    if ayrik:
        raise KayitHatasi(f"{yol} holds {len(ayrik)} held-out families ({', '.join(ayrik[:3])}); "
                          "they must never be trained on")
    beklenen = list(egitim_aileleri)
    if aileler != beklenen:
        raise KayitHatasi(f"{yol} was drawn from another font set ({len(aileler)} families, "
                          f"this run trains {len(beklenen)}); delete it to draw the windows again")
    if len(X) != len(y) or (len(y) and (int(y.min()) < 0 or int(y.max()) >= len(aileler))):
        raise KayitHatasi(f"{yol}: its labels do not match its families")
    return X, y
