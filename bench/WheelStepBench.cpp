// trend_bench_wheel: a step of the wheel over the plot of a large trend in the main window at
// its design size, against one repaint of the chart at the view the step leaves. A step is the
// wheel event through the window's handler (the view noted in the history, the zoom, the
// selections written back) up to the end of the repaint it causes; the goal is one repaint
// and nothing that grows with the rows (at most 1.2x the repaint alone). The window draws
// each step once: the program exits 1 when a step repaints more than once or misses the goal.
// Run with QT_QPA_PLATFORM=offscreen where there is no display.
//   trend_bench_wheel [ROWS] [STEPS]   (default 10,000,000 rows x 4 series, 20 steps)
#include <QApplication>
#include <QWheelEvent>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "BenchTiming.h"
#include "ChartViewRules.h"
#include "MainUnit1.h"
#include "TrendChart.h"
#include "ViewHistory.h"

namespace {

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const size_t rows = argc > 1 ? static_cast<size_t>(std::atol(argv[1])) : 10000000;
    const int steps = argc > 2 ? std::atoi(argv[2]) : 20;
    constexpr size_t kSeries = 4;

    const auto folder = std::filesystem::temp_directory_path() / "trend-bench-wheel";
    std::filesystem::create_directories(folder);
    trend::TForm1 form(QString::fromStdString((folder / "TrendViewer").string()));
    trend::TrendViewState& state = form.state();
    trend::TrendDataSet& data = state.data;
    for (size_t i = 1; i < kSeries; ++i) {
        data.AddSeries(std::make_shared<trend::TrendSeries>());
    }
    for (size_t i = 0; i < kSeries; ++i) {
        data.Series(i).Format.Pointer.Visible = false;
    }
    std::vector<double> values(kSeries);
    const std::vector<uint8_t> nulls(kSeries, 0);
    const double start = 44270.0;
    for (size_t r = 0; r < rows; ++r) {
        for (size_t i = 0; i < kSeries; ++i) {
            values[i] = 20.0 * static_cast<double>(i) + 10.0 * std::sin(r / 20000.0 + i) +
                        static_cast<double>(r % 7) / 7.0;
        }
        data.AddRow(start + static_cast<double>(r) / 86400.0, values, nulls);
    }
    trend::FitAutomaticAxes(state);
    trend::StartViewHistory(state);
    form.resize(873, 701);
    form.show();
    form.mirrorView();
    app.processEvents();
    std::printf("%zu rows x %zu series\n", data.Count(), data.SeriesCount());

    trend::TrendChart& chart = form.chart();
    trend::TrendPlot* plot = chart.plot();
    int replots = 0;
    QObject::connect(plot, &QCustomPlot::afterReplot, [&] { ++replots; });
    const QRect area = plot->axisRect()->rect();
    const QPointF at(area.left() + area.width() * 0.3, area.center().y());
    std::vector<double> stepTimes;
    std::vector<double> repaintTimes;
    bool oneRepaint = true;
    for (int i = 0; i < steps; ++i) {
        // In and out by turns, so that every step draws about as many points.
        const int notches = i % 2 == 0 ? 1 : -1;
        QWheelEvent wheel(at, plot->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        replots = 0;
        const auto begin = std::chrono::steady_clock::now();
        QApplication::sendEvent(plot, &wheel);
        app.processEvents();  // the queued repaint
        stepTimes.push_back(benchtiming::SecondsSince(begin));
        oneRepaint = oneRepaint && replots == 1;
        repaintTimes.push_back(
            benchtiming::BestOf([&] { plot->replot(QCustomPlot::rpImmediateRefresh); }, 1));
    }
    const double step = median(stepTimes);
    const double repaint = median(repaintTimes);
    const double ratio = step / repaint;
    const bool met = oneRepaint && ratio <= 1.2;
    std::printf(
        "wheel step %.4f s   one repaint of the same view %.4f s   ratio %.2fx (goal "
        "<= 1.2x, one repaint a step: %s) %s\n",
        step, repaint, ratio, oneRepaint ? "yes" : "NO", met ? "met" : "MISSED");
    std::printf("views in the history: %zu\n", state.viewHistory.size());
    std::filesystem::remove_all(folder);
    return met ? 0 : 1;
}
