// trend_bench_advance: the file advance's share of a consecutive run.
//
// A generated data root holds one device per layout, each with 1,000 trend files of 1,440 rows
// (a day at one row a minute, three value columns): the DIAGDATA device in month folders inside
// year folders, the plug-in device in 1,000 day folders side by side. A consecutive run reads
// them all as one click; the advance is timed inside the run, so its share is measured against
// the run it belongs to.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "FolderBrowser.h"
#include "FolderScan.h"
#include "FolderScanCache.h"
#include "Mydatetimeunit.h"
#include "PlatformPath.h"
#include "RunControl.h"
#include "TrendFileReader.h"

namespace {

// Each device gets kFiles day files of kRowsPerFile rows; the checks after each benchmark compare
// against these counts, so a complete run must report exactly 1,000 files and 1,440,000 rows.
constexpr int kFiles = 1000;
constexpr int kRowsPerFile = 1440;

// The generated data root: set by main from mkdtemp before any file is written, and removed when
// main ends.
std::string gRoot;

// A device folder name, and whether its days lie in dated day folders (plug-in) or in
// DIAGDATA/year/month folders.
struct Layout {
    const char* device;
    bool plugIn;
};
constexpr Layout kDiagData{"FT", false};
constexpr Layout kPlugIn{"TIC", true};

// Writes a four-line header, then one CRLF row a minute from day's start. For example, row 90 is
// stamped 60 × 90 = 5400 s later, at 01:30:00, with PV 50 + 10 × 1 + 0.09 = 60.09.
void writeDay(const std::string& path, trend::TDateTime day) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    // The exception reaches main, which reports it and exits with status 1.
    if (out == nullptr) {
        throw std::runtime_error("cannot write " + path);
    }
    const char* pattern = "yyyy'/'mm'/'dd hh':'nn':'ss";
    std::fprintf(out, "HART diagnostic trend\r\nDevice,DEV\r\nDEV %s\r\nDate Time,PV,SV,MV\r\n",
                 trend::FormatDateTime(pattern, day).c_str());
    for (int r = 0; r < kRowsPerFile; ++r) {
        // PV steps among 50, 60 and 70 every 90 rows, plus a small ramp that wraps every 997 rows;
        // SV steps every 240 rows; MV ramps from 40 to 49.99 over each 1,000 rows.
        const double pv = 50.0 + 10.0 * ((r / 90) % 3) + 0.001 * (r % 997);
        std::fprintf(out, "%s,%.3f,%.1f,%.2f\r\n",
                     trend::FormatDateTime(pattern, trend::IncSecond(day, 60LL * r)).c_str(), pv,
                     50.0 + 10.0 * ((r / 240) % 3), 40.0 + 0.01 * (r % 1000));
    }
    std::fclose(out);
}

// The folder of day d and its file name.
std::pair<std::string, std::string> dayFile(const Layout& layout, int d) {
    // Day d counts from 1 January 2023, so d = 31 is 1 February 2023. Its folder is
    // root/FT/DIAGDATA/year/month for the DIAGDATA layout, or root/TIC/ followed by the dated day
    // folder for the plug-in layout.
    const trend::TDateTime day = static_cast<double>(trend::EncodeDate(2023, 1, 1) + d);
    const std::string year = trend::FormatDateTime("yyyy", day);
    const std::string month = trend::FormatDateTime("mm", day);
    const std::string date = trend::FormatDateTime("yyyymmdd", day);
    std::string folder = trend::JoinPath(gRoot, layout.device);
    if (layout.plugIn) {
        folder = trend::JoinPath(folder, trend::FormatDateTime("yyyy'-'mm'-'dd", day));
    } else {
        folder = trend::JoinPath(trend::JoinPath(trend::JoinPath(folder, "DIAGDATA"), year), month);
    }
    return {folder, std::string(layout.device) + "_Trend_" + date + ".csv"};
}

void writeDevice(const Layout& layout) {
    for (int d = 0; d < kFiles; ++d) {
        const auto [folder, name] = dayFile(layout, d);
        // Creates the whole folder chain as needed; the year and month folders repeat across days,
        // and creating an existing folder is not an error.
        std::filesystem::create_directories(folder);
        writeDay(trend::JoinPath(folder, name),
                 static_cast<double>(trend::EncodeDate(2023, 1, 1) + d));
    }
}

// The browser with the device's first file selected, as after walking down to it.
void openFirstFile(trend::FolderBrowser& browser, const Layout& layout) {
    // Builds the folder trail the browser would hold after walking down to day 0.
    const auto [folder, name] = dayFile(layout, 0);
    browser.pluginLayout = layout.plugIn;
    // For DIAGDATA, the trail holds the DIAGDATA folder, the year folder and then the month
    // folder, and the entry list is sorted; for plug-in, it holds the device folder and then the
    // day folder.
    if (!layout.plugIn) {
        browser.entryList.setSorted(true);
        const std::string diagData = trend::ParentPath(trend::ParentPath(folder));
        browser.folderTrail.Add(diagData);
        browser.folderTrail.Add(trend::ParentPath(folder));
    } else {
        browser.folderTrail.Add(trend::ParentPath(folder));
    }
    browser.folderTrail.Add(folder);
    browser.FDataFolder = folder;
    // Lists the folder with the browser's trend-file mark, then selects day 0's file by its name.
    trend::ListFolderEntries(browser.entryList, folder, browser.FTrendFileMark);
    browser.entryList.setItemIndex(browser.entryList.IndexOf(name));
}

// The window's hooks, with the advance timed.
class TimedHooks : public trend::BrowserRunHooks {
public:
    using BrowserRunHooks::BrowserRunHooks;
    // Adds each advance's time and count to the totals; a new TimedHooks is built for every
    // iteration, so the totals cover one run.
    bool advanceToNextFile() override {
        const auto start = std::chrono::steady_clock::now();
        const bool next = BrowserRunHooks::advanceToNextFile();
        advanceSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++advances;
        return next;
    }
    double advanceSeconds = 0.0;
    long advances = 0;
};

void consecutiveRun(benchmark::State& state, const Layout& layout) {
    double advanceSeconds = 0.0;
    double runSeconds = 0.0;
    size_t files = 0;
    size_t rows = 0;
    for (auto _ : state) {
        // Building the browser, data set and hooks stays out of the library's timing; the run
        // itself is also timed by its own clock into runSeconds.
        state.PauseTiming();
        trend::FolderBrowser browser;
        openFirstFile(browser, layout);
        trend::TrendDataSet data;
        trend::TrendFileReader reader(data);
        trend::RunControlHooks control;
        control.consecutive = [] { return true; };
        control.refreshInterval = [] { return 0; };
        TimedHooks hooks(browser, control);
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        const trend::LoadResult progress =
            reader.load({0, 100000000, trend::LoadMode::Read}, hooks);
        runSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        advanceSeconds += hooks.advanceSeconds;
        // Only the last iteration's counts are kept; each iteration starts again from the first
        // file, so any one run stands for all.
        files = progress.filesRead;
        rows = progress.rowsAccepted;
    }
    if (files != kFiles || rows != static_cast<size_t>(kFiles) * kRowsPerFile) {
        state.SkipWithError("the run did not read every file");
        return;
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["files"] = static_cast<double>(files);
    state.counters["run_s"] = runSeconds / iterations;
    state.counters["advance_ms"] = 1e3 * advanceSeconds / iterations;
    // Both sums run over all iterations, so the iteration count cancels out and the share is that
    // of the advance within the runs.
    state.counters["advance_share_pct"] = 100.0 * advanceSeconds / runSeconds;
}

// The reading of the same 1,000 files without the run: each file read alone ("ReadFile"), so
// the cost of reading a file does not grow with the trend gathered before it.
void readEachFile(benchmark::State& state, const Layout& layout) {
    // The 1,000 paths are built before the benchmark loop, so building them is never timed.
    std::vector<std::string> paths;
    for (int d = 0; d < kFiles; ++d) {
        const auto [folder, name] = dayFile(layout, d);
        paths.push_back(trend::JoinPath(folder, name));
    }
    size_t rows = 0;
    double perFile = 0.0;
    for (auto _ : state) {
        trend::TrendDataSet data;
        trend::TrendFileReader reader(data);
        // Reset every iteration, so the check below applies to the last iteration only.
        rows = 0;
        const auto start = std::chrono::steady_clock::now();
        for (const std::string& path : paths) {
            trend::SingleFileHooks hooks(path);
            rows += reader.load({.mode = trend::LoadMode::Read}, hooks).rowsAccepted;
        }
        perFile += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    if (rows != static_cast<size_t>(kFiles) * kRowsPerFile) {
        state.SkipWithError("not every row was read");
        return;
    }
    // Total seconds over files × iterations: for example, 2.0 s over 2 iterations gives 1e6 × 2 /
    // (1000 × 2) = 1000 µs a file.
    state.counters["per_file_us"] =
        1e6 * perFile / (static_cast<double>(kFiles) * static_cast<double>(state.iterations()));
}

// The advance alone, over the same 1,000 files, without reading them.
void advanceWalk(benchmark::State& state, const Layout& layout) {
    long steps = 0;
    double walkSeconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        trend::FolderBrowser browser;
        openFirstFile(browser, layout);
        // A fresh FolderScanCache each iteration, so no folder listing is carried from one walk
        // into the next.
        trend::FolderScanCache walk;
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        // Starts at 1 for the first file, already selected; each successful advance adds one, so a
        // walk that meets every file ends at kFiles.
        steps = 1;
        while (browser.AdvanceToNextFile(walk)) {
            ++steps;
        }
        walkSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    if (steps != kFiles) {
        state.SkipWithError("the walk did not meet every file");
        return;
    }
    state.counters["per_file_us"] =
        1e6 * walkSeconds / (static_cast<double>(steps) * static_cast<double>(state.iterations()));
}

// Fixed at two iterations, since each one reads all 1,000 files; the other benchmarks leave the
// iteration count to the library.
BENCHMARK_CAPTURE(consecutiveRun, diagdata, kDiagData)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK_CAPTURE(consecutiveRun, plugin, kPlugIn)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(readEachFile, diagdata, kDiagData)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readEachFile, plugin, kPlugIn)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(advanceWalk, diagdata, kDiagData)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(advanceWalk, plugin, kPlugIn)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    std::string pattern = (std::filesystem::temp_directory_path() / "trend-bench-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in place; pattern.data() is writable from C++17.
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    gRoot = pattern;
    int status = 0;
    try {
        // Both devices are written before the benchmarks start, so every benchmark the command
        // line selects finds its files, and the writing is never timed.
        writeDevice(kDiagData);
        writeDevice(kPlugIn);
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "trend_bench_advance: %s\n", error.what());
        status = 1;
    }
    // remove_all with an error_code does not throw, so the root is also removed after a failure
    // caught above.
    std::error_code ignored;
    std::filesystem::remove_all(gRoot, ignored);
    return status;
}
