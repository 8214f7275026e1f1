#!/usr/bin/python3
"""Reading trend files of 1,000,000 to 31,536,000 rows x 8: the engine against pandas, in one run.

usage: bench/reader_vs_pandas.py BUILD_DIR [--data DIR] [--repeat K] [--scale] [--year]

Generates what it needs into DIR (default /work/bigdata; kept for the next run) and prints:
  - the 1,000,000-row load (`trendtool info`) against pandas read_csv + to_datetime, best of K,
    and the engine's peak memory; and against the least any reader could take here
    (trend_bench_parse_floor: the rows turned into numbers, nothing checked or kept);
  - the summary file against pandas to_csv, and AddFile of an earlier 100,000 rows;
  - with --scale: the 10,000,000-row load, its peak memory in bytes per value, the time per row
    against the 1,000,000-row load, and the viewer's peak memory reading that file;
  - with --year: the same for 31,536,000 rows (a year at one row a second, 2.6 GB).
Run it alone on the machine (under the build lock): the ratios are of times in the same run.
"""
import argparse
import os
import signal
import subprocess
import sys
import tempfile
import time

COLUMNS = 8


def ensure_pandas():
    try:
        import pandas  # noqa: F401
    except ImportError:
        print("installing python3-pandas", file=sys.stderr)
        sudo = [] if os.geteuid() == 0 else ["sudo"]
        subprocess.run(sudo + ["apt-get", "install", "-y", "-q", "python3-pandas"], check=True,
                       env=dict(os.environ, DEBIAN_FRONTEND="noninteractive"))


def best(repeat, action):
    times = []
    for _ in range(repeat):
        start = time.perf_counter()
        action()
        times.append(time.perf_counter() - start)
    return min(times)


def run_tool(args, env=None):
    """Wall time and peak resident memory (KB) of one run, measured by GNU time."""
    start = time.perf_counter()
    result = subprocess.run(["/usr/bin/time", "-f", "%M", *args], check=True, env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    elapsed = time.perf_counter() - start
    return elapsed, int(result.stderr.strip().splitlines()[-1])


def bench_file(generator, folder, rows, start=None):
    """The generated file of that many rows, made once and kept."""
    name = "Bench%d_Trend.csv" % rows if start is None else "Early%d_Trend.csv" % rows
    path = os.path.join(folder, name)
    if not os.path.exists(path):
        print("generating %s" % path, file=sys.stderr)
        extra = [] if start is None else ["--start", start]
        subprocess.run([generator, "--bench-file", path + ".part", "--rows", str(rows), *extra],
                       check=True)
        os.rename(path + ".part", path)
    return path


def viewer_peak_kb(viewer, path, seconds):
    """Peak resident memory of the viewer started with the file on the offscreen platform, left
    running long enough to read and draw it, then ended with SIGTERM."""
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    with tempfile.TemporaryDirectory() as home:
        env["HOME"] = home
        process = subprocess.Popen(["/usr/bin/time", "-f", "%M", viewer, path], env=env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        time.sleep(seconds)
        for child in subprocess.run(["pgrep", "-P", str(process.pid)], capture_output=True,
                                    text=True).stdout.split():
            os.kill(int(child), signal.SIGTERM)
        _, err = process.communicate()
    return int([line for line in err.splitlines() if line.strip().isdigit()][-1])


def load_figures(trendtool, path, rows, repeat):
    runs = [run_tool([trendtool, "info", os.path.dirname(path), os.path.basename(path)])
            for _ in range(repeat)]
    seconds = min(r[0] for r in runs)
    peak_kb = max(r[1] for r in runs)
    return seconds, peak_kb, peak_kb * 1024.0 / (rows * COLUMNS)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--data", default="/work/bigdata")
    parser.add_argument("--repeat", type=int, default=3)
    parser.add_argument("--scale", action="store_true")
    parser.add_argument("--year", action="store_true")
    options = parser.parse_args()
    ensure_pandas()
    import pandas as pd

    build = os.path.abspath(options.build)
    generator = os.path.join(build, "tools", "trend-demo-data")
    trendtool = os.path.join(build, "app", "trendtool")
    viewer = os.path.join(build, "app", "TrendViewer")
    io_bench = os.path.join(build, "bench", "trend_bench_io")
    os.makedirs(options.data, exist_ok=True)
    big = bench_file(generator, options.data, 1000000)
    early = bench_file(generator, options.data, 100000, start="2021/03/01 00:00:00")
    megabytes = os.path.getsize(big) / 1e6

    frame = None

    def pandas_read():
        nonlocal frame
        frame = pd.read_csv(big, skiprows=3, na_values=["N"])
        frame["Date Time"] = pd.to_datetime(frame["Date Time"], format="%Y/%m/%d %H:%M:%S")

    pandas_load = best(options.repeat, pandas_read)
    work = tempfile.mkdtemp(prefix="trendbench-")
    out_pandas = os.path.join(work, "pandas.csv")
    pandas_write = best(options.repeat, lambda: frame.to_csv(out_pandas, index=False))
    frame = None

    engine_load, peak_kb, per_value = load_figures(trendtool, big, 1000000, options.repeat)
    floor = os.path.join(build, "bench", "trend_bench_parse_floor")
    floor_load = min(run_tool([floor, big])[0] for _ in range(options.repeat))

    def io(*args):
        output = subprocess.run([io_bench, *args], check=True, capture_output=True, text=True)
        return output.stdout.split()

    per_cell = float(io("load", big)[5])
    out_engine = os.path.join(work, "engine.csv")
    engine_write = min(float(io("write", big, out_engine)[1]) for _ in range(options.repeat))
    add_runs = [io("addfile", big, early) for _ in range(options.repeat)]
    add = min(float(r[1]) for r in add_runs)
    alone = min(float(r[3]) for r in add_runs)
    subprocess.run(["rm", "-rf", work])

    print(f"file: 1000000 rows x {COLUMNS} columns, {megabytes:.1f} MB, {os.cpu_count()} cores")
    print(f"load    pandas read_csv + to_datetime {pandas_load:.3f} s ({megabytes / pandas_load:.0f} MB/s)")
    print(f"load    trendtool info                {engine_load:.3f} s ({megabytes / engine_load:.0f} MB/s)"
          f"  ratio {pandas_load / engine_load:.1f}x  (goal >= 16x)")
    print(f"load    bare parse, nothing checked or kept {floor_load:.3f} s"
          f"  ratio {pandas_load / floor_load:.1f}x  (trendtool info takes {engine_load / floor_load:.1f} times it)")
    print(f"memory  trendtool info peak           {peak_kb / 1024:.0f} MB ({per_value:.2f} bytes per value)")
    print(f"memory  data set                      {per_cell:.2f} bytes per value")
    print(f"write   pandas to_csv                 {pandas_write:.3f} s")
    print(f"write   summary writer                {engine_write:.3f} s"
          f"  ratio {pandas_write / engine_write:.1f}x  (goal >= 3x)")
    print(f"addfile earlier 100000 rows into 1000000: {add:.4f} s,"
          f" reading it alone {alone:.4f} s  ratio {add / alone:.2f}  (goal <= 3)")

    sizes = []
    if options.scale:
        sizes.append((10000000, 1))
    if options.year:
        sizes.append((31536000, 1))
    for rows, repeat in sizes:
        path = bench_file(generator, options.data, rows)
        seconds, peak, bytes_per_value = load_figures(trendtool, path, rows, repeat)
        scaling = (seconds / rows) / (engine_load / 1000000)
        window_kb = viewer_peak_kb(viewer, path, 10 + 4 * seconds)
        print(f"load    {rows} rows: {seconds:.2f} s, {seconds / engine_load:.1f} times the 1000000-row"
              f" load ({scaling:.2f} times its time per row); peak {peak / 1024:.0f} MB,"
              f" {bytes_per_value:.2f} bytes per value")
        print(f"window  TrendViewer reading {rows} rows: peak {window_kb / 1024:.0f} MB")


if __name__ == "__main__":
    main()
