// trend_bench_follow: following a growing file. A 1,000,000-row file is read once; then rows
// are appended in rounds of 10, 1,000 and 10,000 and each round is read on. A round must cost
// in proportion to the rows it adds, not to the file: its time is reported against reading the
// whole file, measured in the same run.
//   trend_bench_follow FILE          (FILE: a trend file, copied; see bench/README.md)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchTiming.h"
#include "Mydatetimeunit.h"
#include "TrendFileReader.h"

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
    std::filesystem::remove(copy);
    return met ? 0 : 1;
}
