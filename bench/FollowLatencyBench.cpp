// trend_bench_follow_latency: from a row's line end written to the row drawn, in the viewer's
// main window on Qt's offscreen platform: its own watch of the followed file, the follow
// controller and the chart's repaint. The recorder simulator writes each row in two parts, the
// line end last, at a random moment of the half-second poll; the time from that write to the
// chart's repaint with the row in the data set is measured, once with the file system's word
// (inotify) and once with the poll alone (the file system's word shut off). The baseline in the
// same run is the poll's half second; the goal is under one second.
//   trend_bench_follow_latency [ROWS]      (QT_QPA_PLATFORM=offscreen without a display)
#include <QApplication>
#include <QFileSystemWatcher>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <vector>

#include "BenchTiming.h"
#include "MainUnit1.h"
#include "RecorderSimulator.h"
#include "TrendChart.h"
#include "TrendFileFixtures.h"

using Clock = std::chrono::steady_clock;

namespace {

void runEventsFor(double seconds) {
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 20;
    trendtest::TempFolder folder;
    std::filesystem::create_directories(folder.path() + "/program");
    std::filesystem::create_directories(folder.path() + "/REC/2026-01-10");
    trend::TForm1 form(QString::fromStdString(folder.path() + "/program/TrendViewer"));
    form.resize(873, 701);
    form.show();
    trendtest::RecorderSimulator recorder;
    trendtest::RecordedDay day("REC", "2026/01/10 00:00:00", 1);
    recorder.startFile(folder.path() + "/REC/2026-01-10/REC_Trend_20260110.csv");
    recorder.write(day.nextLines(4 + 10000));
    recorder.flush();
    form.openFileFromDesktop(recorder.path());
    form.setFollowing(true);
    runEventsFor(0.3);

    size_t expected = form.state().data.Count();
    bool drawn = false;
    Clock::time_point drawnAt;
    QObject::connect(form.chart().plot(), &QCustomPlot::afterReplot, [&] {
        if (!drawn && form.state().data.Count() == expected) {
            drawn = true;
            drawnAt = Clock::now();
        }
    });
    std::mt19937 random(7);
    std::uniform_real_distribution<double> phase(0.0, 0.7);
    bool met = true;
    for (const bool pollOnly : {false, true}) {
        form.findChild<QFileSystemWatcher*>()->blockSignals(pollOnly);
        std::vector<double> latencies;
        for (int r = 0; r < rows; ++r) {
            runEventsFor(phase(random));
            const std::string row = day.peekLine();
            recorder.write(day.next(row.size() - 2));  // all but the line end
            recorder.flush();
            runEventsFor(0.05);
            drawn = false;
            ++expected;
            recorder.write(day.next(2));
            recorder.flush();
            const Clock::time_point written = Clock::now();
            while (!drawn && benchtiming::SecondsSince(written) < 5.0) {
                app.processEvents(QEventLoop::WaitForMoreEvents, 10);
            }
            latencies.push_back(drawn ? std::chrono::duration<double>(drawnAt - written).count()
                                      : 5.0);
        }
        std::sort(latencies.begin(), latencies.end());
        const double median = latencies[latencies.size() / 2];
        const double most = latencies.back();
        met &= most < 1.0;
        std::printf("%-34s median %.3f s, most %.3f s over %d rows; most / poll %.2f, goal < 1 s\n",
                    pollOnly ? "poll alone:" : "file system's word and the poll:", median, most,
                    rows, most / 0.5);
    }
    return met ? 0 : 1;
}
