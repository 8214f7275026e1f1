// trend_bench_window_commands: the window's commands on a large trend, each against its
// baseline in the same run.
//   "Copy Data" (the text built and placed on the clipboard), Ctrl+Shift+C with every row in
//   the time window and "save to RaDuvav" against trendtool export --format=tsv and trendtool
//   export of the same file (goal: at most 1.2x);
//   a press on a series in the full view (hit test, hint, time, grid), a centring over all
//   points and the A/B cursors' readout with its statistics between cursors a tenth and nine
//   tenths into the data against one full repaint of the chart (goal: less than one repaint).
// Run with QT_QPA_PLATFORM=offscreen where there is no display.
//   trend_bench_window_commands TRENDTOOL FILE [REPEAT]
#include <QApplication>
#include <QClipboard>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "BenchTiming.h"
#include "ChartViewRules.h"
#include "CopyDataText.h"
#include "CursorReadout.h"
#include "Mydatetimeunit.h"
#include "PlatformPath.h"
#include "PointInspection.h"
#include "QtText.h"
#include "SummaryWriter.h"
#include "TrendChart.h"
#include "TrendFileReader.h"
#include "ValueAxisRules.h"
#include "VisibleWindowText.h"

namespace {

bool report(const char* what, double seconds, const char* baseline, double baselineSeconds,
            double goal) {
    const double ratio = seconds / baselineSeconds;
    const bool met = ratio <= goal;
    std::printf("%-34s %.4f s   %-30s %.4f s   ratio %.2fx (goal <= %.1fx) %s\n", what, seconds,
                baseline, baselineSeconds, ratio, goal, met ? "met" : "MISSED");
    return met;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: trend_bench_window_commands TRENDTOOL FILE [REPEAT]\n");
        return 64;
    }
    const std::string trendtool = argv[1];
    const std::filesystem::path file = std::filesystem::absolute(argv[2]);
    const int repeat = argc > 3 ? std::atoi(argv[3]) : 3;
    const std::string folder = file.parent_path().string();
    const std::string name = file.filename().string();
    const trend::RegionalSettings regional = trend::RegionalSettings::fromProcessLocale();

    trend::TrendViewState state;
    trend::TrendFileReader reader(state.data, regional);
    trend::SingleFileHooks hooks(file.string());
    reader.load({.mode = trend::LoadMode::Read}, hooks).rethrowError();
    std::printf("%zu rows x %zu series\n", state.data.Count(), state.data.SeriesCount());

    const std::string scratch = std::filesystem::temp_directory_path() / "trend-bench-out";
    const auto run = [&](const std::string& options) {
        const std::string command = trendtool + " export " + options + " -o " + scratch + " '" +
                                    folder + "' '" + name + "'";
        if (std::system(command.c_str()) != 0) {
            std::fprintf(stderr, "failed: %s\n", command.c_str());
            std::exit(1);
        }
    };
    bool met = true;
    const double toolTsv = benchtiming::BestOf([&] { run("--format=tsv"); }, repeat);
    const double copyData = benchtiming::BestOf(
        [&] {
            QGuiApplication::clipboard()->setText(
                trend::toQ(trend::CopyDataText(state.data, regional)));
        },
        repeat);
    met &= report("Copy Data", copyData, "trendtool export --format=tsv", toolTsv, 1.2);
    // Ctrl+Shift+C with every row inside the time window: the same rows, found by their times.
    state.timeAxis.SetMinMax(state.data.MinXValue(), state.data.MaxXValue());
    const double copyWindow = benchtiming::BestOf(
        [&] {
            QGuiApplication::clipboard()->setText(
                trend::toQ(trend::VisibleWindowText(state, regional)));
        },
        repeat);
    met &= report("Ctrl+Shift+C, the time window", copyWindow, "trendtool export --format=tsv",
                  toolTsv, 1.2);
    state.timeAxis.Automatic = true;

    const double toolSummary = benchtiming::BestOf([&] { run(""); }, repeat);
    const std::string summaryFolder =
        (std::filesystem::temp_directory_path() / "trend-bench-RaDuvav").string();
    std::filesystem::create_directories(summaryFolder);
    const auto location = trend::SummaryLocationFor(state.data, summaryFolder);
    const double save = benchtiming::BestOf(
        [&] { trend::SaveSummaryFile(state.data, *location, trend::TimeZoneText()); }, repeat);
    met &= report("save to RaDuvav", save, "trendtool export", toolSummary, 1.2);
    std::filesystem::remove_all(summaryFolder);
    std::filesystem::remove(scratch);

    trend::TrendChart chart;
    chart.resize(873 - 220 - 140, 701 - 73 - 155);  // the chart's share of the window
    chart.show();
    trend::FitAutomaticAxes(state);
    chart.showState(state);
    app.processEvents();
    const double repaint =
        benchtiming::BestOf([&] { chart.plot()->replot(QCustomPlot::rpImmediateRefresh); }, repeat);
    state.valueGrid.setRowCount(static_cast<int>(2 * state.data.SeriesCount()));
    const trend::PlotPixels pixels = chart.plotPixels();
    const size_t middle = state.data.Count() / 2;
    const double x = pixels.time.toPixel(state.data.XValue(middle));
    const double y = pixels.left.toPixel(state.data.Series(0).YValue(middle));
    const double press = benchtiming::BestOf(
        [&] {
            const auto hit = trend::FindSeriesAt(state, pixels, x, y, 4.0);
            if (!hit) {
                std::fprintf(stderr, "the press found no series\n");
                std::exit(1);
            }
            trend::ShowClickedPoint(state, *hit, regional);
        },
        repeat);
    met &= report("press on a series", press, "one full repaint", repaint, 1.0);
    state.leftVScaleIndex = 1;
    const double centring = benchtiming::BestOf([&] { trend::CenterValueAxis(state, 0); }, repeat);
    met &= report("centring over all points", centring, "one full repaint", repaint, 1.0);
    state.cursors = {state.data.XValue(state.data.Count() / 10),
                     state.data.XValue(state.data.Count() * 9 / 10)};
    size_t between = 0;
    const double cursors = benchtiming::BestOf(
        [&] {
            const trend::CursorReadout readout =
                trend::ReadCursors(state.data, state.cursors, regional);
            chart.showCursors(state.cursors, readout);
            between = readout.series.size();
        },
        repeat);
    std::printf("cursor readout: %zu series, %zu points between the cursors\n", between,
                state.data.Count() * 8 / 10);
    met &= report("cursor readout and statistics", cursors, "one full repaint", repaint, 1.0);
    return met ? 0 : 1;
}
