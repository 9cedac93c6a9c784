"""Runs the real glifora program on a throw-away desktop and drives it.

A temporary home (HOME and the XDG folders), an Xvfb display, a private
session bus (dbus-run-session) and WebKitWebDriver, which starts glifora with
--automation and lets a WebDriver session drive its web view. Used by the
end-to-end test and by the screenshot script.
"""

import base64
import json
import os
import shutil
import signal
import socket
import struct
import subprocess
import tempfile
import time
import urllib.error
import urllib.request
import zlib


class Atla(Exception):
    """The desktop cannot run here (no Xvfb, no WebKitWebDriver)."""


def bekle(kosul, sure, aralik=0.2, aciklama="koşul"):
    """Polls until `kosul()` is truthy and returns its value."""
    son = time.monotonic() + sure
    while True:
        deger = kosul()
        if deger:
            return deger
        if time.monotonic() > son:
            raise AssertionError(f"{sure} s içinde gerçekleşmedi: {aciklama}")
        time.sleep(aralik)


def bos_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Ev:
    """HOME and the XDG folders under one temporary root."""

    def __init__(self):
        self.kok = tempfile.mkdtemp(prefix="glifora-app-")
        for ad in ("home", "data", "config", "runtime", "cache"):
            os.makedirs(os.path.join(self.kok, ad))
        os.chmod(os.path.join(self.kok, "runtime"), 0o700)
        self.destek = os.path.join(self.kok, "data", "com.ardenmoor.glifora")
        self.fontconfig = None

    def ortam(self):
        ortam = dict(os.environ)
        ortam.update({
            "HOME": os.path.join(self.kok, "home"),
            "XDG_DATA_HOME": os.path.join(self.kok, "data"),
            "XDG_CONFIG_HOME": os.path.join(self.kok, "config"),
            "XDG_RUNTIME_DIR": os.path.join(self.kok, "runtime"),
            "XDG_CACHE_HOME": os.path.join(self.kok, "cache"),
            # No accessibility bus: it would outlive the session.
            "NO_AT_BRIDGE": "1",
            "GDK_BACKEND": "x11",
        })
        for ad in ("WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "GLIFORA_RESOURCES"):
            ortam.pop(ad, None)
        if self.fontconfig:
            ortam["FONTCONFIG_FILE"] = self.fontconfig
        return ortam

    def sistemden_gizle(self, dosyalar):
        """The system's fontconfig setup without `dosyalar`, for this home's
        processes: a copy of a system font in the library is then a font of
        its own, not a clash with the system's file."""
        self.fontconfig = os.path.join(self.kok, "fonts.conf")
        reddedilen = "".join(f"<glob>{d}</glob>" for d in dosyalar)
        with open(self.fontconfig, "w", encoding="utf-8") as f:
            f.write('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">\n'
                    "<fontconfig><include>/etc/fonts/fonts.conf</include>"
                    f"<selectfont><rejectfont>{reddedilen}</rejectfont></selectfont></fontconfig>\n")

    def kutuphane(self, dosyalar, ayar):
        """A library folder holding `dosyalar` and settings that list it."""
        klasor = os.path.join(self.kok, "Fontlar")
        os.makedirs(klasor, exist_ok=True)
        for d in dosyalar:
            shutil.copy(d, klasor)
        os.makedirs(self.destek, exist_ok=True)
        ayar = dict(ayar, klasorler=[klasor])
        with open(os.path.join(self.destek, "ayarlar.json"), "w", encoding="utf-8") as f:
            json.dump(ayar, f, ensure_ascii=False)
        return klasor

    def fc_list(self):
        """PostScript names a new fontconfig process of this home sees."""
        cikti = subprocess.run(["fc-list", "-f", "%{postscriptname}\n"], env=self.ortam(),
                               capture_output=True, text=True, timeout=60).stdout
        return set(cikti.split())

    def sil(self):
        shutil.rmtree(self.kok, ignore_errors=True)


def xvfb_baslat(genislik, yukseklik):
    """An Xvfb server and its display name; Atla when it does not start."""
    okuma, yazma = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(yazma), "-screen", "0", f"{genislik}x{yukseklik}x24",
         "-nolisten", "tcp", "-noreset"],
        pass_fds=(yazma,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(yazma)
    numara = b""
    son = time.monotonic() + 30
    while not numara.endswith(b"\n") and time.monotonic() < son:
        parca = os.read(okuma, 16)
        if not parca:
            break
        numara += parca
    os.close(okuma)
    if not numara.strip():
        xvfb.kill()
        xvfb.wait()
        raise Atla("Xvfb başlamadı")
    return xvfb, ":" + numara.decode().strip()


class Masaustu:
    """Xvfb, a session bus and WebKitWebDriver for one home."""

    def __init__(self, ev, genislik=1400, yukseklik=900):
        for program in ("Xvfb", "dbus-run-session", "WebKitWebDriver"):
            if not shutil.which(program):
                raise Atla(f"{program} yok")
        self.ev = ev
        self.surecler = []
        self.xvfb, self.ekran = xvfb_baslat(genislik, yukseklik)
        self.port = bos_port()
        ortam = ev.ortam()
        ortam["DISPLAY"] = self.ekran
        self.gunluk = open(os.path.join(ev.kok, "surucu.log"), "wb")
        self.surucu = subprocess.Popen(
            ["dbus-run-session", "--", "WebKitWebDriver", f"--port={self.port}"],
            env=ortam, stdout=self.gunluk, stderr=subprocess.STDOUT, start_new_session=True)
        try:
            bekle(self._hazir, 30, aciklama="WebKitWebDriver")
        except AssertionError:
            self.kapat()
            raise Atla("WebKitWebDriver başlamadı")
        self.oturum = None

    def _hazir(self):
        try:
            return self.istek("GET", "/status").get("value", {}).get("ready", False)
        except OSError:
            return False

    def istek(self, yontem, yol, govde=None, sure=120):
        veri = None if govde is None else json.dumps(govde).encode()
        istek = urllib.request.Request(f"http://127.0.0.1:{self.port}{yol}", data=veri,
                                       method=yontem,
                                       headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(istek, timeout=sure) as yanit:
                return json.loads(yanit.read() or b"{}")
        except urllib.error.HTTPError as h:
            return json.loads(h.read() or b"{}")

    def baslat(self, program, argumanlar=("--automation",)):
        """Starts glifora under WebDriver; the session id."""
        cevap = self.istek("POST", "/session", {"capabilities": {"alwaysMatch": {
            "webkitgtk:browserOptions": {"binary": program, "args": list(argumanlar)}}}})
        deger = cevap.get("value", {})
        if "sessionId" not in deger:
            raise AssertionError(f"oturum açılmadı: {cevap}; günlük: {self.gunluk_metni()[-4000:]}")
        self.oturum = deger["sessionId"]
        return self.oturum

    def s(self, yontem, yol, govde=None, sure=120):
        cevap = self.istek(yontem, f"/session/{self.oturum}{yol}", govde, sure)
        deger = cevap.get("value")
        if isinstance(deger, dict) and "error" in deger:
            raise AssertionError(f"{yontem} {yol}: {deger}")
        return deger

    def betik(self, kod, *argumanlar):
        return self.s("POST", "/execute/sync", {"script": kod, "args": list(argumanlar)})

    def bekleyen_betik(self, kod, *argumanlar):
        return self.s("POST", "/execute/async", {"script": kod, "args": list(argumanlar)})

    def api(self, ileti):
        """Posts a message on the page's channel; ("ok", reply) or ("hata", text)."""
        return self.bekleyen_betik(
            "const bitti = arguments[arguments.length - 1];"
            "window.webkit.messageHandlers.api.postMessage(arguments[0]).then("
            "  y => bitti(['ok', y]), e => bitti(['hata', String(e && e.message || e)]));",
            ileti)

    def pencere_gorunsun(self, sure=60):
        """Waits for the window to show: it stays hidden until its page has
        laid out the library."""
        bekle(lambda: self.betik("return document.visibilityState") == "visible", sure,
              aciklama="the window shown")

    def dizin(self):
        """The library's index as the page gets it."""
        durum, yanit = self.api({"yol": "dizin"})
        assert durum == "ok", yanit
        assert isinstance(yanit, str), "the reply is JSON text"
        return json.loads(yanit)

    def oturum_ortami(self):
        """The environment of the driver's session: its display and its bus,
        where a second start finds the running program."""
        ortam = self.ev.ortam()
        ortam["DISPLAY"] = self.ekran
        ev_satiri = ("HOME=" + os.path.join(self.ev.kok, "home")).encode()
        for ad in os.listdir("/proc"):
            if not ad.isdigit():
                continue
            try:
                with open(f"/proc/{ad}/environ", "rb") as f:
                    degiskenler = f.read().split(b"\0")
            except OSError:
                continue
            if ev_satiri not in degiskenler:
                continue
            for d in degiskenler:
                if d.startswith(b"DBUS_SESSION_BUS_ADDRESS="):
                    ortam["DBUS_SESSION_BUS_ADDRESS"] = d.split(b"=", 1)[1].decode()
                    return ortam
        raise AssertionError("the driver's session bus was not found")

    def ekran_goruntusu(self):
        return base64.b64decode(self.s("GET", "/screenshot"))

    def gunluk_metni(self):
        """What the driver and the program it started wrote."""
        self.gunluk.flush()
        with open(self.gunluk.name, "rb") as f:
            return f.read().decode(errors="replace")

    def oturumu_bitir(self):
        """Ends the WebDriver session, if any; the driver counts it as open
        even when the program died."""
        if getattr(self, "oturum", None):
            try:
                self.istek("DELETE", f"/session/{self.oturum}", sure=20)
            except OSError:
                pass
            self.oturum = None

    def kapat(self):
        self.oturumu_bitir()
        surucu = getattr(self, "surucu", None)
        if surucu and surucu.poll() is None:
            # The bus, the driver and anything they started share a group.
            try:
                os.killpg(surucu.pid, signal.SIGTERM)
                surucu.wait(timeout=10)
            except (OSError, subprocess.TimeoutExpired):
                os.killpg(surucu.pid, signal.SIGKILL)
                surucu.wait()
        if getattr(self, "gunluk", None):
            self.gunluk.close()
        if self.xvfb.poll() is None:
            self.xvfb.terminate()
            try:
                self.xvfb.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.xvfb.kill()
                self.xvfb.wait()


def calistir(ev, program, sina):
    """Runs `sina(m)` on a desktop for `ev` and gives the test's exit status:
    0 passed, 1 failed (with the driver's log), 77 when no desktop can run
    here. GTK and GLib report misuse on stderr; the program must give none.
    Whatever it started is stopped and the home removed."""
    m = None
    try:
        try:
            m = Masaustu(ev)
        except Atla as neden:
            print("skipped:", neden)
            return 77
        sina(m)
        gunluk = m.gunluk_metni()
        assert "CRITICAL" not in gunluk, gunluk
        print("1 passed, 0 failed")
        return 0
    except AssertionError as hata:
        print("FAILED:", hata)
        if m:
            print(m.gunluk_metni()[-4000:])
        return 1
    finally:
        if m:
            m.kapat()
        for pid in surec_bul(program, ev):
            os.kill(pid, signal.SIGKILL)
        ev.sil()


def surec_bul(program, ev):
    """Pids of `program` running with this home."""
    bulunan = []
    gercek = os.path.realpath(program)
    ev_satiri = ("HOME=" + os.path.join(ev.kok, "home")).encode()
    for ad in os.listdir("/proc"):
        if not ad.isdigit():
            continue
        try:
            if os.path.realpath(f"/proc/{ad}/exe") != gercek:
                continue
            with open(f"/proc/{ad}/environ", "rb") as f:
                if ev_satiri in f.read().split(b"\0"):
                    bulunan.append(int(ad))
        except OSError:
            continue
    return bulunan


def png_pikselleri(veri):
    """(width, height, rows of RGB(A) bytes) of an 8-bit, non-interlaced PNG."""
    if veri[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("PNG değil")
    i, idat, genislik, yukseklik, tur = 8, b"", 0, 0, 0
    while i < len(veri):
        uzunluk, ad = struct.unpack(">I4s", veri[i:i + 8])
        parca = veri[i + 8:i + 8 + uzunluk]
        if ad == b"IHDR":
            genislik, yukseklik, derinlik, tur, _, _, aralikli = struct.unpack(">IIBBBBB", parca)
            if derinlik != 8 or aralikli or tur not in (2, 6):
                raise ValueError("desteklenmeyen PNG")
        elif ad == b"IDAT":
            idat += parca
        i += 12 + uzunluk
    bpp = 4 if tur == 6 else 3
    ham = zlib.decompress(idat)
    satir_boyu = genislik * bpp
    satirlar, onceki = [], bytearray(satir_boyu)
    for y in range(yukseklik):
        filtre = ham[y * (satir_boyu + 1)]
        satir = bytearray(ham[y * (satir_boyu + 1) + 1:(y + 1) * (satir_boyu + 1)])
        for x in range(satir_boyu):
            a = satir[x - bpp] if x >= bpp else 0
            b = onceki[x]
            c = onceki[x - bpp] if x >= bpp else 0
            if filtre == 1:
                satir[x] = (satir[x] + a) & 255
            elif filtre == 2:
                satir[x] = (satir[x] + b) & 255
            elif filtre == 3:
                satir[x] = (satir[x] + (a + b) // 2) & 255
            elif filtre == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                satir[x] = (satir[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        satirlar.append(bytes(satir))
        onceki = satir
    return genislik, yukseklik, bpp, satirlar


def renk_sayisi(veri, adim=3):
    """Distinct colours among every `adim`-th pixel of every `adim`-th row."""
    genislik, yukseklik, bpp, satirlar = png_pikselleri(veri)
    renkler = set()
    for satir in satirlar[::adim]:
        for x in range(0, genislik * bpp, bpp * adim):
            renkler.add(satir[x:x + 3])
    return genislik, yukseklik, len(renkler)


class Fare:
    """The pointer and keyboard of an X display, driven through XTest."""

    def __init__(self, ekran):
        import ctypes
        c = ctypes
        self.x11 = c.CDLL("libX11.so.6")
        self.xtst = c.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = c.c_void_p
        self.x11.XOpenDisplay.argtypes = [c.c_char_p]
        self.x11.XFlush.argtypes = [c.c_void_p]
        self.x11.XCloseDisplay.argtypes = [c.c_void_p]
        self.xtst.XTestFakeMotionEvent.argtypes = [c.c_void_p, c.c_int, c.c_int, c.c_int, c.c_ulong]
        self.xtst.XTestFakeButtonEvent.argtypes = [c.c_void_p, c.c_uint, c.c_int, c.c_ulong]
        self.xtst.XTestFakeKeyEvent.argtypes = [c.c_void_p, c.c_uint, c.c_int, c.c_ulong]
        self.x11.XStringToKeysym.restype = c.c_ulong
        self.x11.XStringToKeysym.argtypes = [c.c_char_p]
        self.x11.XKeysymToKeycode.restype = c.c_ubyte
        self.x11.XKeysymToKeycode.argtypes = [c.c_void_p, c.c_ulong]
        self.ekran = self.x11.XOpenDisplay(ekran.encode())
        if not self.ekran:
            raise Atla("X ekranına bağlanılamadı")
        self.x, self.y = 0, 0

    def git(self, x, y, adim=15, bekleme=0.02):
        """Moves in small steps, as a hand would, so drags see every place."""
        for i in range(1, adim + 1):
            self.xtst.XTestFakeMotionEvent(self.ekran, -1, int(self.x + (x - self.x) * i / adim),
                                           int(self.y + (y - self.y) * i / adim), 0)
            self.x11.XFlush(self.ekran)
            time.sleep(bekleme)
        self.x, self.y = x, y

    def tus(self, basili, dugme=1):
        self.xtst.XTestFakeButtonEvent(self.ekran, dugme, 1 if basili else 0, 0)
        self.x11.XFlush(self.ekran)
        time.sleep(0.1)

    def kisayol(self, *tuslar):
        """Presses the keys (X keysym names) in order, then lets them go."""
        kodlar = [self.x11.XKeysymToKeycode(self.ekran, self.x11.XStringToKeysym(t.encode()))
                  for t in tuslar]
        for kod in kodlar:
            self.xtst.XTestFakeKeyEvent(self.ekran, kod, 1, 0)
            self.x11.XFlush(self.ekran)
            time.sleep(0.05)
        for kod in reversed(kodlar):
            self.xtst.XTestFakeKeyEvent(self.ekran, kod, 0, 0)
            self.x11.XFlush(self.ekran)
        time.sleep(0.1)

    def kapat(self):
        self.x11.XCloseDisplay(self.ekran)


def durum_kb(pid, alan):
    """A field of /proc/PID/status in KiB (VmRSS, RssAnon...); 0 when absent."""
    with open(f"/proc/{pid}/status", encoding="ascii") as f:
        for satir in f:
            if satir.startswith(alan + ":"):
                return int(satir.split()[1])
    return 0


def web_sureci(ev):
    """The pid of the WebKitWebProcess running with this home, or None."""
    ev_satiri = ("HOME=" + os.path.join(ev.kok, "home")).encode()
    for ad in os.listdir("/proc"):
        if not ad.isdigit():
            continue
        try:
            if os.path.basename(os.readlink(f"/proc/{ad}/exe")) != "WebKitWebProcess":
                continue
            with open(f"/proc/{ad}/environ", "rb") as f:
                if ev_satiri in f.read().split(b"\0"):
                    return int(ad)
        except OSError:
            continue
    return None


class EkranOkuyucu:
    """Reads what an X display shows (its root window), fast enough to
    follow a window frame by frame."""

    def __init__(self, ekran):
        import ctypes
        c = ctypes
        self.c = c
        self.x11 = c.CDLL("libX11.so.6")
        self.x11.XOpenDisplay.restype = c.c_void_p
        self.x11.XOpenDisplay.argtypes = [c.c_char_p]
        self.x11.XDefaultRootWindow.restype = c.c_ulong
        self.x11.XDefaultRootWindow.argtypes = [c.c_void_p]
        self.x11.XGetImage.restype = c.c_void_p
        self.x11.XGetImage.argtypes = [c.c_void_p, c.c_ulong, c.c_int, c.c_int, c.c_uint,
                                       c.c_uint, c.c_ulong, c.c_int]
        self.x11.XDestroyImage.argtypes = [c.c_void_p]
        self.x11.XCloseDisplay.argtypes = [c.c_void_p]
        self.ekran = self.x11.XOpenDisplay(ekran.encode())
        if not self.ekran:
            raise Atla("X ekranına bağlanılamadı")
        self.kok = self.x11.XDefaultRootWindow(self.ekran)

    def bolge(self, x, y, genislik, yukseklik, adim=1):
        """Rows of 0xRRGGBB pixels of the rectangle, every `adim`-th pixel of
        every `adim`-th row."""
        c = self.c
        # ZPixmap of a 24-bit TrueColor screen: 32 bits a pixel, BGRX.
        resim = self.x11.XGetImage(self.ekran, self.kok, x, y, genislik, yukseklik,
                                   0xFFFFFFFF, 2)
        assert resim, "the screen could not be read"
        try:
            veri = c.c_void_p.from_address(resim + 16).value
            satir_boyu = c.c_int.from_address(resim + 44).value
            bit = c.c_int.from_address(resim + 48).value
            assert bit == 32, f"{bit} bits a pixel"
            ham = c.string_at(veri, satir_boyu * yukseklik)
        finally:
            self.x11.XDestroyImage(resim)
        satirlar = []
        for sy in range(0, yukseklik, adim):
            bas = sy * satir_boyu
            satirlar.append([int.from_bytes(ham[bas + sx * 4:bas + sx * 4 + 3], "little")
                             for sx in range(0, genislik, adim)])
        return satirlar

    def kapat(self):
        self.x11.XCloseDisplay(self.ekran)
