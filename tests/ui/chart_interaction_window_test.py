#!/usr/bin/python3
"""The chart's newer interaction in a real X window under Xvfb: a trend file of thirty columns,
titled with underscores, is given to the viewer on its command line and then

- the layout at the design size: the plot keeps at least 60 % of the chart's height, and the
  legend draws the underscores of its titles;
- the wheel over the plot zooms the time window about the pointer (read from the rows that
  Ctrl+Shift+C copies) and changes the labels at the window's ends; Backspace steps back to
  the same labels, the mouse's forward button forward again; Ctrl + wheel and Shift + wheel
  zoom the left and the right value axis;
- Right, Left and Home on the chart (after a click gives it the focus) move the window; "+",
  "-", Backspace and Left typed into a limit box stay in the box;
- Ctrl+S saves a PNG as large as "Copy Bitmap"'s picture, an SVG and a PDF through the save
  dialog;
- F1 opens the window of keys and mouse actions;
- the A/B readout of thirty series covers at most half of the plot and folds to a line.

usage: chart_interaction_window_test.py VIEWER FIXTURE OUTPUT_PREFIX

Writes the window's grabs as OUTPUT_PREFIX-*.png.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

from Xlib import display

from xwindow import (CHART_REGION, COPY_BITMAP_BUTTON, WINDOW_END_LABELS, area_pixels, click,
                     clipboard, close_window, colour_pixels, fail, find_window, grab,
                     png_size, pointer_to, press_button, press_key, press_keys, shift_click,
                     start_viewer, type_text, viewable_window, wheel, write_png)

WIDTH, HEIGHT = 873, 701
CHART_HEIGHT = CHART_REGION[3] - CHART_REGION[1]
LIMIT_BOX = (98 + 32, 701 - 155 + 34 + 10)  # "V Scale/Left"'s upper limit


def copied_rows(d, window):
    """Ctrl+Shift+C: the copied lines, the header first."""
    press_keys(d, window, ["Control_L", "Shift_L", "C"])
    time.sleep(0.5)
    return clipboard("UTF8_STRING").decode().split("\r\n")[:-1]


def minutes(row):
    clock = row.split("\t")[0].split(" ")[1]
    h, m, s = (int(v) for v in clock.split(":"))
    return h * 60 + m + s / 60


def plot_box(data):
    """The plot's rectangle: the left value axis is the longest dark vertical line in the
    chart, and the right one the longest right of the middle."""
    left, top, right, bottom = CHART_REGION
    best = {}
    for x in range(left, right):
        run = longest = 0
        end = 0
        for y in range(top, bottom):
            i = (y * WIDTH + x) * 4
            if data[i] + data[i + 1] + data[i + 2] < 150:
                run += 1
                if run > longest:
                    longest, end = run, y
            else:
                run = 0
        best[x] = (longest, end)
    axis_x = max(range(left, (left + right) // 2), key=lambda x: best[x][0])
    right_x = max(range((left + right) // 2, right), key=lambda x: best[x][0])
    length, end = best[axis_x]
    return axis_x, end - length + 1, right_x, end


def underscore_drawn(data, plot_top):
    """The first legend entry's title, red: its lowest row is a red run at least five pixels
    long, the underscore (the descender of "p" is one pixel wide)."""
    red = []  # reddish: the text's edges and the underscore are drawn antialiased
    for y in range(CHART_REGION[1] + 20, plot_top):
        for x in range(CHART_REGION[0], CHART_REGION[2]):
            i = (y * WIDTH + x) * 4
            if data[i + 2] > 150 and data[i + 1] < 150 and data[i] < 150:
                red.append((x, y))
    if not red:
        return False
    rows = {}
    for x, y in red:
        rows.setdefault(y, []).append(x)
    # The line sample, 55 pixels wide, comes first; the title starts right of it.
    sample_end = min(x for x, _ in red) + 55
    def runs(xs):
        xs = sorted(xs)
        out, start = [], xs[0]
        for a, b in zip(xs, xs[1:] + [None]):
            if b != a + 1:
                out.append((start, a))
                start = b
        return out
    text_rows = {y: [x for x in xs if x > sample_end + 2] for y, xs in rows.items()}
    text_rows = {y: xs for y, xs in text_rows.items() if xs}
    lowest = max(text_rows)
    return any(e - s + 1 >= 5 for s, e in runs(text_rows[lowest]))


def box_pixels(data, area):
    """The readout box's own pale yellow, exactly: antialiased lines come near it."""
    left, top, right, bottom = area
    return [(x, y) for y in range(top, bottom) for x in range(left, right)
            if data[(y * WIDTH + x) * 4:(y * WIDTH + x) * 4 + 3] == bytes((190, 240, 250))]


def filled_rect(pixels):
    """The rectangle of the rows that hold at least 20 of the pixels and the columns that hold
    at least 5: the box, not the odd pixel of a like colour."""
    rows, columns = {}, {}
    for x, y in pixels:
        rows[y] = rows.get(y, 0) + 1
        columns[x] = columns.get(x, 0) + 1
    ys = [y for y, n in rows.items() if n >= 20]
    xs = [x for x, n in columns.items() if n >= 5]
    if not xs or not ys:
        return (0, 0, 0, -1)
    return (min(xs), min(ys), max(xs), max(ys))


def main():
    viewer, fixture, prefix = sys.argv[1:4]
    work = tempfile.mkdtemp(prefix="trend-chart-")
    child = None
    try:
        day = os.path.join(work, "root", "TAG-30", "2021-03-15")
        os.makedirs(day)
        trend_file = os.path.join(day, "TAG-30_Trend_thirty.csv")
        shutil.copy(fixture, trend_file)
        pictures = os.path.join(work, "pictures")
        os.makedirs(pictures)
        program = os.path.join(work, "program")
        os.makedirs(os.path.join(program, "SETUP"))
        shutil.copy(viewer, os.path.join(program, "TrendViewer"))
        child = subprocess.Popen([os.path.join(program, "TrendViewer"), trend_file], cwd=program)
        d = display.Display()
        window = find_window(d, "TrendViewer", pid=child.pid)
        time.sleep(2.0)

        # The layout of thirty columns.
        data = grab(window, WIDTH, HEIGHT)
        write_png(prefix + "-thirty.png", data, WIDTH, HEIGHT)
        left, top, right, bottom = plot_box(data)
        share = (bottom - top + 1) / CHART_HEIGHT
        print(f"thirty columns: the plot is {bottom - top + 1} of the chart's {CHART_HEIGHT} "
              f"pixels ({share:.0%}), x {left} to {right}")
        if share < 0.6:
            fail(f"the plot keeps {share:.0%} of the chart's height (picture: {prefix}-thirty.png)")
        if not underscore_drawn(data, top):
            fail(f"the legend's first title shows no underscore (picture: {prefix}-thirty.png)")

        # The wheel about the pointer, a quarter into the plot.
        rows = copied_rows(d, window)
        if rows[0].split("\t")[1] != "Temperature_sensor_1" or len(rows) != 121:
            fail(f"Ctrl+Shift+C of the whole window copied {len(rows)} lines: {rows[:2]!r}")
        first, last = minutes(rows[1]), minutes(rows[-1])
        at_x = left + (right - left) // 4
        pointer_minute = first + (last - first) * (at_x - left) / (right - left)
        labels_before = area_pixels(data, WIDTH, WINDOW_END_LABELS)
        wheel(d, window, (at_x, (top + bottom) // 2), 2)
        zoomed = grab(window, WIDTH, HEIGHT)
        write_png(prefix + "-wheel.png", zoomed, WIDTH, HEIGHT)
        rows = copied_rows(d, window)
        a, b = minutes(rows[1]), minutes(rows[-1])
        fraction = (pointer_minute - a) / (b - a)
        print(f"wheel: {len(rows) - 1} rows on view from minute {a} to {b}, the pointer's time "
              f"{fraction:.2f} into it")
        if not (70 <= len(rows) - 1 <= 80 and abs(fraction - 0.25) < 0.05):
            fail("two notches forward did not zoom to 1/1.5625 of the window about the pointer")
        if area_pixels(zoomed, WIDTH, WINDOW_END_LABELS) == labels_before:
            fail("the window's end labels did not change with the wheel")
        zoomed_rows = rows

        press_key(d, "BackSpace")
        press_key(d, "BackSpace")
        back = grab(window, WIDTH, HEIGHT)
        if area_pixels(back, WIDTH, WINDOW_END_LABELS) != labels_before:
            fail("Backspace twice did not bring the window's end labels back")
        if len(copied_rows(d, window)) != 121:
            fail("Backspace twice did not bring the whole window back")
        press_button(d, window, (at_x, (top + bottom) // 2), 9)  # forward
        press_keys(d, window, ["Shift_L", "BackSpace"])
        time.sleep(0.5)
        if copied_rows(d, window) != zoomed_rows:
            fail("the forward button and Shift+Backspace did not step forward to the zoom")
        print("history: Backspace twice gave the labels back, forward twice the zoom")

        # Ctrl + wheel zooms the left value axis, Shift + wheel the right one: their tick labels
        # change, and only theirs; Backspace brings them back.
        shown = grab(window, WIDTH, HEIGHT)
        left_labels = (CHART_REGION[0] + 15, top, left - 1, bottom)
        right_labels = (right + 2, top, CHART_REGION[2] - 1, bottom)
        for modifier, changed, kept in (("Control_L", left_labels, right_labels),
                                        ("Shift_L", right_labels, left_labels)):
            wheel(d, window, (at_x, (top + bottom) // 2), 1, [modifier])
            after = grab(window, WIDTH, HEIGHT)
            if (area_pixels(after, WIDTH, changed) == area_pixels(shown, WIDTH, changed)
                    or area_pixels(after, WIDTH, kept) != area_pixels(shown, WIDTH, kept)):
                write_png(prefix + "-value-wheel.png", after, WIDTH, HEIGHT)
                fail(f"{modifier} + wheel did not zoom its value axis alone")
            press_key(d, "BackSpace")
            if area_pixels(grab(window, WIDTH, HEIGHT), WIDTH, changed) != area_pixels(
                    shown, WIDTH, changed):
                fail(f"Backspace did not undo {modifier} + wheel")
        print("value axes: Ctrl + wheel the left one, Shift + wheel the right one")

        # The chart's keys, after a click on its title gives it the focus.
        click(d, window, ((left + right) // 2, CHART_REGION[1] + 10))
        press_key(d, "Right")
        moved = copied_rows(d, window)
        press_key(d, "Left")
        if not (minutes(moved[1]) > minutes(zoomed_rows[1])
                and copied_rows(d, window) == zoomed_rows):
            fail("Right and Left did not move the window by a tenth and back")
        labels = area_pixels(grab(window, WIDTH, HEIGHT), WIDTH, WINDOW_END_LABELS)
        click(d, window, LIMIT_BOX)
        for key in ["plus", "minus", "BackSpace", "Left"]:
            press_keys(d, window, ["Shift_L", key] if key == "plus" else [key])
        if area_pixels(grab(window, WIDTH, HEIGHT), WIDTH, WINDOW_END_LABELS) != labels:
            fail("keys typed into a limit box moved the chart")
        click(d, window, ((left + right) // 2, CHART_REGION[1] + 10))
        press_key(d, "Home")
        if len(copied_rows(d, window)) != 121:
            fail("Home did not show all the data")
        print("keys: Right, Left and Home move the window; a limit box keeps its keys")

        # Ctrl+S through the save dialog.
        click(d, window, COPY_BITMAP_BUTTON)
        bitmap = png_size(clipboard("image/png"))
        for name in ["chart.png", "chart.svg", "chart.pdf"]:
            press_keys(d, window, ["Control_L", "s"])
            dialog = find_window(d, "Save the chart", timeout=10)
            time.sleep(0.8)
            press_keys(d, dialog, ["Control_L", "a"])
            type_text(d, os.path.join(pictures, name))
            press_key(d, "Return")
            path = os.path.join(pictures, name)
            deadline = time.time() + 10
            while not os.path.exists(path) and time.time() < deadline:
                time.sleep(0.2)
            if not os.path.exists(path):
                fail(f"Ctrl+S did not save {path}")
        saved = png_size(open(os.path.join(pictures, "chart.png"), "rb").read())
        svg = open(os.path.join(pictures, "chart.svg"), "rb").read()
        pdf = open(os.path.join(pictures, "chart.pdf"), "rb").read()
        print(f"Ctrl+S: a PNG of {saved}, Copy Bitmap {bitmap}; SVG {len(svg)} bytes, "
              f"PDF {len(pdf)} bytes")
        if saved is None or saved != bitmap:
            fail("the saved PNG is not the size of Copy Bitmap's picture")
        if b"<svg" not in svg or b"Temperature_sensor_1" not in svg or not pdf.startswith(b"%PDF"):
            fail("the SVG or the PDF is not a drawing of the chart")

        # F1.
        press_keys(d, window, ["F1"])
        keys = find_window(d, "Chart keys and mouse", timeout=10)
        geometry = keys.get_geometry()
        write_png(prefix + "-keys.png", grab(keys, geometry.width, geometry.height),
                  geometry.width, geometry.height)
        close_window(d, keys)
        time.sleep(0.5)
        print(f"F1: the window of keys and mouse actions, {geometry.width} x {geometry.height}")

        # The A/B readout of thirty series.
        plot_area = (left + 2, top, right - 2, bottom)
        shift_click(d, window, (left + 60, bottom - 20), 1)
        shift_click(d, window, (right - 60, bottom - 20), 3)
        data = grab(window, WIDTH, HEIGHT)
        write_png(prefix + "-cursors.png", data, WIDTH, HEIGHT)
        box = box_pixels(data, plot_area)
        if not box:
            fail(f"no readout box (picture: {prefix}-cursors.png)")
        box_rect = filled_rect(box)
        plot_h = bottom - top + 1
        box_w, box_h = box_rect[2] - box_rect[0] + 1, box_rect[3] - box_rect[1] + 1
        print(f"readout: {box_w} x {box_h} over a plot of {right - left + 1} x {plot_h}")
        if box_h > plot_h / 2 + 2 or box_w * box_h > (right - left + 1) * plot_h / 2:
            fail("the readout box covers more than half of the plot")
        click(d, window, (box_rect[0] + 20, box_rect[1] + 6))  # its header folds it
        folded = box_pixels(grab(window, WIDTH, HEIGHT), plot_area)
        folded_rect = filled_rect(folded) if folded else (0, 0, 0, -1)
        folded_h = folded_rect[3] - folded_rect[1] + 1
        print(f"readout folded: {folded_h} pixels high")
        if not 5 < folded_h < 30:
            fail("a click on the readout's header did not fold it to a line")

        close_window(d, window)
        child.wait(timeout=15)
        child = None
        print("1 passed, 0 failed")
    finally:
        if child is not None:
            child.kill()
            child.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
