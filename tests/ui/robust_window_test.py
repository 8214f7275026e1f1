#!/usr/bin/python3
"""The built viewer in a real X window against what a hostile or unlucky desktop gives it: a pipe
or a read-only file in place of its settings, settings files with bytes that are not UTF-8, a NUL
or a UTF-16 encoding, a file name that is not UTF-8 on the command line, SIGTERM and SIGHUP, a
close during a consecutive run, an editor that stays open, values beyond what a chart can show,
a file without value columns under the value scroll bar, a chart of ten years, and the hourglass
while the chart draws. Runs under Xvfb (xvfb-run) with python3-xlib.

usage: robust_window_test.py VIEWER OUTPUT_FOLDER

Writes its pictures into OUTPUT_FOLDER (robust_*.png).
"""
import os
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import time

from Xlib import X, display

from Xlib.ext import xtest

from xwindow import (CHART_AREA, DEVICE_LIST_ROW0, FILE_LIST_ROW0, READ_FILE_BUTTON, click,
                     close_window, colour_pixels, fail, grab, pointer_to, press_key,
                     program_folder, run_viewer, start_viewer, type_text, viewer_windows,
                     wait_for_exit, write_png)

CONSECUTIVE_BOX = (20, 701 - 155 - 41 + 10)
V_SCALE_LEFT_AUTO = (30, 701 - 155 + 30 + 110)
VALUE_SCROLL_BAR_DOWN = (220 + 6, 701 - 155 - 30)
V_SCALE_LEFT_MAXIMUM = (128, 590)
V_SCALE_LEFT_APPLY = (130, 643)
DEVICE_LIST = (4, 73 + 4, 216, 73 + 93)


def trend_file(path, start, rows, columns=1, value=lambda row, column: row % 50, step=60):
    """A trend file of rows a step (seconds) apart from start (seconds since the epoch, UTC)."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    names = ",".join(f"C{c}" for c in range(columns))
    lines = ["Trend data", "recorded", "DEV " + time.strftime("%Y/%m/%d %H:%M:%S", time.gmtime(start)),
             "Date Time," + names]
    for r in range(rows):
        stamp = time.strftime("%Y/%m/%d %H:%M:%S", time.gmtime(start + r * step))
        lines.append(stamp + "".join("," + str(value(r, c)) for c in range(columns)))
    with open(path, "wb") as out:
        out.write(("\r\n".join(lines) + "\r\n").encode())


def dark_pixels(data, area):
    left, top, right, bottom = area
    return sum(1 for y in range(top, bottom) for x in range(left, right)
               if sum(data[(y * 873 + x) * 4:(y * 873 + x) * 4 + 3]) < 300)


def red_pixels(data, area):
    """Pixels of the first series: its line and its darker-edged point marks."""
    left, top, right, bottom = area
    found = 0
    for y in range(top, bottom):
        for x in range(left, right):
            i = (y * 873 + x) * 4
            blue, green, red = data[i], data[i + 1], data[i + 2]
            found += red >= 120 and green < 60 and blue < 60
    return found


def settings_of(program):
    with open(os.path.join(program, "SETUP", "TrendViewer.ini"), "rb") as f:
        return f.read()


def dismiss_boxes(d, child, main):
    """Presses Return on every message box of the viewer; returns how many there were."""
    boxes = 0
    for _ in range(10):
        others = [w for w in viewer_windows(d, child.pid) if w.id != main.id]
        if not others:
            return boxes
        others[0].set_input_focus(X.RevertToParent, X.CurrentTime)
        d.sync()
        press_key(d, "Return")
        boxes += 1
    return boxes


def main_window(d, child, timeout=20):
    """The main window: the largest window of the viewer."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        windows = viewer_windows(d, child.pid)
        big = [w for w in windows if w.get_geometry().width >= 873]
        if big:
            time.sleep(1.0)
            return big[0]
        time.sleep(0.2)
    fail("the main window did not appear")


def close_and_wait(d, child, window, within, what):
    started = time.time()
    close_window(d, window)
    if not wait_for_exit(child, within):
        child.kill()
        fail(f"{what}: the viewer did not end within {within} s of the close")
    return time.time() - started


def pipe_in_place_of_the_history(d, viewer, work, root):
    """A pipe in place of the history file: said once at start-up, and closing never waits."""
    program = program_folder(viewer, work, root)
    history = os.path.join(program, "SETUP", "TrendViewer.csv")
    os.mkfifo(history)
    child = run_viewer(program, stderr=subprocess.PIPE)
    window = main_window(d, child)
    if dismiss_boxes(d, child, window) != 1:
        fail("a pipe as the history file: no message at start-up")
    took = close_and_wait(d, child, window, 5, "a pipe as the history file")
    said = child.stderr.read().decode(errors="replace")
    if "TrendViewer.csv is not a regular file" not in said:
        fail(f"the message does not name the pipe: {said!r}")
    if not stat.S_ISFIFO(os.stat(history).st_mode):
        fail("the pipe was replaced")
    if b"LASTPOSITION=" + root.encode() not in settings_of(program):
        fail("the settings file was not written beside the pipe")
    print(f"pipe as history: told at start-up, closed in {took:.1f} s, pipe left alone")


def read_only_settings(d, viewer, work, root):
    """A settings file of mode 444 in a writable SETUP: not replaced, and the close says so."""
    child, program = start_viewer(viewer, work, root, stderr=subprocess.PIPE)
    window = main_window(d, child)
    ini = os.path.join(program, "SETUP", "TrendViewer.ini")
    before = settings_of(program)
    os.chmod(ini, 0o444)
    close_window(d, window)
    time.sleep(1.0)
    if dismiss_boxes(d, child, window) != 1:
        fail("a read-only settings file: no message at close")
    if not wait_for_exit(child, 5):
        child.kill()
        fail("a read-only settings file: the viewer did not end")
    said = child.stderr.read().decode(errors="replace")
    if "TrendViewer.ini に書き込めません." not in said:
        fail(f"a read-only settings file: {said!r}")
    if settings_of(program) != before or os.stat(ini).st_mode & 0o777 != 0o444:
        fail("the read-only settings file was replaced")
    print("read-only settings file: left as it was, the close said so")


def settings_bytes(d, viewer, work, latin1_root, plant):
    """A Latin-1 byte and a NUL in LASTPOSITION, and a UTF-16 settings file as Notepad saves it:
    the device list shows the root's devices, and closing keeps the bytes and the encoding."""
    cases = [
        ("a Latin-1 byte", b"[SETUP]\r\nLASTPOSITION=" + latin1_root + b"\r\n",
         b"LASTPOSITION=" + latin1_root + b"\r\n"),
        ("a NUL", b"[SETUP]\r\nLASTPOSITION=" + plant + b"\0/demo\r\n",
         b"LASTPOSITION=" + plant + b"\r\n"),
        ("UTF-16", ("\ufeff[SETUP]\r\nLASTPOSITION=" + plant.decode() + "\r\n").encode("utf-16-le"),
         ("\ufeff[SETUP]\r\nLASTPOSITION=" + plant.decode() + "\r\n").encode("utf-16-le")),
    ]
    for name, content, kept in cases:
        program = program_folder(viewer, os.path.join(work, name.replace(" ", "_")))
        with open(os.path.join(program, "SETUP", "TrendViewer.ini"), "wb") as out:
            out.write(content)
        child = run_viewer(program)
        window = main_window(d, child)
        picture = grab(window, 873, 701)
        write_png(os.path.join(OUTPUT, f"robust_settings_{name.replace(' ', '_')}.png"),
                  picture, 873, 701)
        listed = dark_pixels(picture, DEVICE_LIST)
        close_and_wait(d, child, window, 5, name)
        after = settings_of(program)
        if listed < 30:
            fail(f"{name} in LASTPOSITION: the device list is empty ({listed} dark pixels)")
        if kept not in after:
            fail(f"{name} in LASTPOSITION: closing wrote {after!r}")
        print(f"settings with {name}: devices listed, closing kept {kept[:40]!r}")


def file_name_not_utf8(d, viewer, work, path):
    """TrendViewer FILE with a name that is not UTF-8 reads the file."""
    child, program = start_viewer(viewer, work, None, args=[path])
    window = main_window(d, child)
    time.sleep(1.0)
    boxes = dismiss_boxes(d, child, window)
    picture = grab(window, 873, 701)
    write_png(os.path.join(OUTPUT, "robust_file_name.png"), picture, 873, 701)
    close_and_wait(d, child, window, 5, "a file name that is not UTF-8")
    lines = red_pixels(picture, CHART_AREA)
    if boxes or lines < 50:
        fail(f"a file name that is not UTF-8: {boxes} message boxes, {lines} line pixels")
    print(f"file name that is not UTF-8: read, {lines} line pixels")


def signals_close_the_window(d, viewer, work, root):
    for name in ("SIGTERM", "SIGHUP"):
        case_work = os.path.join(work, name)
        child, program = start_viewer(viewer, case_work, root)
        main_window(d, child)
        os.remove(os.path.join(program, "SETUP", "TrendViewer.ini"))
        started = time.time()
        child.send_signal(getattr(signal, name))
        if not wait_for_exit(child, 2):
            child.kill()
            fail(f"{name} did not close the window within 2 s")
        history = os.path.join(program, "SETUP", "TrendViewer.csv")
        if child.returncode != 0 or not os.path.exists(history):
            fail(f"{name}: exit status {child.returncode}, history written: "
                 f"{os.path.exists(history)}")
        if b"LASTPOSITION=" + root.encode() not in settings_of(program):
            fail(f"{name}: the data root was not saved")
        print(f"{name}: the window closed in {time.time() - started:.2f} s, settings and history "
              "written")


def close_during_a_run(d, viewer, work, runs_root):
    child, program = start_viewer(viewer, work, runs_root)
    window = main_window(d, child)
    click(d, window, DEVICE_LIST_ROW0, double=True)  # the device: its one day folder
    click(d, window, FILE_LIST_ROW0, double=True)  # the folder's files
    click(d, window, FILE_LIST_ROW0)  # the first file
    click(d, window, CONSECUTIVE_BOX)
    click(d, window, READ_FILE_BUTTON)
    time.sleep(1.5)
    took = close_and_wait(d, child, window, 2, "a close during a consecutive run")
    if b"LASTPOSITION=" + runs_root.encode() not in settings_of(program):
        fail("a close during a run: the settings were not written")
    print(f"close during a consecutive run: ended in {took:.2f} s, settings written")


def editor_that_stays_open(d, viewer, work, root):
    """"Edit" with an editor that stays open: the window keeps painting meanwhile."""
    bin_folder = os.path.join(work, "bin")
    os.makedirs(bin_folder)
    editor = os.path.join(bin_folder, "gedit")
    with open(editor, "w") as out:
        out.write("#!/bin/sh\nsleep 6\n")
    os.chmod(editor, 0o755)
    env = dict(os.environ, PATH=bin_folder + ":" + os.environ["PATH"])
    child, program = start_viewer(viewer, work, root, env=env)
    window = main_window(d, child)
    click(d, window, DEVICE_LIST_ROW0, double=True)  # the device: its day folder
    click(d, window, FILE_LIST_ROW0, double=True)  # the folder's files
    click(d, window, FILE_LIST_ROW0)
    click(d, window, READ_FILE_BUTTON)
    time.sleep(1.0)
    pointer_to(d, window, FILE_LIST_ROW0)
    xtest.fake_input(d, X.ButtonPress, 3)
    xtest.fake_input(d, X.ButtonRelease, 3)
    d.sync()
    time.sleep(0.6)
    press_key(d, "Down")  # "Open Folder" is disabled for a file: "Edit"
    press_key(d, "Return")
    time.sleep(1.0)
    # A window laid over the chart and taken away again: the viewer must paint what it covered.
    origin = window.translate_coords(d.screen().root, 0, 0)
    cover = d.screen().root.create_window(-origin.x + CHART_AREA[0], -origin.y + CHART_AREA[1],
                                          300, 200, 0, d.screen().root_depth,
                                          background_pixel=0xFF00FF,
                                          override_redirect=True)
    cover.map()
    d.sync()
    time.sleep(0.5)
    cover.unmap()
    cover.destroy()
    d.sync()
    time.sleep(1.0)
    picture = grab(window, 873, 701)
    write_png(os.path.join(OUTPUT, "robust_editor_open.png"), picture, 873, 701)
    left, top = CHART_AREA[0], CHART_AREA[1]
    magenta = len(colour_pixels(picture, 873, (255, 0, 255), (left, top, left + 300, top + 200)))
    close_and_wait(d, child, window, 3, "a close while the editor is open")
    if magenta > 100:
        fail(f"the window did not paint while the editor was open ({magenta} pixels of the "
             "covering window left)")
    print("editor that stays open: the window painted meanwhile; a close ended the wait")


def values_beyond_the_chart(d, viewer, work):
    """A column of -1e6 and one with a 1e300 spike on the same axis, "Auto": both are drawn."""
    path = os.path.join(work, "data", "DEV", "D1", "DEV_Trend_1.csv")
    trend_file(path, 1700000000, 100, 2,
               lambda r, c: (-1000000 - r) if c == 0 else ("1E300" if r == 50 else r))
    child, program = start_viewer(viewer, work, None, args=[path])
    window = main_window(d, child)
    time.sleep(1.0)
    click(d, window, V_SCALE_LEFT_AUTO)
    time.sleep(1.0)
    picture = grab(window, 873, 701)
    write_png(os.path.join(OUTPUT, "robust_beyond.png"), picture, 873, 701)
    close_and_wait(d, child, window, 5, "values beyond the chart")
    red = red_pixels(picture, CHART_AREA)
    if red < 100:
        fail(f"the column of -1e6 is not drawn beside the 1e300 spike ({red} pixels)")
    print(f"values beyond the chart: the -1e6 column is drawn ({red} pixels)")


def apply_beyond_the_chart(d, viewer, work, root):
    """"Apply" with a left maximum of 1e300 (typed digit by digit, as the box takes no
    exponent): the error box says so, and the axis stays drawable."""
    path = os.path.join(root, "DEV-1", "D1", "DEV-1_Trend_1.csv")
    child, program = start_viewer(viewer, work, None, args=[path])
    window = main_window(d, child)
    time.sleep(1.0)
    dismiss_boxes(d, child, window)
    click(d, window, V_SCALE_LEFT_MAXIMUM, double=True)
    press_key(d, "End")
    for _ in range(6):
        press_key(d, "BackSpace")
    type_text(d, "1" + "0" * 300)
    click(d, window, V_SCALE_LEFT_APPLY)
    time.sleep(1.0)
    boxes = dismiss_boxes(d, child, window)
    picture = grab(window, 873, 701)
    write_png(os.path.join(OUTPUT, "robust_apply_beyond.png"), picture, 873, 701)
    close_and_wait(d, child, window, 5, "Apply beyond the chart")
    if boxes != 1:
        fail(f"Apply with 1e300: {boxes} message boxes, not the one that says it lies beyond")
    if red_pixels(picture, CHART_AREA) < 50:
        fail("Apply with 1e300: the series is no longer drawn")
    print("Apply beyond the chart: said in the error box, the series still drawn")


def value_scroll_bar_without_columns(d, viewer, work, fixture):
    folder = os.path.join(work, "data", "DEV", "D1")
    os.makedirs(folder)
    path = os.path.join(folder, "DEV_Trend_none.csv")
    shutil.copy(fixture, path)
    child, program = start_viewer(viewer, work, None, args=[path])
    window = main_window(d, child)
    time.sleep(1.0)
    dismiss_boxes(d, child, window)
    before = grab(window, 873, 701)
    click(d, window, VALUE_SCROLL_BAR_DOWN)
    after = grab(window, 873, 701)
    write_png(os.path.join(OUTPUT, "robust_value_scroll.png"), after, 873, 701)
    close_and_wait(d, child, window, 5, "the value scroll bar")
    axis = (220 + 14, 73 + 40, 220 + 60, 701 - 155 - 40)
    if dark_pixels(before, axis) != dark_pixels(after, axis):
        fail("the value scroll bar changed the left axis of a file without value columns")
    print("value scroll bar without value columns: the axis stays")


def ten_years(d, viewer, work):
    path = os.path.join(work, "data", "DEV", "D1", "DEV_Trend_years.csv")
    trend_file(path, 1262304000, 3653, 1, lambda r, c: r % 100, step=86400)
    child, program = start_viewer(viewer, work, None, args=[path])
    window = main_window(d, child)
    time.sleep(1.5)
    picture = grab(window, 873, 701)
    write_png(os.path.join(OUTPUT, "robust_ten_years.png"), picture, 873, 701)
    close_and_wait(d, child, window, 5, "ten years")
    print("ten years: picture written for a look at the time labels")


def hourglass_while_drawing(d, viewer, work):
    """While the chart draws many points, the pointer over the plot shows the hourglass."""
    path = os.path.join(work, "data", "DEV", "D1", "DEV_Trend_big.csv")
    trend_file(path, 1700000000, 400000, 8, lambda r, c: (r * 7 + c * 13) % 101, step=1)
    child, program = start_viewer(viewer, work, None, args=[path])
    window = main_window(d, child)
    time.sleep(3.0)
    middle = ((CHART_AREA[0] + CHART_AREA[2]) // 2, (CHART_AREA[1] + CHART_AREA[3]) // 2)
    pointer_to(d, window, middle)
    time.sleep(0.5)
    idle = d.xfixes_get_cursor_image(window).cursor_serial
    serials = set()
    # Draws: each window size change makes the chart draw all its points again.
    for width in (880, 873, 890, 873):
        window.configure(width=width)
        d.sync()
        end = time.time() + 0.6
        while time.time() < end:
            serials.add(d.xfixes_get_cursor_image(window).cursor_serial)
    close_and_wait(d, child, window, 5, "the hourglass")
    if serials <= {idle}:
        fail("no other pointer than the arrow showed over the plot while it drew")
    print(f"hourglass: {len(serials - {idle})} other pointer(s) over the plot while it drew")


OUTPUT = "."


def main():
    global OUTPUT
    viewer, OUTPUT, fixtures = sys.argv[1:4]
    work = tempfile.mkdtemp(prefix="trend-robust-")
    try:
        d = display.Display()
        d.xfixes_query_version()
        root = os.path.join(work, "root")
        trend_file(os.path.join(root, "DEV-1", "D1", "DEV-1_Trend_1.csv"), 1700000000, 50)
        latin1_root = os.fsencode(work) + b"/caf\xe9"
        trend_file(os.fsdecode(latin1_root + b"/DEV-2/D1/DEV-2_Trend_1.csv"), 1700000000, 50)
        plant = os.fsencode(work) + b"/plant"
        trend_file(os.fsdecode(plant + b"/DEV-3/D1/DEV-3_Trend_1.csv"), 1700000000, 50)
        runs_root = os.path.join(work, "runs")
        for i in range(3000):
            trend_file(os.path.join(runs_root, "RUN", "D1", f"RUN_Trend_{i:05d}.csv"),
                       1700000000 + i * 3600, 60)

        pipe_in_place_of_the_history(d, viewer, os.path.join(work, "pipe"), root)
        read_only_settings(d, viewer, os.path.join(work, "read-only"), root)
        settings_bytes(d, viewer, os.path.join(work, "bytes"), latin1_root, plant)
        file_name_not_utf8(d, viewer, os.path.join(work, "name"),
                           os.fsdecode(latin1_root + b"/DEV-2/D1/DEV-2_Trend_1.csv"))
        signals_close_the_window(d, viewer, os.path.join(work, "signals"), root)
        close_during_a_run(d, viewer, os.path.join(work, "run"), runs_root)
        editor_that_stays_open(d, viewer, os.path.join(work, "editor"), root)
        values_beyond_the_chart(d, viewer, os.path.join(work, "beyond"))
        apply_beyond_the_chart(d, viewer, os.path.join(work, "apply"), root)
        value_scroll_bar_without_columns(d, viewer, os.path.join(work, "scroll"),
                                         os.path.join(fixtures, "no_value_columns.csv"))
        ten_years(d, viewer, os.path.join(work, "years"))
        hourglass_while_drawing(d, viewer, os.path.join(work, "hourglass"))
        print("1 passed, 0 failed")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
