#!/usr/bin/python3
"""The built viewer following a recorder in a real X window (Xvfb, XTEST): the recorder
simulator writes a day's trend file through 4096-byte blocks that end anywhere in a line; the
viewer reads it while its last row is half written, F5 switches following on, and "Copy Data"
shows what the chart holds, compared with what trendtool reads from the file's complete lines:

- the half row read at the start is taken back and comes again, completed, with its line end;
- rows appended while the "Save to ..." box is open wait until it is closed: the summary file
  holds the rows from before it opened;
- the recorder's next day starts as an empty file, its header written in two parts later: the
  day before stays on the chart until the header is whole, then the new rows are added as a
  consecutive run adds them;
- a gigabyte without a line end (truncate -s +1G) stops following with the reason and the file
  in the status line, with the viewer's memory bounded;
- a second viewer reads a file whose last line is a half written date: "ReadFile" reports it,
  and F5 then follows from the last complete line.

usage: real_window_follow_test.py VIEWER RECORDER TRENDTOOL OUTPUT_FOLDER

It writes the window's pictures to OUTPUT_FOLDER (real_window_follow_*.png).
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

from Xlib import display

from xwindow import (CHART_AREA, COPY_DATA_BUTTON, SAVE_BUTTON, STATUS_LINE, area_pixels, click,
                     clipboard, close_window, colour_pixels, fail, find_window, grab, press_key,
                     press_keys, start_viewer, write_png)

SERIES_COLOURS = [(255, 0, 0), (0, 128, 0), (255, 140, 0)]
LOOK = 1.2  # seconds: more than two polls


class Recorder:
    """The recorder simulator, driven through its standard input."""

    def __init__(self, program):
        self.process = subprocess.Popen([program], stdin=subprocess.PIPE, stdout=subprocess.PIPE)

    def __call__(self, command):
        self.process.stdin.write((command + "\n").encode())
        self.process.stdin.flush()
        reply = self.process.stdout.readline().decode("utf-8", "replace").rstrip("\n")
        if not reply.startswith("ok"):
            fail(f"the recorder answered {reply!r} to {command!r}")
        return reply

    def close(self):
        self.process.stdin.close()
        self.process.wait(timeout=10)


def complete_lines(path, into):
    """A copy of the file up to its last line end, of the same name in the folder into."""
    os.makedirs(into, exist_ok=True)
    with open(path, "rb") as f:
        data = f.read()
    copy = os.path.join(into, os.path.basename(path))
    with open(copy, "wb") as out:
        out.write(data[:data.rfind(b"\n") + 1])
    return copy


def trendtool_tsv(trendtool, path, *options):
    return subprocess.run([trendtool, "export", "--format=tsv", *options, os.path.dirname(path),
                           os.path.basename(path)], capture_output=True, check=True).stdout


def copy_data(d, window):
    click(d, window, COPY_DATA_BUTTON)
    time.sleep(0.3)
    return clipboard("UTF8_STRING")


def expect_copy(d, window, expected, what):
    copied = copy_data(d, window)
    lines, wanted = copied.count(b"\n"), expected.count(b"\n")
    if copied != expected:
        fail(f"{what}: Copy Data gave {lines} lines, expected {wanted}: "
             f"...{copied[-120:]!r} against ...{expected[-120:]!r}")
    print(f"{what}: Copy Data holds {lines} lines, as trendtool reads the file")
    return copied


def series_pixels(data):
    return sum(len(colour_pixels(data, 873, c, CHART_AREA)) for c in SERIES_COLOURS)


def peak_memory_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    return 0


def follow_a_day_and_the_next(d, viewer, record, trendtool, work, pictures):
    root = os.path.join(work, "root")
    day1 = os.path.join(root, "REC-1", "2026-01-10", "REC-1_Trend_20260110.csv")
    day2 = os.path.join(root, "REC-1", "2026-01-11", "REC-1_Trend_20260111.csv")
    os.makedirs(os.path.dirname(day1))
    os.makedirs(os.path.dirname(day2))
    record(f"file {day1}")
    record("day REC-1 2026/01/10 00:00:00 60 3")
    record("lines 304")
    record("flush")
    # The file ends in the next row's last value, its first digit written: "...,55,6" on its way
    # to "...,55,67.5".
    half_row = record("peek").split(" ", 3)[3]
    fields = half_row.split(",")
    cut = len(",".join(fields[:3])) + 2
    record(f"bytes {cut}")
    record("flush")
    errors = open(os.path.join(work, "viewer-errors.txt"), "wb")
    child, program = start_viewer(viewer, work, args=[day1], stderr=errors)
    try:
        window = find_window(d, "TrendViewer", pid=child.pid)
        time.sleep(1.5)
        press_keys(d, window, ["F5"])
        time.sleep(LOOK)
        expect_copy(d, window, trendtool_tsv(trendtool, complete_lines(day1, work + "/a")),
                    "the half row taken back")

        record("lines 200")  # through blocks: the file ends somewhere in a line
        time.sleep(LOOK)
        copied = expect_copy(d, window, trendtool_tsv(trendtool, complete_lines(day1, work + "/b")),
                             "200 rows through 4096-byte blocks")
        completed = [line.split(b"\t") for line in copied.split(b"\r\n")
                     if line.startswith(fields[0].encode())]
        if not completed or completed[0][3].decode() != fields[3]:
            fail(f"the once half row is not there completed: {completed} (MV {fields[3]})")
        print(f"the once half row {fields[0]}: MV {completed[0][3].decode()}, "
              f"{fields[3][0]} while it was half written")
        record("flush")
        time.sleep(LOOK)
        before_save = trendtool_tsv(trendtool, day1)
        expect_copy(d, window, before_save, "the day's file flushed")

        # Rows written while "Save to ..." is open wait for it to close.
        shutil.copy(day1, os.path.join(work, "before-save.csv"))
        click(d, window, SAVE_BUTTON)
        record("lines 5")
        record("flush")
        time.sleep(LOOK + 0.5)
        press_key(d, "Return")  # OK
        time.sleep(0.5)
        year = os.path.join(program, "RaDuvav", "REC-1", "2026")
        saved = os.listdir(year) if os.path.isdir(year) else []
        if len(saved) != 1:
            fail(f"save to RaDuvav left {saved} in {year}")
        expected = subprocess.run([trendtool, "export", work, "before-save.csv"],
                                  capture_output=True, check=True).stdout
        if open(os.path.join(year, saved[0]), "rb").read() != expected:
            fail("the summary file holds rows that came while the box was open")
        print(f"save to RaDuvav while rows came: {saved[0]} holds the rows from before the box")
        time.sleep(LOOK)
        day1_text = expect_copy(d, window, trendtool_tsv(trendtool, day1),
                                "the rows that came meanwhile, once the box closed")

        # The next day: created empty, its header written in two parts a moment later.
        record(f"file {day2}")
        record("day REC-1 2026/01/11 00:00:00 60 3")
        time.sleep(LOOK)
        expect_copy(d, window, day1_text, "an empty next file: the day before stays")
        picture = grab(window, 873, 701)
        write_png(os.path.join(pictures, "real_window_follow_empty_next.png"), picture, 873, 701)
        if series_pixels(picture) < 100:
            fail("the chart is empty while the next file has no header")
        record("bytes 45")  # ends inside the two-byte character of the title line
        record("flush")
        time.sleep(LOOK)
        expect_copy(d, window, day1_text, "half a header: the day before stays")
        record("lines 102")  # the rest of the header, then 100 rows
        record("flush")
        time.sleep(LOOK)
        both_days = expect_copy(d, window, trendtool_tsv(trendtool, day1, "--consecutive"),
                                "the next day added as a consecutive run adds it")
        picture = grab(window, 873, 701)
        write_png(os.path.join(pictures, "real_window_follow_next_day.png"), picture, 873, 701)
        status_before = area_pixels(picture, 873, STATUS_LINE)

        # A gigabyte without a line end.
        record(f"hole {1 << 30}")
        time.sleep(LOOK + 1.0)
        picture = grab(window, 873, 701)
        write_png(os.path.join(pictures, "real_window_follow_stopped.png"), picture, 873, 701)
        errors.flush()
        told = open(errors.name, "rb").read().decode("utf-8", "replace")
        stop = [line for line in told.splitlines() if line.startswith("follow stopped")]
        wanted = ("follow stopped: line 105: no line end in 64 MiB; this is not a trend file: "
                  + day2)
        if stop != [wanted]:
            fail(f"the viewer told {stop}")
        if area_pixels(picture, 873, STATUS_LINE) == status_before:
            fail("the status line did not change")
        memory = peak_memory_mb(child.pid)
        if memory > 400:
            fail(f"the viewer's memory went up to {memory:.0f} MB")
        print(f"a gigabyte without a line end: {stop[0]!r}; the viewer's peak memory "
              f"{memory:.0f} MB")
        expect_copy(d, window, both_days, "what was read stays")
        close_window(d, window)
        child.wait(timeout=15)
    finally:
        if child.poll() is None:
            child.kill()
            child.wait()
        errors.close()


def follow_after_a_failed_read(d, viewer, record, trendtool, work):
    """A read that failed on a half written date: F5 follows from the last complete line."""
    path = os.path.join(work, "root2", "REC-2", "2026-01-10", "REC-2_Trend_20260110.csv")
    os.makedirs(os.path.dirname(path))
    record(f"file {path}")
    record("day REC-2 2026/01/10 00:00:00 60 3")
    record("lines 54")
    record("bytes 9")  # "2026/01/1"
    record("flush")
    child, _ = start_viewer(viewer, os.path.join(work, "second"), args=[path])
    try:
        window = find_window(d, "TrendViewer", pid=child.pid)
        time.sleep(1.5)
        press_key(d, "Return")  # the error box that names the half line
        time.sleep(0.5)
        press_keys(d, window, ["F5"])
        time.sleep(LOOK)
        expect_copy(d, window, trendtool_tsv(trendtool, complete_lines(path, work + "/c")),
                    "following after a read that failed on a half line")
        record("lines 20")
        record("flush")
        time.sleep(LOOK)
        expect_copy(d, window, trendtool_tsv(trendtool, path), "and on as the recorder writes")
        close_window(d, window)
        child.wait(timeout=15)
    finally:
        if child.poll() is None:
            child.kill()
            child.wait()


def main():
    viewer, recorder_program, trendtool, pictures = sys.argv[1:5]
    work = tempfile.mkdtemp(prefix="trend-follow-")
    record = Recorder(recorder_program)
    try:
        d = display.Display()
        follow_a_day_and_the_next(d, viewer, record, trendtool, work, pictures)
        follow_after_a_failed_read(d, viewer, record, trendtool, work)
        print("1 passed, 0 failed")
    finally:
        record.close()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
