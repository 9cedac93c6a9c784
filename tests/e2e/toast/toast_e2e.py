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

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "app"))
import masaustu  # noqa: E402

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

    home = masaustu.Ev()
    root = home.kok
    try:
        xvfb, display = masaustu.xvfb_baslat(1280, 800)
    except masaustu.Atla:
        home.sil()
        print("skipped: Xvfb did not start")
        return SKIP
    try:
        # dunst reads its configuration from XDG_CONFIG_HOME first: none
        # there, so the system's default.
        env = home.ortam()
        env["DISPLAY"] = display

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
        home.sil()


if __name__ == "__main__":
    sys.exit(main())
