#!/usr/bin/python3
"""The viewer of the extracted Debian package, started as its desktop entry starts it, from a
program folder that is a read-only mount as on an installed system: it reads the file given to
it, keeps its settings and history in ~/.config/TrendViewer/SETUP and creates
~/.local/share/TrendViewer/RaDuvav, and the next start restores the data root typed in the
first. Runs under Xvfb (xvfb-run) with python3-xlib; needs a private mount namespace
(unshare -m, as root), else it exits with 77 (skipped).

usage: installed_viewer_test.py EXTRACTED_ROOT DEMO_GENERATOR OUTPUT_PNG
"""
import os
import shlex
import shutil
import subprocess
import sys
import tempfile
import time

from Xlib import X, XK, display
from Xlib.ext import xtest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "ui"))
import real_window_test as window  # noqa: E402

ROOT_BOX = (100, 34)  # the edit of the root-folder box
SKIPPED = 77

# Makes the program folder a read-only mount in the child's own mount namespace, then starts
# the program.
READ_ONLY_START = ('mount --make-rprivate / && mount --bind "$1" "$1" && '
                   'mount -o remount,ro,bind "$1" || exit 77; shift; exec "$@"')


def fail(message):
    print("FAILED: " + message)
    sys.exit(1)


def key(d, keysym, shift=False, control=False):
    code = d.keysym_to_keycode(keysym)
    modifiers = ([XK.XK_Shift_L] if shift else []) + ([XK.XK_Control_L] if control else [])
    for modifier in modifiers:
        xtest.fake_input(d, X.KeyPress, d.keysym_to_keycode(modifier))
    xtest.fake_input(d, X.KeyPress, code)
    xtest.fake_input(d, X.KeyRelease, code)
    for modifier in reversed(modifiers):
        xtest.fake_input(d, X.KeyRelease, d.keysym_to_keycode(modifier))
    d.sync()
    time.sleep(0.03)


def type_text(d, text):
    names = {"/": "slash", "-": "minus", "_": "underscore", ".": "period"}
    for ch in text:
        keysym = XK.string_to_keysym(names.get(ch, ch))
        if keysym == 0:
            fail("cannot type %r" % ch)
        code = d.keysym_to_keycode(keysym)
        key(d, keysym, shift=d.keycode_to_keysym(code, 0) != keysym)


def desktop_command(desktop_file, file=None):
    """The desktop entry's Exec line as a launcher runs it: %f becomes the file, or goes."""
    with open(desktop_file) as f:
        line = next(line for line in f if line.startswith("Exec="))
    words = []
    for word in shlex.split(line[len("Exec="):].strip()):
        if word == "%f":
            if file is not None:
                words.append(file)
        else:
            words.append(word)
    return words


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def main():
    root, generator, output_png = sys.argv[1:4]
    if subprocess.run(["unshare", "-m", "true"], capture_output=True).returncode != 0:
        print("skipped: no private mount namespace here (needs root)")
        sys.exit(SKIPPED)
    bindir = os.path.join(root, "usr", "bin")
    desktop_file = os.path.join(root, "usr", "share", "applications", "TrendViewer.desktop")
    work = tempfile.mkdtemp(prefix="trend-installed-")
    try:
        home = os.path.join(work, "home")
        os.makedirs(home)
        demo = os.path.join(work, "demo")
        subprocess.run([generator, demo], check=True, capture_output=True)
        trend_file = os.path.join(demo, "FT-101", "DIAGDATA", "2025", "11",
                                  "FT-101_Trend_20251128.csv")
        env = dict(os.environ, HOME=home, PATH=bindir + os.pathsep + os.environ["PATH"])
        env.pop("XDG_CONFIG_HOME", None)
        env.pop("XDG_DATA_HOME", None)

        def start(command):
            return subprocess.Popen(["unshare", "-m", "sh", "-c", READ_ONLY_START, "sh", bindir]
                                    + command, env=env, cwd=work)

        def stop(d, win, child):
            window.close_window(d, win)
            try:
                child.wait(timeout=15)
            except subprocess.TimeoutExpired:
                child.kill()
                fail("the viewer did not close")
            if child.returncode == SKIPPED:
                print("skipped: the program folder could not be mounted read-only")
                sys.exit(SKIPPED)

        d = display.Display()

        # First start, from the desktop entry with a file: it is read at once.
        child = start(desktop_command(desktop_file, trend_file))
        win = window.find_window(d, "TrendViewer")
        time.sleep(2.0)
        data = window.grab(win, 873, 701)
        window.write_png(output_png, data, 873, 701)
        pixels = window.series_pixels(data, 873)
        print(f"first start with a file: {pixels} series pixels (picture: {output_png})")
        if pixels < 100:
            fail("the file given on the command line was not read")
        # Type the demo root into the root-folder box and leave it.
        window.click(d, win, ROOT_BOX)
        key(d, XK.string_to_keysym("a"), control=True)
        type_text(d, demo)
        key(d, XK.XK_Tab)
        time.sleep(0.5)
        stop(d, win, child)

        setup = os.path.join(home, ".config", "TrendViewer", "SETUP")
        summaries = os.path.join(home, ".local", "share", "TrendViewer", "RaDuvav")
        settings = os.path.join(setup, "TrendViewer.ini")
        history = os.path.join(setup, "TrendViewer.csv")
        for name in ("SETUP", "RaDuvav"):
            if os.path.exists(os.path.join(bindir, name)):
                fail(f"{name} was created beside the read-only program file")
        if not os.path.isdir(summaries):
            fail("the summary folder was not created in ~/.local/share/TrendViewer")
        if not os.path.exists(settings) or not os.path.exists(history):
            fail("the settings and history files are not in ~/.config/TrendViewer/SETUP: "
                 + repr(os.listdir(home)))
        if b"LASTPOSITION=" + demo.encode() + b"\r\n" not in read_bytes(settings):
            fail("the settings file does not hold the typed data root: %r" % read_bytes(settings))
        lines = read_bytes(history).split(b"\r\n")
        if summaries.encode() not in lines or demo.encode() not in lines:
            fail("the history lacks the summary folder or the typed root: %r" % lines)

        # Second start, from the desktop entry without a file: the typed root is back, and a
        # file of its first device reads as usual.
        child = start(desktop_command(desktop_file))
        win = window.find_window(d, "TrendViewer")
        time.sleep(1.0)
        window.click(d, win, window.DEVICE_LIST_ROW0, double=True)
        window.click(d, win, window.FILE_LIST_ROW0, double=True)
        window.click(d, win, window.FILE_LIST_ROW0, double=True)
        window.click(d, win, window.FILE_LIST_ROW0)
        window.click(d, win, window.READ_FILE_BUTTON)
        time.sleep(1.5)
        pixels = window.series_pixels(window.grab(win, 873, 701), 873)
        print(f"second start, a file read through the restored root: {pixels} series pixels")
        if pixels < 100:
            fail("the data root of the first start was not restored")
        stop(d, win, child)
        if b"LASTPOSITION=" + demo.encode() + b"\r\n" not in read_bytes(settings):
            fail("the second close lost the data root: %r" % read_bytes(settings))
        print("1 passed, 0 failed")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
