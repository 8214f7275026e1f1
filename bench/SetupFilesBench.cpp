// trend_bench_setup_files: start-up and close of the window (construction, first paint, the
// settings and history written) with a large settings or history file, against the same with
// files of ordinary size, measured in one run; each in a process of its own, so that its peak
// memory is its own.
//   trend_bench_setup_files [REPEAT]      (QT_QPA_PLATFORM=offscreen without a display)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "BenchTiming.h"
#include "MainUnit1.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Crosses from the child to the parent through a pipe as raw bytes, so it stays two plain doubles.
struct Outcome {
    double seconds = 0;
    double peakMegabytes = 0;
};

// Starts the window in a child process on program's SETUP, closes it, and reports.
Outcome startAndClose(int argc, char** argv, const fs::path& program) {
    // The child reports through this pipe; if the pipe cannot be made, a zero outcome is returned
    // and no child is started.
    int pipe[2];
    if (::pipe(pipe) != 0) {
        return {};
    }
    // Forking before any QApplication exists gives each start its own process, so ru_maxrss is the
    // peak of that one start alone.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        QApplication app(argc, argv);
        const auto start = Clock::now();
        {
            trend::TForm1 form(QString::fromStdString((program / "TrendViewer").string()));
            form.resize(873, 701);
            form.show();
            app.processEvents();
            form.close();
        }
        Outcome outcome;
        outcome.seconds = benchtiming::SecondsSince(start);
        rusage usage{};
        ::getrusage(RUSAGE_SELF, &usage);
        // On Linux ru_maxrss is in kilobytes, so dividing by 1024 gives megabytes, e.g. 51200
        // becomes 50.
        outcome.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
        [[maybe_unused]] const ssize_t written = ::write(pipe[1], &outcome, sizeof outcome);
        ::_exit(0);
    }
    ::close(pipe[1]);
    Outcome outcome;
    // If the child writes nothing, the outcome keeps its defaults of zero seconds and zero
    // megabytes.
    [[maybe_unused]] const ssize_t got = ::read(pipe[0], &outcome, sizeof outcome);
    ::close(pipe[0]);
    ::waitpid(child, nullptr, 0);
    return outcome;
}

Outcome bestOf(int argc, char** argv, const fs::path& program, int repeat) {
    // Starting at 1e30 lets the first run replace both fields; each minimum is taken on its own,
    // so the time and the peak may come from different runs.
    Outcome best{1e30, 1e30};
    for (int i = 0; i < repeat; ++i) {
        const Outcome one = startAndClose(argc, argv, program);
        best.seconds = std::min(best.seconds, one.seconds);
        best.peakMegabytes = std::min(best.peakMegabytes, one.peakMegabytes);
    }
    return best;
}

// Writes SETUP/TrendViewer.ini and SETUP/TrendViewer.csv under the given folder and returns that
// folder for use as the program directory.
fs::path programWith(const fs::path& under, const std::string& ini, const std::string& history) {
    fs::create_directories(under / "SETUP");
    std::ofstream(under / "SETUP" / "TrendViewer.ini", std::ios::binary) << ini;
    std::ofstream(under / "SETUP" / "TrendViewer.csv", std::ios::binary) << history;
    return under;
}

}  // namespace

int main(int argc, char** argv) {
    const int repeat = argc > 1 ? std::atoi(argv[1]) : 3;
    const fs::path work = fs::temp_directory_path() / "trend-bench-setup-files";
    fs::remove_all(work);
    const std::string ini = "[SETUP]\r\nLASTPOSITION=/data\r\n";
    const std::string history = "C:\\QDR\\HART\r\nC:\\PLUGIN\r\nD:\\QDR\\HART\r\nRaDuvav\r\n";
    // 20u << 20 is 20 MiB and 10u << 20 is 10 MiB.
    constexpr size_t kIniBytes = 20u << 20;
    constexpr size_t kHistoryBytes = 10u << 20;
    // Fills with newlines so that the file, once the real settings are appended, is exactly
    // kIniBytes long.
    std::string blankIni(kIniBytes - ini.size(), '\n');
    blankIni += ini;  // the key at the very end
    const std::string blankHistory(kHistoryBytes, '\n');

    const Outcome normal = bestOf(argc, argv, programWith(work / "normal", ini, history), repeat);
    const Outcome bigIni = bestOf(argc, argv, programWith(work / "ini", blankIni, history), repeat);
    const Outcome bigHistory =
        bestOf(argc, argv, programWith(work / "history", ini, blankHistory), repeat);
    const auto report = [&](const char* what, const Outcome& outcome, size_t bytes) {
        // For example, 30 MB more than normal for the 20 MB file gives 30 × 1048576 / 20971520 =
        // 1.5 bytes a byte.
        const double extra = outcome.peakMegabytes - normal.peakMegabytes;
        std::printf(
            "%-34s %.3f s (%.2fx)  peak %.0f MB, %+.0f MB = %.2f bytes a byte of the file\n", what,
            outcome.seconds, outcome.seconds / normal.seconds, outcome.peakMegabytes, extra,
            extra * 1048576.0 / static_cast<double>(bytes));
    };
    std::printf("%-34s %.3f s          peak %.0f MB\n", "files of ordinary size", normal.seconds,
                normal.peakMegabytes);
    report("20 MB settings file of blank lines", bigIni, kIniBytes);
    report("10 MB history file of blank lines", bigHistory, kHistoryBytes);
    std::printf("goal: at most 3 bytes of memory a byte of the file, at most 2x the time\n");
    fs::remove_all(work);
    // Returns 0 whatever the ratios are; the goal line is printed only for a reader.
    return 0;
}
