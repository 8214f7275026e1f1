#!/usr/bin/python3
"""The built viewer in a real X window: start it with a program folder of its own, see that the
usage notice stays hidden, open and close the analysis window with Ctrl+Shift+T, open a demo
device and read a file with the mouse, check that the chart shows lines, close it and check the
settings and history files. Runs under Xvfb (xvfb-run) with python3-xlib.

Then place the A/B cursors with Shift+clicks, see their lines, copy their readout box with
Ctrl+C and remove them with Escape; copy the data and the picture and save the summary file with
the mouse, and compare the clipboard text and the saved file with what trendtool writes for the
same file.

usage: real_window_test.py VIEWER DEMO_GENERATOR OUTPUT_PNG TRENDTOOL

Beside OUTPUT_PNG it writes the window with the cursors placed (NAME-cursors.png).
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

from Xlib import display

from xwindow import (CHART_AREA, COPY_BITMAP_BUTTON, COPY_DATA_BUTTON, DEVICE_LIST_ROW0,
                     FILE_LIST_ROW0, FOLLOW_BOX, READ_FILE_BUTTON, SAVE_BUTTON, click, clipboard,
                     close_window, colour_pixels, fail, find_window, grab, png_size, pointer_to,
                     press_key, press_keys, shift_click, viewable_window, write_png)

# FT-101's columns PV, SV, MV take red, green and dark orange (yellow is replaced), the orange
# darkened to stand out 3:1 against white.
SERIES_COLOURS = [(255, 0, 0), (0, 128, 0), (224, 122, 0)]


def series_pixels(data, width):
    left, top, right, bottom = CHART_AREA
    found = 0
    for y in range(top, bottom):
        for x in range(left, right):
            i = (y * width + x) * 4
            b, g, r = data[i], data[i + 1], data[i + 2]
            if any(abs(r - cr) + abs(g - cg) + abs(b - cb) < 60 for cr, cg, cb in SERIES_COLOURS):
                found += 1
    return found


def follow_a_growing_file(d, viewer_copy, demo_file, work, output_png):
    """Starts a second viewer on a copy of a trend file, ticks "follow", appends rows far above
    the others and checks that they are drawn within a second."""
    folder = os.path.join(work, "follow")
    os.makedirs(folder)
    path = os.path.join(folder, "GROW_Trend_1.csv")
    shutil.copy(demo_file, path)
    child = subprocess.Popen([viewer_copy, path], cwd=os.path.dirname(viewer_copy))
    try:
        time.sleep(1.0)
        window = find_window(d, "TrendViewer", pid=child.pid)
        time.sleep(1.5)
        top_band = (CHART_AREA[0], 73 + 60, CHART_AREA[2], 73 + 110)
        def lines_in_band(picture):
            return sum(len(colour_pixels(picture, 873, c, top_band)) for c in SERIES_COLOURS)

        before = lines_in_band(grab(window, 873, 701))
        click(d, window, FOLLOW_BOX)
        with open(path, "rb") as f:
            last = f.read().rstrip(b"\r\n").rsplit(b"\n", 1)[-1].split(b",")
        columns = len(last) - 1
        stamp = time.strptime(last[0].decode(), "%Y/%m/%d %H:%M:%S")
        start = time.mktime(stamp)
        with open(path, "ab") as f:
            for i in range(1, 400):
                t = time.strftime("%Y/%m/%d %H:%M:%S", time.localtime(start + 60 * i))
                f.write((t + ",98" * columns + "\r\n").encode())
        time.sleep(1.0)
        picture = grab(window, 873, 701)
        write_png(os.path.join(os.path.dirname(output_png), "real_window_follow.png"), picture,
                  873, 701)
        after = lines_in_band(picture)
        print(f"follow: line pixels near the top of the plot {before} before, {after} a second "
              f"after 399 rows were appended")
        if after <= before + 20:
            fail("the appended rows were not drawn within a second")
    finally:
        child.kill()
        child.wait()


def main():
    viewer, generator, output_png, trendtool = sys.argv[1:5]
    work = tempfile.mkdtemp(prefix="trend-window-")
    try:
        program = os.path.join(work, "program")
        os.makedirs(os.path.join(program, "SETUP"))
        shutil.copy(viewer, os.path.join(program, "TrendViewer"))
        demo = os.path.join(work, "demo")
        subprocess.run([generator, demo], check=True)
        settings = os.path.join(program, "SETUP", "TrendViewer.ini")
        with open(settings, "wb") as out:
            out.write(b"[SETUP]\r\nLASTPOSITION=" + demo.encode() + b"\r\n")

        child = subprocess.Popen([os.path.join(program, "TrendViewer")], cwd=program)
        d = display.Display()
        window = find_window(d, "TrendViewer")
        time.sleep(1.0)
        geometry = window.get_geometry()
        if (geometry.width, geometry.height) != (873, 701):
            fail(f"the window is {geometry.width} x {geometry.height}, not 873 x 701")
        if viewable_window(d, "Pre Caution!") is not None:
            fail("the usage notice is shown at start-up")

        # The analysis window's button is hidden; Ctrl+Shift+T stands in for it.
        press_keys(d, window, ["Control_L", "Shift_L", "T"])
        analysis = find_window(d, "TrendAnalisys", timeout=10)
        close_window(d, analysis)
        time.sleep(0.5)
        if viewable_window(d, "TrendAnalisys") is not None:
            fail("the analysis window did not close")

        click(d, window, DEVICE_LIST_ROW0, double=True)  # FT-101: its DIAGDATA years
        click(d, window, FILE_LIST_ROW0, double=True)    # 2025: its months
        click(d, window, FILE_LIST_ROW0, double=True)    # 11: its trend files
        click(d, window, FILE_LIST_ROW0)                 # the first file
        click(d, window, READ_FILE_BUTTON)
        time.sleep(1.5)

        data = grab(window, 873, 701)
        write_png(output_png, data, 873, 701)
        pixels = series_pixels(data, 873)
        print(f"series pixels in the chart area: {pixels} (picture: {output_png})")
        if pixels < 100:
            fail("the chart shows no lines")

        # The legend's check box beside "PV" hides its line and shows it again. The legend sits
        # above the plot: its first entry's box lies just left of the first red line sample.
        red = SERIES_COLOURS[0]
        legend_band = (CHART_AREA[0], 73 + 20, CHART_AREA[2], 73 + 45)
        samples = colour_pixels(data, 873, red, legend_band)
        if not samples:
            fail("no legend entry for PV")
        sample_x, sample_y = min(samples)
        plot_area = (CHART_AREA[0], 73 + 60, CHART_AREA[2], CHART_AREA[3])
        shown = len(colour_pixels(data, 873, red, plot_area))
        click(d, window, (sample_x - 8, sample_y))
        hidden = len(colour_pixels(grab(window, 873, 701), 873, red, plot_area))
        click(d, window, (sample_x - 8, sample_y))
        again = len(colour_pixels(grab(window, 873, 701), 873, red, plot_area))
        print(f"PV pixels in the plot: {shown} shown, {hidden} after unticking, {again} ticked again")
        if not (shown > 100 and hidden < shown // 10 and again > shown // 2):
            fail("the legend's check box does not hide and show the series")

        # The A/B cursors: Shift + left click places A, Shift + right click B; each is a
        # vertical line, and the readout box, which starts out in the plot's top right corner,
        # is copied with Ctrl+C while the pointer is over it. Escape removes them.
        cursor_a, cursor_b = (0, 90, 210), (190, 0, 150)
        middle = (plot_area[1] + plot_area[3]) // 2
        shift_click(d, window, (CHART_AREA[0] + 100, middle), 1)
        shift_click(d, window, (CHART_AREA[0] + 300, middle), 3)
        data = grab(window, 873, 701)
        cursors_png = output_png[:-4] + "-cursors.png"
        write_png(cursors_png, data, 873, 701)
        lines = {}
        for name, colour in (("A", cursor_a), ("B", cursor_b)):
            columns = {}
            for x, _ in colour_pixels(data, 873, colour, plot_area):
                columns[x] = columns.get(x, 0) + 1
            tall = [x for x, n in columns.items() if n > (plot_area[3] - plot_area[1]) // 2]
            if not tall:
                fail(f"no vertical line of cursor {name} (picture: {cursors_png})")
            lines[name] = tall
        if not max(lines["A"]) < min(lines["B"]):
            fail(f"cursor A's line is not left of B's: {lines}")
        # The box, by its pale yellow background.
        box = colour_pixels(data, 873, (250, 240, 190), plot_area)
        if len(box) < 1000:
            fail(f"no readout box on the chart (picture: {cursors_png})")
        box_x = sorted(x for x, _ in box)[len(box) // 2]
        box_y = sorted(y for _, y in box)[len(box) // 2]
        pointer_to(d, window, (box_x, box_y))
        press_keys(d, window, ["Control_L", "c"])
        time.sleep(0.5)
        readout = clipboard("UTF8_STRING").decode()
        rows = readout.split("\r\n")
        if not (rows[0] == "\tA\tB\tB - A\tMin\tMax\tMean" and rows[1].startswith("Time\t2025/11/")
                and [r.split("\t")[0] for r in rows[2:5]] == ["PV", "SV", "MV"]
                and all(len(r.split("\t")) == 7 and r.split("\t")[6] for r in rows[2:5])):
            fail(f"Ctrl+C over the box did not copy the cursor readout: {readout!r}")
        print(f"cursors: lines at x {lines['A'][0]} and {lines['B'][0]}, box copied: {rows[1]!r}")
        press_key(d, "Escape")
        if colour_pixels(grab(window, 873, 701), 873, cursor_a, plot_area):
            fail("Escape did not remove the cursors")

        month = os.path.join(demo, "FT-101", "DIAGDATA", "2025", "11")
        first_file = sorted(os.listdir(month), key=str.upper)[0]
        click(d, window, COPY_DATA_BUTTON)
        expected = subprocess.run([trendtool, "export", "--format=tsv", month, first_file],
                                  capture_output=True, check=True).stdout
        copied = clipboard("UTF8_STRING")
        if copied != expected:
            fail(f"Copy Data put {len(copied)} bytes on the clipboard, trendtool writes "
                 f"{len(expected)}: {copied[:80]!r} against {expected[:80]!r}")
        lines = copied.count(b"\n")
        print(f"Copy Data: {lines} lines, as trendtool export --format=tsv")

        click(d, window, COPY_BITMAP_BUTTON)
        size = png_size(clipboard("image/png"))
        if size is None or not (500 < size[0] < 873 and 400 < size[1] < 701):
            fail(f"Copy Bitmap put no picture of the chart and value panel on the clipboard: {size}")
        print(f"Copy Bitmap: a picture of {size[0]} x {size[1]}")

        click(d, window, SAVE_BUTTON)
        time.sleep(0.5)
        press_key(d, "Return")  # OK in "Save to ..."
        time.sleep(0.5)
        year = os.path.join(program, "RaDuvav", "FT-101", "2025")
        saved = os.listdir(year) if os.path.isdir(year) else []
        if len(saved) != 1:
            fail(f"save to RaDuvav left {saved} in {year}")
        expected = subprocess.run([trendtool, "export", month, first_file], capture_output=True,
                                  check=True).stdout
        if open(os.path.join(year, saved[0]), "rb").read() != expected:
            fail("the saved summary file differs from trendtool export")
        print(f"save to RaDuvav: {saved[0]}, as trendtool export")

        close_window(d, window)
        try:
            child.wait(timeout=15)
        except subprocess.TimeoutExpired:
            child.kill()
            fail("the viewer did not close")
        with open(settings, "rb") as f:
            text = f.read()
        if b"LASTPOSITION=" + demo.encode() not in text:
            fail("the settings file does not hold the data root: %r" % text)
        history = os.path.join(program, "SETUP", "TrendViewer.csv")
        if not os.path.exists(history) or b"C:\\PLUGIN" not in open(history, "rb").read():
            fail("the history file was not written with its seeds")
        follow_a_growing_file(d, os.path.join(program, "TrendViewer"),
                              os.path.join(month, first_file), work, output_png)
        print("1 passed, 0 failed")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
