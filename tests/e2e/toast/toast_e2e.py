"""Runs the toast panel's test program on a throw-away desktop.

An Xvfb display, a temporary home and a private session bus
(dbus-run-session) around the program. With `--server dunst` the bus has the
standard session configuration and starts dunst on the first notification;
with `--server none` it is given a configuration that lists no service
folders, so no notification service answers and the toast shows its popup.
Exits 77 (skipped) where Xvfb, dbus-run-session or dunst is missing.
"""

import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77

# A session bus like the standard one, minus every service folder.
BUS_WITHOUT_SERVICES = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir={folder}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""

SUITES = {"dunst": "ToastNotification.*", "none": "ToastPopup.*"}


def start_xvfb():
    """An Xvfb server and its display name, or None where it does not start."""
    read, write = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x800x24", "-nolisten", "tcp",
         "-noreset"],
        pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    end = time.monotonic() + 30
    while not number.endswith(b"\n") and time.monotonic() < end:
        part = os.read(read, 16)
        if not part:
            break
        number += part
    os.close(read)
    if not number.strip():
        xvfb.kill()
        xvfb.wait()
        return None, None
    return xvfb, ":" + number.decode().strip()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--server", choices=sorted(SUITES), required=True)
    parser.add_argument("program")
    args = parser.parse_args()

    needed = ["Xvfb", "dbus-run-session"] + (["dunst"] if args.server == "dunst" else [])
    for program in needed:
        if not shutil.which(program):
            print(f"skipped: {program} is missing")
            return SKIP

    root = tempfile.mkdtemp(prefix="glifora-toast-")
    xvfb, display = start_xvfb()
    if not xvfb:
        shutil.rmtree(root, ignore_errors=True)
        print("skipped: Xvfb did not start")
        return SKIP
    try:
        env = dict(os.environ)
        for name in ("home", "config", "data", "cache", "runtime"):
            os.makedirs(os.path.join(root, name), mode=0o700)
        env.update({
            "DISPLAY": display,
            "HOME": os.path.join(root, "home"),
            # dunst reads its configuration from here first: none, so the
            # system's default.
            "XDG_CONFIG_HOME": os.path.join(root, "config"),
            "XDG_DATA_HOME": os.path.join(root, "data"),
            "XDG_CACHE_HOME": os.path.join(root, "cache"),
            "XDG_RUNTIME_DIR": os.path.join(root, "runtime"),
            "GDK_BACKEND": "x11",
            "NO_AT_BRIDGE": "1",
        })
        for name in ("WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS"):
            env.pop(name, None)

        command = ["dbus-run-session"]
        if args.server == "none":
            config = os.path.join(root, "bus.conf")
            with open(config, "w", encoding="utf-8") as f:
                f.write(BUS_WITHOUT_SERVICES.format(folder=root))
            command.append(f"--config-file={config}")
        command += ["--", args.program, f"--gtest_filter={SUITES[args.server]}"]

        # Its own process group, so that dunst (started by the bus) goes with it.
        run = subprocess.Popen(command, env=env, start_new_session=True)
        try:
            code = run.wait(timeout=100)
        finally:
            try:
                os.killpg(run.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            if run.poll() is None:
                run.wait()
        return code
    finally:
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
