/*
 * Checks the chart's hit test and what a hit shows. FindSeriesAt turns a pixel into a series and a
 * point index, within a pixel tolerance, using the left or the right value scale according to each
 * series' axis. ShowClickedPoint writes that point's value and time into the hint and the
 * last-time text. It also writes the value of every series at that point into the value grid. Null
 * points and inactive series are not hit in these cases.
 */
#include <gtest/gtest.h>

#include "Mydatetimeunit.h"
#include "PointInspection.h"
#include "ViewHarness.h"

using namespace trend;
using namespace trendtest;

namespace {

// A plot of 1000 x 500 pixels showing the whole data set, values 0..100 on both axes.
PlotPixels plotOf(const TrendViewState& state) {
    PlotPixels plot;
    // The time range is taken from the data, so the first and last points sit at pixels 0 and
    // 1000.
    plot.time = {state.data.MinXValue(), state.data.MaxXValue(), 0, 1000, false};
    plot.left = {0, 100, 0, 500, true};
    plot.right = plot.left;
    return plot;
}

TEST(PointInspection, PressOnAPointFillsTheHintTheTimeAndEveryValueRow) {
    ReaderHarness h;
    h.read("three_columns.csv");  // PV 12.5 12.7 12.9, SV 50 N 51, MV 33.1 33.4 33.6
    TrendViewState& state = h.state;
    const PlotPixels plot = plotOf(state);
    const double x = plot.time.toPixel(state.data.XValue(2));
    // 3 is the tolerance in pixels around the press.
    const auto hit = FindSeriesAt(state, plot, x, plot.left.toPixel(33.6), 3);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->seriesIndex, 2u);
    EXPECT_EQ(hit->valueIndex, 2u);
    // The grid gets every series' value at index 2, not only the value of the hit series.
    ShowClickedPoint(state, *hit, RegionalSettings::cLocale());
    EXPECT_EQ(state.chartHint, "33.6 2021/03/15 08:17:00.000");
    EXPECT_EQ(state.lastTimeText, " 2021/03/15 08:17:00.000");
    EXPECT_EQ(state.valueGrid.Cells,
              (std::vector<std::string>{"PV", "  12.9", "SV", "  51", "MV", "  33.6"}));
    EXPECT_EQ(state.FClickedSeries, state.data.SeriesHandle(2));
}

TEST(PointInspection, PressOnTheLineReportsThePointNearestInTime) {
    ReaderHarness h;
    h.read("ten_second_rows.csv");
    TrendViewState& state = h.state;
    const PlotPixels plot = plotOf(state);
    // A quarter of the way from point 1 to point 2, on the line between them.
    const double t = state.data.XValue(1) + (state.data.XValue(2) - state.data.XValue(1)) / 4;
    const double v = state.data.Series(0).YValue(1) +
                     (state.data.Series(0).YValue(2) - state.data.Series(0).YValue(1)) / 4;
    // The press lies on the line between points 1 and 2 but nearer point 1 in time, so point 1 is
    // reported.
    const auto hit = FindSeriesAt(state, plot, plot.time.toPixel(t), plot.left.toPixel(v), 3);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->valueIndex, 1u);
    EXPECT_FALSE(FindSeriesAt(state, plot, plot.time.toPixel(t), plot.left.toPixel(v) + 40, 3))
        << "40 pixels off the line is the background";
}

TEST(PointInspection, HiddenSeriesAndNullPointsAreNotHit) {
    ReaderHarness h;
    h.read("three_columns.csv");
    TrendViewState& state = h.state;
    const PlotPixels plot = plotOf(state);
    const double x = plot.time.toPixel(state.data.XValue(1));
    // SV is null at 08:16: its stored value there is not drawn.
    EXPECT_FALSE(FindSeriesAt(state, plot, x, plot.left.toPixel(50), 3));
    // With MV made inactive, its point at 08:16 is a miss.
    state.data.Series(2).Active = false;
    EXPECT_FALSE(FindSeriesAt(state, plot, x, plot.left.toPixel(33.4), 3));
}

TEST(PointInspection, RightAxisSeriesIsHitWhereTheRightAxisDrawsIt) {
    ReaderHarness h;
    h.read("two_columns.csv");  // PV 1 3, SV 2 4
    TrendViewState& state = h.state;
    state.data.Series(1).VertAxis = VertAxisSide::Right;
    PlotPixels plot = plotOf(state);
    // The right scale runs 0 to 10, so value 2 lies 100 pixels in on the right scale but 10 on the
    // left. Only the right scale finds SV there.
    plot.right = {0, 10, 0, 500, true};
    const double x = plot.time.toPixel(state.data.XValue(0));
    const auto hit = FindSeriesAt(state, plot, x, plot.right.toPixel(2), 3);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->seriesIndex, 1u);
}

TEST(PointInspection, GridValuesUsePercentG) {
    TrendViewState state;
    state.data.RemoveAllSeries();
    for (int i = 0; i < 3; ++i) {
        state.data.AddSeries(std::make_shared<TrendSeries>());
    }
    // Two grid rows per series; the values go into the odd cells.
    state.valueGrid.setRowCount(6);
    state.data.AddRow(1.0, std::vector<double>{0.5, 1234567, 0.00001}, std::vector<uint8_t>(3, 0));
    ShowClickedPoint(state, {0, 0}, RegionalSettings::cLocale());
    EXPECT_EQ(state.valueGrid.Cells[1], "  0.5");
    // %g keeps six significant digits and switches to an exponent for large or tiny values, so
    // 1234567 becomes 1.23457e+06.
    EXPECT_EQ(state.valueGrid.Cells[3], "  1.23457e+06");
    EXPECT_EQ(state.valueGrid.Cells[5], "  1e-05");
}

TEST(PointInspection, HintOfAValueAndAMillisecondTime) {
    TrendViewState state;
    state.valueGrid.setRowCount(2);
    // The hint keeps the milliseconds of the time.
    const double t = ParseDateTimeText("2026/12/09 13:45:30.250");
    state.data.AddRow(t, std::vector<double>{42.125}, std::vector<uint8_t>{0});
    ShowClickedPoint(state, {0, 0}, RegionalSettings::cLocale());
    EXPECT_EQ(state.chartHint, "42.125 2026/12/09 13:45:30.250");
}

}  // namespace
