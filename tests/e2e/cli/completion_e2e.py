#!/usr/bin/env python3
"""glifora-cli's bash completion in a real bash with bash-completion loaded:
the commands and each command's options as the program's help lists them,
face ids of a scanned library, Google Fonts family names from the shipped
catalog, option values and files. Runs the built program under a home of
its own; exits 77 (skipped) without bash-completion.
"""

import argparse
import json
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile

BASH_COMPLETION = "/usr/share/bash-completion/bash_completion"


class Ortam:
    """A temporary home with the built glifora-cli first on PATH."""

    def __init__(self, cli, completion):
        self.kok = tempfile.mkdtemp(prefix="glifora-tamamlama-")
        self.completion = completion
        self.env = dict(os.environ)
        for ad, yol in (("HOME", "ev"), ("XDG_DATA_HOME", "ev/.local/share"),
                        ("XDG_CONFIG_HOME", "ev/.config"), ("XDG_CACHE_HOME", "ev/.cache"),
                        ("XDG_RUNTIME_DIR", "calisma")):
            self.env[ad] = os.path.join(self.kok, yol)
            os.makedirs(self.env[ad], mode=0o700, exist_ok=True)
        self.env["PATH"] = os.path.dirname(cli) + os.pathsep + self.env["PATH"]
        self.env.pop("GLIFORA_RESOURCES", None)

    def cli(self, *argumanlar):
        r = subprocess.run(["glifora-cli", *argumanlar], env=self.env, capture_output=True,
                           text=True, timeout=120)
        assert r.returncode == 0, f"glifora-cli {' '.join(argumanlar)}: {r.returncode}\n{r.stderr}"
        return r.stdout

    def tamamla(self, satir, cwd=None):
        """What bash offers for the last word of `satir` (the words after it
        as the shell splits them; a trailing space starts a new word)."""
        # Split as readline splits: at spaces that no backslash escapes.
        kelimeler = re.findall(r"(?:\\.|[^ ])+", satir) + ([""] if satir.endswith(" ") else [])
        betik = f"""
source {shlex.quote(BASH_COMPLETION)}
source {shlex.quote(self.completion)}
spec=$(complete -p glifora-cli) || exit 3
function=${{spec#*-F }}; function=${{function%% *}}
COMP_WORDS=({' '.join(shlex.quote(k) for k in kelimeler)})
COMP_CWORD=$((${{#COMP_WORDS[@]}} - 1))
COMP_LINE={shlex.quote(satir)}
COMP_POINT=${{#COMP_LINE}}
"$function" glifora-cli "${{COMP_WORDS[COMP_CWORD]}}" "${{COMP_WORDS[COMP_CWORD-1]}}"
printf '%s\\n' "${{COMPREPLY[@]}}"
"""
        r = subprocess.run(["bash", "--norc", "--noprofile", "-c", betik], env=self.env,
                           capture_output=True, text=True, timeout=120, cwd=cwd or self.kok)
        assert r.returncode == 0, f"{satir!r}: bash exit {r.returncode}\n{r.stderr}"
        return sorted(s for s in r.stdout.split("\n") if s)

    def sil(self):
        shutil.rmtree(self.kok, ignore_errors=True)


def komutlar(ortam):
    """The commands as 'glifora-cli --help' lists them: the lower-case words
    that start a line of its command table."""
    bulunan = []
    tablo = ortam.cli("--help").split("Commands:\n", 1)[1].split("\n\n", 1)[0]
    for satir in tablo.split("\n"):
        if re.match(r"^  \S", satir):
            ad = []
            for kelime in satir.split():
                if not re.fullmatch(r"[a-z][a-z-]*", kelime):
                    break
                ad.append(kelime)
            bulunan.append(" ".join(ad))
    return bulunan


def secenekler(ortam, komut):
    """The options of 'glifora-cli help COMMAND', without their VALUE."""
    yardim = ortam.cli("help", *komut.split())
    assert "\nOptions: " in yardim, yardim
    bolum = yardim.split("\nOptions: ", 1)[1].split("\n\n", 1)[0]
    return sorted(s.split()[0] for s in bolum.split(","))


def esit(gercek, beklenen, ne):
    assert gercek == sorted(beklenen), f"{ne}: offered {gercek}, expected {sorted(beklenen)}"


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--cli", required=True)
    p.add_argument("--completion", required=True)
    p.add_argument("--testdata", required=True)
    a = p.parse_args()
    if not os.path.exists(BASH_COMPLETION):
        print("skipped: bash-completion is not installed")
        return 77

    ortam = Ortam(os.path.abspath(a.cli), os.path.abspath(a.completion))
    try:
        # Every command and each one's options, as the program has them.
        hepsi = komutlar(ortam)
        assert "folders add" in hepsi and "preview" in hepsi, hepsi
        ilkler = {k.split()[0] for k in hepsi}
        esit(ortam.tamamla("glifora-cli "), ilkler | {"help", "--help", "--version"}, "commands")
        esit(ortam.tamamla("glifora-cli help "), ilkler | {"help"}, "help's commands")
        esit(ortam.tamamla("glifora-cli de"), ["deactivate"], "a started command")
        esit(ortam.tamamla("glifora-cli folders "),
             [k.split()[1] for k in hepsi if k.startswith("folders ")], "subcommands")
        for komut in hepsi:
            esit(ortam.tamamla(f"glifora-cli {komut} --"), secenekler(ortam, komut),
                 f"options of {komut}")

        # Face ids: the live faces of the library, the active ones to deactivate.
        fontlar = os.path.join(ortam.kok, "fontlar")
        os.makedirs(fontlar)
        for ad in ("tam.ttf", "yazi.ttf", "koleksiyon.ttc"):
            shutil.copy(os.path.join(a.testdata, "fonts", ad), fontlar)
        ortam.cli("folders", "add", fontlar)
        ortam.cli("scan")
        canli = [str(y["id"]) for y in json.loads(ortam.cli("list", "--json"))
                 if not y.get("silindi")]
        assert len(canli) >= 3, canli
        for komut in ("activate", "info", "glyphs", "similar"):
            esit(ortam.tamamla(f"glifora-cli {komut} "), canli, f"face ids for {komut}")
        esit(ortam.tamamla("glifora-cli activate 1 --method "), ["kayit", "kopya"], "methods")
        esit(ortam.tamamla("glifora-cli deactivate "), [], "ids with nothing active")
        ortam.cli("activate", canli[0], "--method", "kopya")
        esit(ortam.tamamla("glifora-cli deactivate "), [canli[0]], "active ids")

        # Google Fonts families, quoted as the shell reads them.
        aileler = ortam.tamamla("glifora-cli download Open\\ Sa")
        assert "Open\\ Sans" in aileler, aileler
        assert all(a.startswith("Open\\ Sa") for a in aileler), aileler

        # Files and folders.
        belgeler = os.path.join(ortam.kok, "belgeler")
        os.makedirs(os.path.join(belgeler, "alt"))
        for ad in ("afis.pdf", "logo.ai"):
            open(os.path.join(belgeler, ad), "w").close()
        esit(ortam.tamamla("glifora-cli doc ", cwd=belgeler), ["afis.pdf", "alt", "logo.ai"],
             "documents")
        esit(ortam.tamamla("glifora-cli find l", cwd=belgeler), ["logo.ai"], "a picture")
        esit(ortam.tamamla("glifora-cli folders add ", cwd=belgeler), ["alt"], "folders")
    finally:
        ortam.sil()
    print("1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except AssertionError as hata:
        print("FAILED:", hata)
        sys.exit(1)
