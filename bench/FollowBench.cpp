// trend_bench_follow: following a growing file. A 1,000,000-row file is read once; then rows
// are appended in rounds of 10, 1,000 and 10,000 and each round is read on. A round must cost
// in proportion to the rows it adds, not to the file: its time is reported against reading the
// whole file, measured in the same run.
// Then a line that is being written grows a mebibyte at a time to 32 MiB, and a look after
// each must read only what was added; at last 1 GiB without a line end is appended as
// `truncate -s +1G` does, and the look that refuses it must cost no more than reading the line
// limit, with the process's peak memory growing by no more than one piece (1 MiB) and a little.
//   trend_bench_follow FILE          (FILE: a trend file, copied; see bench/README.md)
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AppendedLineReader.h"
#include "BenchTiming.h"
#include "Mydatetimeunit.h"
#include "TextLines.h"
#include "TrendFileReader.h"

namespace {

// A line of /proc/self/status in kB ("VmHWM", "VmRSS").
long statusKb(const std::string& name) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(name + ":", 0) == 0) {
            return std::stol(line.substr(name.size() + 1));
        }
    }
    return -1;
}

// Starts a new peak of the resident memory at what is resident now.
void resetPeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

void appendBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::app) << bytes;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: trend_bench_follow FILE\n");
        return 64;
    }
    const std::filesystem::path copy =
        std::filesystem::temp_directory_path() / "trend-bench-follow.csv";
    std::filesystem::copy_file(argv[1], copy, std::filesystem::copy_options::overwrite_existing);

    trend::TrendDataSet data;
    trend::TrendFileReader reader(data);
    trend::SingleFileHooks hooks(copy.string());
    auto start = std::chrono::steady_clock::now();
    reader.load({.mode = trend::LoadMode::Read}, hooks).rethrowError();
    const double whole = benchtiming::SecondsSince(start);
    const size_t columns = data.SeriesCount();
    std::printf("whole file: %zu rows x %zu columns in %.4f s\n", data.Count(), columns, whole);

    double next = data.MaxXValue();
    bool met = true;
    for (int rows : {10, 1000, 10000}) {
        // The median of five rounds: now and then a round also grows the columns' storage,
        // which costs in proportion to the trend, once in a while.
        std::vector<double> rounds;
        bool ok = true;
        for (int repeat = 0; repeat < 5; ++repeat) {
            std::string text;
            for (int r = 0; r < rows; ++r) {
                next += 1.0 / 86400.0;
                text += trend::FormatDateTime("yyyy'/'mm'/'dd hh':'nn':'ss", next);
                for (size_t i = 0; i < columns; ++i) {
                    text += "," + std::to_string(10 * i + r % 7) + ".5";
                }
                text += "\r\n";
            }
            std::ofstream(copy, std::ios::binary | std::ios::app) << text;
            start = std::chrono::steady_clock::now();
            trend::LoadResult result;
            const trend::FollowOutcome outcome = reader.readAppended(nullptr, result);
            rounds.push_back(benchtiming::SecondsSince(start));
            result.rethrowError();
            ok = ok && outcome == trend::FollowOutcome::Appended &&
                 result.rowsAccepted == static_cast<size_t>(rows);
        }
        std::sort(rounds.begin(), rounds.end());
        const double round = rounds[rounds.size() / 2];
        met &= ok && round < whole / 10;
        std::printf(
            "round of %5d rows: median %.6f s (%.2f us a row), %.4f of the whole file's "
            "read%s\n",
            rows, round, 1e6 * round / rows, round / whole, ok ? "" : " (rows missing)");
    }

    // A look with nothing new.
    std::vector<double> idle;
    for (int i = 0; i < 21; ++i) {
        start = std::chrono::steady_clock::now();
        trend::LoadResult result;
        reader.readAppended(nullptr, result);
        idle.push_back(benchtiming::SecondsSince(start));
    }
    std::printf("a look with nothing new: median %.6f s\n", median(idle));

    // A line being written grows a mebibyte at a time: each look reads what was added only.
    std::vector<double> growing;
    const std::string mebibyte(trend::AppendedLineReader::kPieceBytes, '7');
    for (int i = 0; i < 32; ++i) {
        appendBytes(copy, mebibyte);
        start = std::chrono::steady_clock::now();
        trend::LoadResult result;
        const trend::FollowOutcome outcome = reader.readAppended(nullptr, result);
        growing.push_back(benchtiming::SecondsSince(start));
        met &= outcome == trend::FollowOutcome::Unchanged && !result.error;
    }
    std::printf(
        "a line being written, 1 MiB added before each look: median %.4f s a look, "
        "%.4f of the whole file's read\n",
        median(growing), median(growing) / whole);

    // 1 GiB without a line end, as truncate -s +1G adds it.
    if (::truncate(copy.c_str(), static_cast<off_t>(std::filesystem::file_size(copy) +
                                                    (uint64_t{1} << 30))) != 0) {
        std::perror("truncate");
        return 1;
    }
    resetPeakMemory();
    const long residentBefore = statusKb("VmRSS");
    start = std::chrono::steady_clock::now();
    trend::LoadResult runaway;
    reader.readAppended(nullptr, runaway);
    const double look = benchtiming::SecondsSince(start);
    const long peakGrowth = statusKb("VmHWM") - residentBefore;
    std::string message = "no error";
    try {
        runaway.rethrowError();
    } catch (const std::exception& error) {
        message = error.what();
    }
    const bool refused = message.find("no line end in") != std::string::npos;
    // Reading the line limit's worth of the run, as the look must at most.
    const int fd = ::open(copy.c_str(), O_RDONLY);
    std::vector<char> piece(trend::AppendedLineReader::kPieceBytes);
    start = std::chrono::steady_clock::now();
    const off_t runStart =
        static_cast<off_t>(std::filesystem::file_size(copy) - (uint64_t{1} << 30));
    for (size_t at = 0; at < trend::kMaxLineBytes; at += piece.size()) {
        if (::pread(fd, piece.data(), piece.size(), runStart + static_cast<off_t>(at)) <= 0) {
            break;
        }
    }
    const double limitRead = benchtiming::SecondsSince(start);
    ::close(fd);
    met &= refused && peakGrowth < 8 * 1024 && look < 3 * limitRead + 0.05;
    std::printf(
        "1 GiB without a line end: the look %.3f s (reading the 64 MiB line limit: "
        "%.3f s, %.2fx), peak memory +%.1f MiB (bound: one piece, 1 MiB), %s: %s\n",
        look, limitRead, look / limitRead, peakGrowth / 1024.0, refused ? "refused" : "NOT refused",
        message.c_str());
    std::filesystem::remove(copy);
    return met ? 0 : 1;
}
