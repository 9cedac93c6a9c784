#!/usr/bin/python3
"""Writes the small Noto subsets of testdata/noto/ from the system's
fonts-noto-core: faces of scripts other than Latin, for the tests of the
sample a face gets in its own script.

  NotoSansOldHungarian-Subset.ttf  the space and the first 24 capital
                                   letters of Noto Sans Old Hungarian

The subsets keep the fonts' names and licence (SIL Open Font License 1.1).

    /usr/bin/python3 tools/fixture_fonts/make_noto_subsets.py [out_dir]
"""

import os
import subprocess
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

SUBSETS = {
    "NotoSansOldHungarian-Subset.ttf": ("Noto Sans Old Hungarian", [0x20] + list(range(0x10C80, 0x10C98))),
}

LICENSE = """\
The font files in this folder are subsets of Noto fonts, made for Glifora's
tests by tools/fixture_fonts/make_noto_subsets.py from Debian's
fonts-noto-core. Noto is a trademark of Google LLC. The fonts are

  Copyright 2018-2020 Google LLC. All Rights Reserved.

licensed under the SIL Open Font License, Version 1.1 (LICENSES/OFL-1.1.txt
at the top of the repository; https://openfontlicense.org).
"""


def system_font(family):
    return subprocess.run(["fc-match", "-f", "%{file}", family], capture_output=True, text=True,
                          check=True).stdout


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "testdata", "noto")
    os.makedirs(out, exist_ok=True)
    for name, (family, unicodes) in SUBSETS.items():
        font = TTFont(system_font(family), recalcTimestamp=False)
        options = subset.Options()
        options.name_IDs = ["*"]
        options.name_languages = ["*"]
        options.notdef_outline = True
        subsetter = subset.Subsetter(options)
        subsetter.populate(unicodes=unicodes)
        subsetter.subset(font)
        font.save(os.path.join(out, name))
    with open(os.path.join(out, "LICENSE"), "w", encoding="utf-8") as fh:
        fh.write(LICENSE)


if __name__ == "__main__":
    main()
