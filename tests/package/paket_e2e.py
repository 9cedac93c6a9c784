#!/usr/bin/env python3
"""The Debian package, end to end, on this machine: scripts/package builds
it, lintian finds no error in it and no hardening or stripping left undone,
apt-get installs it with its dependencies, and the installed programs work
from /usr alone (glifora-cli --version, hardened as hardening-check sees it,
a document's fonts found in a scanned library, its bash completion loaded on
demand, the desktop program's window with its page under Xvfb); its AppStream
metainfo and desktop entry pass their validators. Then it is purged, and
nothing of it may remain: its files, its MIME types and its desktop entry in
the system's caches.

Changes the machine, so it needs root (or sudo without a password) and runs
alone; whatever it installed goes again, whether it passes or fails. Exits 77
(skipped) without root, or when Glifora is installed here already and not by
an earlier run of this test.
"""

import argparse
import fcntl
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e", "app"))
import masaustu  # noqa: E402
from masaustu import bekle  # noqa: E402

PAKET = "glifora"
# Written before installing, removed after purging: a run killed in between
# leaves it, and the next run knows the installed package is its own.
DAMGA = "/var/tmp/glifora-paket-testi"
# Held for the whole run, so that runs from other checkouts on this machine
# wait their turn rather than take each other's installed package for one a
# killed run left (the kernel releases it when a run dies).
KILIT = "/var/tmp/glifora-paket-testi.lock"
MIME_TURU = "/usr/share/mime/application/x-indesign.xml"
MIME_ONBELLEGI = "/usr/share/applications/mimeinfo.cache"
MASAUSTU_GIRDISI = "com.ardenmoor.glifora.desktop"
METAINFO = "/usr/share/metainfo/com.ardenmoor.glifora.metainfo.xml"
TAMAMLAMA = "/usr/share/bash-completion/completions/glifora-cli"
PROGRAMLAR = ("/usr/bin/glifora", "/usr/bin/glifora-cli")
# Lintian's word for a program built without a hardening feature, or stripped
# of its symbols but not of the sections Debian's own packages lose.
SERTLESTIRME_ETIKETI = re.compile(r"\b(hardening-no-\S+|binary-has-unneeded-section)\b")


class Atla(Exception):
    pass


def kok_olarak():
    if os.geteuid() == 0:
        return []
    if shutil.which("sudo") and subprocess.run(["sudo", "-n", "true"],
                                               capture_output=True).returncode == 0:
        return ["sudo", "-n"]
    raise Atla("needs root or sudo without a password")


def kilidi_al():
    """Waits for the runs from other checkouts to end; the lock is held until
    this process ends. The file is opened without O_CREAT when it exists: in
    a sticky folder such as /var/tmp the kernel may refuse O_CREAT on another
    user's file, even to root."""
    try:
        kilit = os.open(KILIT, os.O_RDONLY)
    except FileNotFoundError:
        kilit = os.open(KILIT, os.O_RDONLY | os.O_CREAT, 0o644)
    fcntl.flock(kilit, fcntl.LOCK_EX)
    return kilit


def calistir(komut, **kw):
    """Runs `komut`; its stdout, or AssertionError with what it wrote."""
    r = subprocess.run(komut, capture_output=True, text=True, **kw)
    assert r.returncode == 0, f"{komut}: exit {r.returncode}\n{r.stdout[-3000:]}\n{r.stderr[-3000:]}"
    return r.stdout


def durum(paket):
    """dpkg's state of `paket`: "installed", "config-files", "not-installed"..."""
    r = subprocess.run(["dpkg-query", "-W", "-f", "${db:Status-Status}", paket],
                       capture_output=True, text=True)
    if r.returncode != 0 or not r.stdout.strip():
        return "not-installed"
    return r.stdout.strip()


# A signal that comes while apt-get runs waits for it to end: a package
# manager stopped halfway leaves the machine half configured.
apt_suruyor = False
bekleyen_sinyal = None


def dur(numara, _):
    global bekleyen_sinyal
    if apt_suruyor:
        bekleyen_sinyal = numara
    else:
        raise SystemExit(f"stopped by signal {numara}")


def apt(kok, *argumanlar):
    global apt_suruyor, bekleyen_sinyal
    ortam = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    # Another package manager may hold the lock for a while (the machine's own updates).
    komut = kok + ["apt-get", "-y", "-q", "-o", "DPkg::Lock::Timeout=600", *argumanlar]
    apt_suruyor = True
    try:
        # Its own session, so that a Ctrl-C on the terminal reaches it through us only.
        r = subprocess.run(komut, env=ortam, capture_output=True, text=True,
                           start_new_session=True)
    finally:
        apt_suruyor = False
    if bekleyen_sinyal is not None:
        numara, bekleyen_sinyal = bekleyen_sinyal, None
        raise SystemExit(f"stopped by signal {numara}")
    return r, f"apt-get {argumanlar[0]}: exit {r.returncode}\n{r.stdout[-3000:]}\n{r.stderr[-3000:]}"


def kur(kok, deb, gelenler):
    """Installs the package; `gelenler` gets the packages apt-get brings in
    with it (from its plan, so that nothing installed meanwhile by others is
    taken for ours)."""
    plan, _ = apt(kok, "install", "--simulate", deb)
    if plan.returncode != 0:
        # The package lists may be missing or stale on a fresh machine.
        apt(kok, "update")
        plan, hata = apt(kok, "install", "--simulate", deb)
        assert plan.returncode == 0, hata
    gelenler.extend(satir.split()[1] for satir in plan.stdout.splitlines()
                    if satir.startswith("Inst ") and satir.split()[1] != PAKET)
    r, hata = apt(kok, "install", deb)
    assert r.returncode == 0, hata


def kaldir(kok, gelenler):
    """Purges the package and whatever its installation brought in."""
    if durum(PAKET) != "not-installed":
        r, hata = apt(kok, "purge", PAKET)
        assert r.returncode == 0, hata
    kalan = [p for p in gelenler if durum(p) != "not-installed"]
    if kalan:
        print("purging what the installation brought in:", " ".join(kalan))
        r, hata = apt(kok, "purge", *kalan)
        assert r.returncode == 0, hata
    subprocess.run(kok + ["rm", "-f", DAMGA], check=True)


def program_calisir(source, build):
    """The command-line program from /usr: its version, and a document's font
    found in a library scanned in a fresh home."""
    surum = calistir(["dpkg-query", "-W", "-f", "${Version}", PAKET])
    assert calistir(["/usr/bin/glifora-cli", "--version"]) == f"glifora-cli {surum}\n"

    ev = masaustu.Ev()
    try:
        ortam = ev.ortam()
        ev.kutuphane([os.path.join(source, "testdata", "fonts", "tam.ttf")], {})
        calistir(["/usr/bin/glifora-cli", "scan"], env=ortam)
        belge = os.path.join(source, "testdata", "docscan", "glifora-tam.pdf")
        cikti = calistir(["/usr/bin/glifora-cli", "doc", belge], env=ortam)
        assert "found: GliforaTam-Regular" in cikti, cikti
    finally:
        ev.sil()

    # Nothing of the source or build tree is named in the installed files.
    for yol in calistir(["dpkg-query", "-L", PAKET]).split("\n"):
        if os.path.isfile(yol) and not os.path.islink(yol):
            with open(yol, "rb") as f:
                icerik = f.read()
            for agac in {source, build}:
                assert agac.encode() not in icerik, f"{yol} names {agac}"
    print("glifora-cli", surum, "from /usr: doc found the scanned face")


def meta_bilgi_gecerli(deb):
    """The metainfo and the desktop entry pass their validators, and the
    metainfo agrees with the package and the entry it describes."""
    calistir(["appstreamcli", "validate", "--pedantic", "--no-net", METAINFO])
    girdi = "/usr/share/applications/" + MASAUSTU_GIRDISI
    calistir(["desktop-file-validate", girdi])
    with open(METAINFO, encoding="utf-8") as f:
        meta = f.read()
    with open(girdi, encoding="utf-8") as f:
        turler = re.search(r"^MimeType=(.*)$", f.read(), re.M).group(1).strip(";").split(";")
    assert sorted(re.findall(r"<mediatype>(.*?)</mediatype>", meta)) == sorted(turler), \
        "the metainfo's media types are not the desktop entry's"
    surum = calistir(["dpkg-deb", "-f", deb, "Version"]).strip()
    assert re.search(r'<release version="([^"]+)"', meta).group(1) == surum, \
        "the metainfo's newest release is not the package's version"
    ana_sayfa = calistir(["dpkg-deb", "-f", deb, "Homepage"]).strip()
    assert f'<url type="homepage">{ana_sayfa}</url>' in meta, "two home pages"
    print("metainfo and desktop entry valid")


def sertlesmis():
    """hardening-check finds in both programs every feature that Debian 12's
    dpkg-buildflags gives: PIE, stack protector, fortified functions, RELRO
    and immediate binding. (Control-flow protection is not among them there.)"""
    for program in PROGRAMLAR:
        print(calistir(["hardening-check", "--nocfprotection", program]).strip())


def tamamlama_yuklenir():
    """bash-completion finds glifora-cli's completion where it looks for it
    and completes a command with it."""
    assert os.path.isfile(TAMAMLAMA), TAMAMLAMA
    betik = ("source /usr/share/bash-completion/bash_completion\n"
             "_completion_loader glifora-cli\n"
             "COMP_WORDS=(glifora-cli dea); COMP_CWORD=1; COMP_LINE='glifora-cli dea';"
             " COMP_POINT=${#COMP_LINE}\n"
             "spec=$(complete -p glifora-cli); function=${spec#*-F }; \"${function%% *}\""
             " glifora-cli dea glifora-cli\n"
             "echo \"${COMPREPLY[@]}\"\n")
    cikti = calistir(["bash", "--norc", "--noprofile", "-c", betik])
    assert cikti.strip() == "deactivate", cikti
    print("bash completion loaded from", TAMAMLAMA)


def pencere_acilir():
    """The desktop program from /usr opens its window with the page, which it
    finds in /usr/share/glifora."""
    ev = masaustu.Ev()

    def sina(m):
        m.baslat("/usr/bin/glifora")
        bekle(lambda: m.s("GET", "/url") == "glifora://app/index.html", 60,
              aciklama="the page's address")
        bekle(lambda: m.betik("return document.readyState === 'complete' && typeof window.olay"
                              " === 'function'"), 60, aciklama="the page has loaded")
        print("window with its page from /usr/share/glifora")

    sonuc = masaustu.calistir(ev, "/usr/bin/glifora", sina)
    assert sonuc != 1, "the desktop program did not open its window"
    return sonuc


def iz_kalmadi(dosyalar):
    kalan = [d for d in dosyalar if os.path.lexists(d) and not os.path.isdir(d)]
    kalan += [d for d in ("/usr/share/glifora", "/usr/share/doc/glifora") if os.path.lexists(d)]
    assert not kalan, f"left after purging: {kalan}"
    assert durum(PAKET) == "not-installed", durum(PAKET)
    assert not os.path.exists(MIME_TURU), "the MIME cache still has Glifora's types"
    if os.path.exists(MIME_ONBELLEGI):
        with open(MIME_ONBELLEGI, encoding="utf-8") as f:
            assert MASAUSTU_GIRDISI not in f.read(), "the desktop cache still names Glifora"


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--source", required=True)
    p.add_argument("--build", required=True)
    a = p.parse_args()

    # A signal from ctest (a timeout) still runs the clean-up.
    for s in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(s, dur)

    try:
        kok = kok_olarak()
        kilidi_al()
        if durum(PAKET) != "not-installed" and not os.path.exists(DAMGA):
            raise Atla("Glifora is installed on this machine; the test would replace it")
    except Atla as neden:
        print("skipped:", neden)
        return 77

    gelenler = []
    cikis = tempfile.mkdtemp(prefix="glifora-paket-")
    sonuc = 1
    try:
        # What a killed run left installed goes first.
        kaldir(kok, gelenler)
        deb = calistir([os.path.join(a.source, "scripts", "package"), cikis]).strip().split("\n")[-1]
        print("package:", os.path.basename(deb), os.path.getsize(deb), "bytes")
        print(calistir(["dpkg-deb", "-f", deb, "Depends"]).strip())

        r = subprocess.run(["lintian", "-I", "--pedantic", "--fail-on", "error", deb],
                           capture_output=True, text=True)
        print("lintian -I --pedantic:", r.stdout.strip() or "clean")
        assert r.returncode == 0, "lintian found errors"
        assert not SERTLESTIRME_ETIKETI.search(r.stdout), "lintian: not built or stripped as Debian does"

        subprocess.run(kok + ["touch", DAMGA], check=True)
        kur(kok, deb, gelenler)
        dosyalar = calistir(["dpkg-query", "-L", PAKET]).split("\n")
        with open("/usr/share/applications/" + MASAUSTU_GIRDISI, encoding="utf-8") as f:
            assert "Exec=/usr/bin/glifora %U\n" in f.read(), "the entry does not start /usr/bin/glifora"
        assert os.path.exists(MIME_TURU), "installing did not refresh the MIME cache"
        with open(MIME_ONBELLEGI, encoding="utf-8") as f:
            assert MASAUSTU_GIRDISI in f.read(), "installing did not refresh the desktop cache"

        program_calisir(os.path.realpath(a.source), os.path.realpath(a.build))
        sertlesmis()
        meta_bilgi_gecerli(deb)
        tamamlama_yuklenir()
        pencere = pencere_acilir()

        kaldir(kok, gelenler)
        iz_kalmadi(dosyalar)
        print("purged: nothing of the package remains")
        if pencere == 77:
            print("skipped: the desktop program could not run here")
        sonuc = pencere
    except AssertionError as hata:
        print("FAILED:", hata)
    finally:
        try:
            kaldir(kok, gelenler)
        except AssertionError as hata:
            print("FAILED to purge:", hata)
            sonuc = 1
        shutil.rmtree(cikis, ignore_errors=True)
    if sonuc == 0:
        print("1 passed, 0 failed")
    return sonuc


if __name__ == "__main__":
    sys.exit(main())
