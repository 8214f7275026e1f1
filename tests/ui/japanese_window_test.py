#!/usr/bin/python3
"""A Shift-JIS trend file in the real window, with the language set to Japanese (LANG
ja_JP.UTF-8, which need not be installed): the viewer reads the file given on its command line
from a folder of Japanese names, and the chart title, the legend, the value grid and the A/B
readout show its Japanese titles. The legend draws each title in its series' colour; the chart
and the value panel must look exactly as for the file's UTF-8 twin, and otherwise than for the
same file read in code page 1252. "Copy Data" and the readout's Ctrl+C carry the titles as
trendtool reads them. An unknown TRENDVIEWER_CODEPAGE stops the viewer with exit status 64.

usage: japanese_window_test.py VIEWER TRENDTOOL FIXTURES OUTPUT_PNG
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

from Xlib import X, display
from Xlib.ext import xtest

from xwindow import (CHART_AREA, COPY_DATA_BUTTON, click, clipboard, close_window,
                     colour_pixels, fail, find_window, grab, pointer_to, press_keys, shift_click,
                     start_viewer, write_png)

WIDTH, HEIGHT = 873, 701
# The chart with its title and legend, and the value panel on its right.
CHART = (220, 73, WIDTH - 140, HEIGHT - 155)
VALUE_PANEL = (WIDTH - 140, 73, WIDTH, HEIGHT - 155)
# The legend, two rows of entries here: check box, line sample, title.
LEGEND = (CHART_AREA[0], 73 + 20, WIDTH - 140, 73 + 67)
ICON_WIDTH = 55
# The four columns take red, green, dark orange (for yellow) and blue.
SERIES_COLOURS = [(255, 0, 0), (0, 128, 0), (255, 140, 0), (0, 0, 255)]
TITLES = ["圧力kPa", "温度°C", "ポンプ回転数", "ﾌﾛｰ"]


def environment(lang, codepage=None):
    env = {k: v for k, v in os.environ.items()
           if k not in ("LC_ALL", "LC_CTYPE", "LANG", "TRENDVIEWER_CODEPAGE")}
    for name, value in (("LANG", lang), ("TRENDVIEWER_CODEPAGE", codepage)):
        if value is not None:
            env[name] = value
    return env


def region(data, area):
    left, top, right, bottom = area
    return b"".join(data[(y * WIDTH + left) * 4:(y * WIDTH + right) * 4] for y in range(top, bottom))


def ink_owner(pixel):
    """The series colour a pixel of anti-aliased drawing on white belongs to: the one that,
    mixed with white, comes nearest to it, when it covers at least about half the pixel."""
    best = None
    for index, colour in enumerate(SERIES_COLOURS):
        cover = min(1.0, sum(255 - p for p in pixel) / sum(255 - c for c in colour))
        miss = max(abs(255 - cover * (255 - c) - p) for c, p in zip(colour, pixel))
        if miss < 30 and (best is None or miss < best[1]):
            best = (index, miss, cover)
    return best[0] if best is not None and best[2] >= 0.45 else None


def legend_text_pixels(data):
    """Per series, the pixels of its colour in the legend right of its line sample, on the
    sample's row: the title's text, which the legend draws in the series' colour. A sample
    starts at the entry's leftmost pixel of that colour and is ICON_WIDTH wide."""
    left, top, right, bottom = LEGEND
    inked = [[] for _ in SERIES_COLOURS]
    for y in range(top, bottom):
        for x in range(left, right):
            i = (y * WIDTH + x) * 4
            owner = ink_owner((data[i + 2], data[i + 1], data[i]))
            if owner is not None:
                inked[owner].append((x, y))
    counts = []
    for pixels in inked:
        if not pixels:
            counts.append(0)
            continue
        sample_x, sample_y = min(pixels)
        counts.append(sum(1 for x, y in pixels
                          if x > sample_x + ICON_WIDTH + 2 and abs(y - sample_y) <= 8))
    return counts


def show(d, viewer, work, name, trend_file, env, output_png, more=None):
    """Starts the viewer on trend_file, grabs its window once the file is read, runs more (the
    display and the window) and closes it. Returns the grab."""
    child, _ = start_viewer(viewer, os.path.join(work, name), env=env, args=[trend_file])
    try:
        window = find_window(d, "TrendViewer", pid=child.pid)
        # The pointer off the window, so that nothing it hovers over differs between runs.
        screen = d.screen()
        xtest.fake_input(d, X.MotionNotify, x=screen.width_in_pixels - 1,
                         y=screen.height_in_pixels - 1)
        d.sync()
        time.sleep(2.0)
        data = grab(window, WIDTH, HEIGHT)
        write_png(output_png, data, WIDTH, HEIGHT)
        if more is not None:
            more(d, window)
        close_window(d, window)
        child.wait(timeout=15)
        return data
    finally:
        if child.poll() is None:
            child.kill()
            child.wait()


def main():
    viewer, trendtool, fixtures, output_png = sys.argv[1:5]
    work = tempfile.mkdtemp(prefix="trend-japanese-")
    try:
        child, _ = start_viewer(viewer, os.path.join(work, "refused"),
                                env=environment(lang="ja_JP.UTF-8", codepage="sjis"),
                                stderr=subprocess.PIPE)
        status = child.wait(timeout=20)
        message = child.stderr.read().decode(errors="replace")
        if status != 64 or "unknown code page 'sjis'" not in message:
            fail(f"TRENDVIEWER_CODEPAGE=sjis: exit status {status}, {message!r}")
        print(f"TRENDVIEWER_CODEPAGE=sjis: exit status 64, {message.strip()!r}")

        folder = os.path.join(work, "root", "流量計", "2021-03-15")
        os.makedirs(folder)
        trend_file = os.path.join(folder, "流量_Trend_20210315.csv")
        shutil.copy(os.path.join(fixtures, "japanese_titles_shift_jis.csv"), trend_file)
        japanese_env = environment(lang="ja_JP.UTF-8")
        expected_tsv = subprocess.run([trendtool, "export", "--format=tsv", folder,
                                       os.path.basename(trend_file)], env=japanese_env,
                                      capture_output=True, check=True).stdout
        d = display.Display()

        def copy_data_and_readout(d, window):
            click(d, window, COPY_DATA_BUTTON)
            copied = clipboard("UTF8_STRING")
            if copied != expected_tsv or "\t".join(TITLES).encode() not in copied:
                fail(f"Copy Data put {copied[:120]!r} on the clipboard, trendtool writes "
                     f"{expected_tsv[:120]!r}")
            print(f"Copy Data: {copied.splitlines()[0].decode()!r}")
            plot = (CHART_AREA[0], 73 + 60, CHART_AREA[2], CHART_AREA[3])
            middle = (plot[1] + plot[3]) // 2
            shift_click(d, window, (CHART_AREA[0] + 60, middle), 1)
            shift_click(d, window, (CHART_AREA[2] - 60, middle), 3)
            picture = grab(window, WIDTH, HEIGHT)
            write_png(output_png[:-4] + "-cursors.png", picture, WIDTH, HEIGHT)
            box = colour_pixels(picture, WIDTH, (250, 240, 190), plot)
            if len(box) < 1000:
                fail("no readout box on the chart")
            pointer_to(d, window, (sorted(x for x, _ in box)[len(box) // 2],
                                   sorted(y for _, y in box)[len(box) // 2]))
            press_keys(d, window, ["Control_L", "c"])
            time.sleep(0.5)
            rows = clipboard("UTF8_STRING").decode().split("\r\n")
            if [r.split("\t")[0] for r in rows[2:6]] != TITLES:
                fail(f"the readout's rows are not titled {TITLES}: {rows!r}")
            print(f"A/B readout: {[r.split(chr(9))[0] for r in rows[2:6]]}")

        japanese = show(d, viewer, work, "japanese", trend_file, japanese_env, output_png,
                        copy_data_and_readout)
        counts = legend_text_pixels(japanese)
        print(f"legend text pixels in each series' colour: {counts} (picture: {output_png})")
        if min(counts) < 20:
            fail("the legend shows no title beside a series' line sample")

        shutil.copy(os.path.join(fixtures, "japanese_titles_utf8.csv"), trend_file)
        # The same language (it chooses the fonts); the code page does not matter for UTF-8.
        twin = show(d, viewer, work, "twin", trend_file,
                    environment(lang="ja_JP.UTF-8", codepage="1252"),
                    output_png[:-4] + "-utf8.png")
        for name, area in (("chart", CHART), ("value panel", VALUE_PANEL)):
            if region(japanese, area) != region(twin, area):
                fail(f"the {name} differs from that of the file's UTF-8 twin")
        print("the chart and the value panel equal those of the UTF-8 twin")

        shutil.copy(os.path.join(fixtures, "japanese_titles_shift_jis.csv"), trend_file)
        western = show(d, viewer, work, "western", trend_file,
                       environment(lang="ja_JP.UTF-8", codepage="1252"),
                       output_png[:-4] + "-1252.png")
        if region(japanese, LEGEND) == region(western, LEGEND):
            fail("the legend read in code page 1252 equals the legend read in 932")
        print("read in code page 1252 the legend differs")
        print("1 passed, 0 failed")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
