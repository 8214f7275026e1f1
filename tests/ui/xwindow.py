"""What the real-window tests share: places in the main window at its design size, and the
X11 calls that find a window, click, type, grab it, read the clipboard and close it (XTEST
through python3-xlib, under Xvfb)."""
import os
import shutil
import struct
import subprocess
import sys
import time
import zlib

from Xlib import X, XK, protocol
from Xlib.ext import xtest

# Places in the window, from the form's fixed region sizes (top 73, left 220, right 140,
# bottom 155 in a client area of 873 x 701).
DEVICE_LIST_ROW0 = (60, 73 + 10)
FILE_LIST_ROW0 = (60, 73 + 97 + 117 + 58 + 10)
READ_FILE_BUTTON = (873 - 190 + 98 + 44, 701 - 155 + 124 + 12)
COPY_BITMAP_BUTTON = (873 - 190 + 4 + 45, 701 - 155 + 94 + 12)
COPY_DATA_BUTTON = (873 - 190 + 4 + 45, 701 - 155 + 124 + 12)
SAVE_BUTTON = (873 - 160 + 50 + 53, 44 + 11)
CHART_AREA = (220 + 20, 73 + 40, 873 - 140 - 40, 701 - 155 - 30)  # left, top, right, bottom
FOLLOW_BOX = (150, 701 - 155 - 41 + 10)
STATUS_LINE = (4, 701 - 155 - 41 + 21, 204, 701 - 155 - 41 + 38)  # left, top, right, bottom


def fail(message):
    print("FAILED: " + message)
    sys.exit(1)


def window_pid(d, w):
    prop = w.get_full_property(d.intern_atom("_NET_WM_PID"), X.AnyPropertyType)
    return prop.value[0] if prop is not None and len(prop.value) else None


def viewable_window(d, name, pid=None):
    for w in d.screen().root.query_tree().children:
        try:
            if (w.get_wm_name() == name and w.get_attributes().map_state == X.IsViewable
                    and (pid is None or window_pid(d, w) == pid)):
                return w
        except Exception:
            pass
    return None


def find_window(d, name, timeout=20, pid=None):
    deadline = time.time() + timeout
    while time.time() < deadline:
        w = viewable_window(d, name, pid)
        if w is not None:
            return w
        time.sleep(0.2)
    fail(f"the window {name!r} did not appear")


def press_keys(d, window, keysyms):
    """Presses the keys in order and releases them in reverse, with the focus on window."""
    window.set_input_focus(X.RevertToParent, X.CurrentTime)
    d.sync()
    time.sleep(0.3)
    codes = [d.keysym_to_keycode(XK.string_to_keysym(k)) for k in keysyms]
    for code in codes:
        xtest.fake_input(d, X.KeyPress, code)
    for code in reversed(codes):
        xtest.fake_input(d, X.KeyRelease, code)
    d.sync()


def click(d, window, at, double=False):
    origin = window.translate_coords(d.screen().root, 0, 0)
    x, y = -origin.x + at[0], -origin.y + at[1]
    xtest.fake_input(d, X.MotionNotify, x=x, y=y)
    d.sync()
    time.sleep(0.1)
    for _ in range(2 if double else 1):
        xtest.fake_input(d, X.ButtonPress, 1)
        xtest.fake_input(d, X.ButtonRelease, 1)
        d.sync()
        time.sleep(0.05)
    time.sleep(0.6)


def pointer_to(d, window, at):
    origin = window.translate_coords(d.screen().root, 0, 0)
    xtest.fake_input(d, X.MotionNotify, x=-origin.x + at[0], y=-origin.y + at[1])
    d.sync()
    time.sleep(0.2)


def shift_click(d, window, at, button):
    """A click with button (1 left, 3 right) while Shift is held."""
    pointer_to(d, window, at)
    shift = d.keysym_to_keycode(XK.string_to_keysym("Shift_L"))
    xtest.fake_input(d, X.KeyPress, shift)
    xtest.fake_input(d, X.ButtonPress, button)
    xtest.fake_input(d, X.ButtonRelease, button)
    xtest.fake_input(d, X.KeyRelease, shift)
    d.sync()
    time.sleep(0.6)


def grab(window, width, height):
    image = window.get_image(0, 0, width, height, X.ZPixmap, 0xFFFFFFFF)
    return image.data  # 32 bits a pixel: blue, green, red, unused


def write_png(path, data, width, height):
    rows = b"".join(b"\x00" + bytes(
        v for i in range(width) for v in (data[(y * width + i) * 4 + 2], data[(y * width + i) * 4 + 1],
                                          data[(y * width + i) * 4]))
        for y in range(height))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(rows)))
        out.write(chunk(b"IEND", b""))


def press_key(d, name):
    code = d.keysym_to_keycode(XK.string_to_keysym(name))
    xtest.fake_input(d, X.KeyPress, code)
    xtest.fake_input(d, X.KeyRelease, code)
    d.sync()
    time.sleep(0.5)


def clipboard(kind):
    return subprocess.run(["xclip", "-selection", "clipboard", "-t", kind, "-o"],
                          capture_output=True, timeout=20).stdout


def png_size(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", data[16:24])


def colour_pixels(data, width, colour, area):
    left, top, right, bottom = area
    found = []
    for y in range(top, bottom):
        for x in range(left, right):
            i = (y * width + x) * 4
            if abs(data[i + 2] - colour[0]) + abs(data[i + 1] - colour[1]) + abs(data[i] - colour[2]) < 60:
                found.append((x, y))
    return found


def close_window(d, window):
    protocols = d.intern_atom("WM_PROTOCOLS")
    delete = d.intern_atom("WM_DELETE_WINDOW")
    event = protocol.event.ClientMessage(window=window, client_type=protocols,
                                         data=(32, [delete, X.CurrentTime, 0, 0, 0]))
    window.send_event(event)
    d.flush()


def program_folder(viewer, work, root=None):
    """Copies the viewer into a program folder of its own below work, with a settings file
    whose last data root is root (text or bytes). Returns the folder."""
    program = os.path.join(work, "program")
    os.makedirs(os.path.join(program, "SETUP"), exist_ok=True)
    shutil.copy(viewer, os.path.join(program, "TrendViewer"))
    if root is not None:
        with open(os.path.join(program, "SETUP", "TrendViewer.ini"), "wb") as out:
            out.write(b"[SETUP]\r\nLASTPOSITION=" + os.fsencode(root) + b"\r\n")
    return program


def run_viewer(program, args=(), env=None, stderr=None):
    """Starts the viewer of a program folder with arguments (text or bytes)."""
    return subprocess.Popen([os.path.join(program, "TrendViewer"), *args], cwd=program, env=env,
                            stderr=stderr)


def start_viewer(viewer, work, root=None, env=None, args=(), stderr=None):
    """program_folder, then run_viewer. Returns the process and the program folder."""
    program = program_folder(viewer, work, root)
    return run_viewer(program, args, env, stderr), program


def viewer_windows(d, pid):
    """The viewable top-level windows of a process."""
    found = []
    for w in d.screen().root.query_tree().children:
        try:
            if w.get_attributes().map_state == X.IsViewable and window_pid(d, w) == pid:
                found.append(w)
        except Exception:
            pass
    return found


def wait_for_exit(child, timeout):
    """True when the process ended within timeout seconds."""
    try:
        child.wait(timeout=timeout)
        return True
    except subprocess.TimeoutExpired:
        return False


# The chart's plot inside the window: the chart region between the browser (220), the value
# panel (140), the top bar (73) and the bottom bar (155), less the scroll bars (15 wide).
CHART_REGION = (220, 73, 873 - 140, 701 - 155)  # left, top, right, bottom
WINDOW_END_LABELS = (220 + 15, 701 - 155 - 15 - 20, 873 - 140, 701 - 155 - 15)


def wheel(d, window, at, notches, modifiers=()):
    """Turns the wheel at `at`: forward (XTEST button 4) for positive notches, back (5) for
    negative ones, with the modifier keys (keysym names) held."""
    pointer_to(d, window, at)
    codes = [d.keysym_to_keycode(XK.string_to_keysym(k)) for k in modifiers]
    for code in codes:
        xtest.fake_input(d, X.KeyPress, code)
    button = 4 if notches > 0 else 5
    for _ in range(abs(notches)):
        xtest.fake_input(d, X.ButtonPress, button)
        xtest.fake_input(d, X.ButtonRelease, button)
        d.sync()
        time.sleep(0.1)
    for code in reversed(codes):
        xtest.fake_input(d, X.KeyRelease, code)
    d.sync()
    time.sleep(0.6)


def press_button(d, window, at, button):
    """A press and release of mouse button (8 back, 9 forward) at `at`."""
    pointer_to(d, window, at)
    xtest.fake_input(d, X.ButtonPress, button)
    xtest.fake_input(d, X.ButtonRelease, button)
    d.sync()
    time.sleep(0.6)


KEYSYM_OF = {"/": ("slash", False), ".": ("period", False), "-": ("minus", False),
             "_": ("underscore", True), " ": ("space", False), "+": ("plus", True)}


def type_text(d, text):
    """Types text into whatever has the keyboard focus."""
    shift = d.keysym_to_keycode(XK.string_to_keysym("Shift_L"))
    for ch in text:
        name, shifted = KEYSYM_OF.get(ch, (ch, ch.isupper()))
        code = d.keysym_to_keycode(XK.string_to_keysym(name))
        if shifted:
            xtest.fake_input(d, X.KeyPress, shift)
        xtest.fake_input(d, X.KeyPress, code)
        xtest.fake_input(d, X.KeyRelease, code)
        if shifted:
            xtest.fake_input(d, X.KeyRelease, shift)
        d.sync()
        time.sleep(0.02)
    time.sleep(0.3)


def area_pixels(data, width, area):
    """The bytes of a rectangle of a grab, to compare two grabs of it."""
    left, top, right, bottom = area
    return b"".join(data[(y * width + left) * 4:(y * width + right) * 4] for y in range(top, bottom))
