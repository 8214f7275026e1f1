/*
 * Tests the two chart cursors and their readout. Cursors are placed, moved and removed by pressed
 * pixel. The readout gives times, values, differences and statistics at and between the cursors,
 * and time spans are written as text. Data come from CSV files through ReaderHarness or are built
 * row by row. Pixels come from an AxisPixels that spreads the whole data over 1000 pixels, so
 * positions can be computed from point times.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "CursorReadout.h"
#include "Mydatetimeunit.h"
#include "SeriesLodIndex.h"
#include "ViewHarness.h"

using namespace trend;
using namespace trendtest;

namespace {

// One RegionalSettings, built on first use as a function-local static, serves every test.
const RegionalSettings& cLocale() {
    static const RegionalSettings regional = RegionalSettings::cLocale();
    return regional;
}

// The whole data set over 1000 pixels.
AxisPixels timePixelsOf(const TrendDataSet& data) {
    // The axis runs from the first to the last time of the data, mapped to pixels 0 to 1000.
    return {data.MinXValue(), data.MaxXValue(), 0, 1000, false};
}

TEST(CursorReadout, ShiftPressesPlaceMoveAndRemoveTheCursors) {
    ReaderHarness h;
    h.read("ten_second_rows.csv");  // ten seconds apart from 08:15:00 to 08:20:00, then 08:22:10
    const TrendDataSet& data = h.state.data;
    const AxisPixels time = timePixelsOf(data);
    const TDateTime t0 = data.XValue(0);
    const auto at = [&](size_t j) { return data.XValue(j); };
    // The pixel seconds after point j.
    const auto px = [&](size_t j, double seconds) {
        return time.toPixel(at(j) + seconds / 86400.0);
    };
    struct Press {
        const char* name;
        double x;
        CursorName cursor;
        bool changed;
        std::optional<TDateTime> a;
        std::optional<TDateTime> b;
    };
    // Points are ten seconds apart. 4 seconds after point 3 is nearest point 3, while 6 seconds
    // after point 10 is nearer point 11. A press within the last argument of PressCursor, 4
    // pixels, of a cursor's line removes both cursors whichever button is used. Pixel 0 with
    // nothing near places the cursor at the first point, and 999 snaps to the last point.
    const Press presses[] = {
        {"A snaps to the point nearest in time", px(3, 4), CursorName::A, true, at(3), {}},
        {"B likewise, on the other button", px(10, 6), CursorName::B, true, at(3), at(11)},
        {"A moves to a new press", px(20, 2), CursorName::A, true, at(20), at(11)},
        {"a press 3 pixels from B removes both", px(11, 0) - 3, CursorName::A, true, {}, {}},
        {"nothing to remove: the press places B", 0, CursorName::B, true, {}, t0},
        {"A at the last point", 999, CursorName::A, true, at(data.Count() - 1), t0},
        {"a press on A's line with the other button removes both too",
         997,
         CursorName::B,
         true,
         {},
         {}},
    };
    ChartCursors cursors;
    for (const Press& p : presses) {
        EXPECT_EQ(PressCursor(cursors, data, time, p.x, p.cursor, 4.0), p.changed) << p.name;
        EXPECT_EQ(cursors.a, p.a) << p.name;
        EXPECT_EQ(cursors.b, p.b) << p.name;
    }
    // With no cursor left, RemoveCursors reports no change. A press on an empty data set places
    // nothing and returns false.
    EXPECT_FALSE(RemoveCursors(cursors)) << "nothing was placed";
    TrendDataSet empty;
    EXPECT_FALSE(PressCursor(cursors, empty, time, 100, CursorName::A, 4.0));
    EXPECT_FALSE(cursors.any());
}

TEST(CursorReadout, ReadsTimesValuesDifferencesAndStatisticsWithoutNullPoints) {
    ReaderHarness h;
    h.read("three_columns.csv");  // PV 12.5 12.7 12.9, SV 50 N 51, MV 33.1 33.4 33.6
    TrendViewState& state = h.state;
    const TrendDataSet& data = state.data;
    ChartCursors cursors{data.XValue(0), data.XValue(2)};
    CursorReadout readout = ReadCursors(data, cursors, cLocale());
    // The readout has a header row, a time row and one row per active series, with columns A, B, B
    // - A, Min, Max and Mean. Statistics skip SV's null point, so its mean is (50 + 51) / 2 =
    // 50.5. MV's mean, 100.1 / 3, is written to 15 significant digits.
    EXPECT_EQ(CursorReadoutText(readout),
              "\tA\tB\tB - A\tMin\tMax\tMean\r\n"
              "Time\t2021/03/15 08:15:00.000\t2021/03/15 08:17:00.000\t0 d 00:02:00.000\t\t\t\r\n"
              "PV\t12.5\t12.9\t0.4\t12.5\t12.9\t12.7\r\n"
              "SV\t50\t51\t1\t50\t51\t50.5\r\n"
              "MV\t33.1\t33.6\t0.5\t33.1\t33.6\t33.3666666666667\r\n");

    // B before A: the differences turn negative, the stretch between them is the same.
    std::swap(cursors.a, cursors.b);
    readout = ReadCursors(data, cursors, cLocale());
    EXPECT_EQ(readout.time.difference, "-0 d 00:02:00.000");
    EXPECT_EQ(readout.series[0].difference, "-0.4");
    EXPECT_EQ(readout.series[1].mean, "50.5");

    // A difference is written without the subtraction's rounding noise.
    TrendDataSet noisy;
    // The two values differ by exactly -0.54 in decimal, but their binary subtraction does not.
    // The written difference must still read -0.54.
    for (double value : {49.906, 49.366}) {
        const std::vector<double> values{value};
        const std::vector<uint8_t> nulls{0};
        // Times are taken from the first rows of the loaded file so the new rows are ordered.
        noisy.AddRow(data.XValue(noisy.Count()), values, nulls);
    }
    EXPECT_EQ(
        ReadCursors(noisy, {noisy.XValue(0), noisy.XValue(1)}, cLocale()).series[0].difference,
        "-0.54");

    // A cursor on SV's null point reads "N" and gives no difference; a hidden series is left
    // out; a stretch of null points only has no statistics.
    state.data.Series(0).Active = false;
    // Both cursors sit on row 1, so the time difference is zero. PV is hidden, leaving SV and MV.
    // SV's only point there is null, so it has no statistics. MV's single point gives a mean of
    // 33.4.
    cursors = {data.XValue(1), data.XValue(1)};
    readout = ReadCursors(data, cursors, cLocale());
    ASSERT_EQ(readout.series.size(), 2u);
    EXPECT_EQ(readout.series[0].label, "SV");
    EXPECT_EQ(readout.series[0].atA, "N");
    EXPECT_EQ(readout.series[0].difference, "");
    EXPECT_EQ(readout.series[0].mean, "");
    EXPECT_EQ(readout.series[1].mean, "33.4");
    EXPECT_EQ(readout.time.difference, "0 d 00:00:00.000");
}

TEST(CursorReadout, OneCursorShowsItsOwnColumnOnly) {
    ReaderHarness h;
    h.read("three_columns.csv");
    const TrendDataSet& data = h.state.data;
    ChartCursors onlyB;
    // With only B placed, only B's column is filled. No cursor at all gives no series rows.
    onlyB.b = data.XValue(1) + 10.0 / 86400.0;  // ten seconds after 08:16: nearest is 08:16
    EXPECT_EQ(CursorReadoutText(ReadCursors(data, onlyB, cLocale())),
              "\tA\tB\tB - A\tMin\tMax\tMean\r\n"
              "Time\t\t2021/03/15 08:16:00.000\t\t\t\t\r\n"
              "PV\t\t12.7\t\t\t\t\r\n"
              "SV\t\tN\t\t\t\t\r\n"
              "MV\t\t33.4\t\t\t\t\r\n");
    EXPECT_TRUE(ReadCursors(data, ChartCursors{}, cLocale()).series.empty());
}

TEST(CursorReadout, CursorsKeepTheirTimesWhenEarlierPointsAreAdded) {
    ReaderHarness h;
    h.read("three_columns.csv");
    const ChartCursors cursors{h.state.data.XValue(0), h.state.data.XValue(2)};
    // The cursors hold times, not row indexes. Putting rows in front must not move them off the
    // points at 08:15 and 08:17.
    h.add("earlier_day.csv");  // rows of the day before go in front
    const CursorReadout readout = ReadCursors(h.state.data, cursors, cLocale());
    EXPECT_EQ(readout.time.atA, "2021/03/15 08:15:00.000");
    EXPECT_EQ(readout.series[0].atA, "12.5");
    EXPECT_EQ(readout.series[0].mean, "12.7");
}

TEST(CursorReadout, StatisticsOverManyBlocksMatchAPlainScan) {
    // Ten blocks and a half with null points scattered and a whole block of them; a null
    // point holds a spike that must not count.
    const size_t n = 10 * SeriesLodIndex::kBlock + 128;
    TrendDataSet data;
    const auto isNull = [](size_t j) { return j % 61 == 0 || (j >= 1024 && j < 1280); };
    for (size_t j = 0; j < n; ++j) {
        const std::vector<double> value{isNull(j) ? 1e12 : std::cos(0.01 * static_cast<double>(j))};
        const std::vector<uint8_t> null{static_cast<uint8_t>(isNull(j))};
        data.AddRow(static_cast<double>(j) / 86400.0, value, null);
    }
    const TrendSeries& series = data.Series(0);
    // The stretches cover the whole data, a single point, stretches inside and across block edges,
    // a stretch of null points only, and a stretch around the null run.
    const size_t stretches[][2] = {{0, n - 1},   {5, 5},     {1, 255},    {300, 2000},
                                   {1024, 1279}, {255, 256}, {1000, 1300}};
    for (const auto& s : stretches) {
        double low = std::numeric_limits<double>::infinity();
        double high = -low;
        double sum = 0.0;
        size_t count = 0;
        for (size_t j = s[0]; j <= s[1]; ++j) {
            if (!isNull(j)) {
                low = std::min(low, series.YValue(j));
                high = std::max(high, series.YValue(j));
                sum += series.YValue(j);
                ++count;
            }
        }
        // The result must equal the plain scan: the same count, exactly the same smallest and
        // largest values, and a mean within 1e-12.
        const StretchStatistics got = StatisticsBetween(data, series, s[0], s[1]);
        ASSERT_EQ(got.count, count) << s[0] << ".." << s[1];
        if (count > 0) {
            EXPECT_EQ(got.smallest, low) << s[0] << ".." << s[1];
            EXPECT_EQ(got.largest, high) << s[0] << ".." << s[1];
            EXPECT_NEAR(got.mean, sum / static_cast<double>(count), 1e-12) << s[0] << ".." << s[1];
        }
    }
}

TEST(CursorReadout, TimeSpansAreWrittenAsDaysAndClockTime) {
    const struct {
        long long ms;
        const char* text;
    } spans[] = {
        {0, "0 d 00:00:00.000"},
        {5, "0 d 00:00:00.005"},
        {((26 * 60 + 3) * 60 + 4) * 1000LL + 5, "1 d 02:03:04.005"},
        {-250, "-0 d 00:00:00.250"},
        {400LL * 86400000, "400 d 00:00:00.000"},
        {std::numeric_limits<long long>::min(), "-106751991167 d 07:12:55.808"},
    };
    for (const auto& s : spans) {
        EXPECT_EQ(TimeSpanText(s.ms), s.text) << s.ms;
    }
}

}  // namespace
