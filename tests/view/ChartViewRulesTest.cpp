/*
 * Tests the rules that tie the view state to its axes and scroll bars. They cover time presets and
 * their widths, the label pattern and tick placement of the bottom axis, and the texts at the
 * window ends. They also cover scrolling of the time and value bars, clearing of presets after a
 * rubber-band zoom, and fitting of automatic axes. Most scroll tests read CSV files through
 * ReaderHarness. They then call ApplyTimePreset, ScrollTimeWindow and ResyncScrollBars in the
 * order the window uses, and check the state afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "ChartViewRules.h"
#include "Mydatetimeunit.h"
#include "PointInspection.h"
#include "TimeAxisTicks.h"
#include "ValueAxisRules.h"
#include "ViewHarness.h"

using namespace trend;
using namespace trendtest;

namespace {

TEST(HScalePresets, ReCentreTheWindowWithTheItemsWidth) {
    TrendViewState state;
    const double middle = ParseDateTimeText("2021/03/15 12:00:00");
    // Every index below kHScaleAuto is a fixed width. The preset must keep the window's middle and
    // set the width to HScaleWidthDays of the index.
    for (int index = 0; index < kHScaleAuto; ++index) {
        state.timeAxis.SetMinMax(middle - 0.25, middle + 0.25);
        state.hScaleIndex = index;
        ApplyTimePreset(state);
        EXPECT_FALSE(state.timeAxis.Automatic);
        EXPECT_NEAR(state.timeAxis.width(), HScaleWidthDays(index), 1e-9) << index;
        EXPECT_NEAR((state.timeAxis.Minimum + state.timeAxis.Maximum) / 2, middle, 1e-9) << index;
    }
    // Index 0 is 600 seconds, index 6 four hours (a sixth of a day) and index 16 is 62 days.
    EXPECT_DOUBLE_EQ(HScaleWidthDays(0), 600.0 / 86400);
    EXPECT_DOUBLE_EQ(HScaleWidthDays(6), 1.0 / 6);
    EXPECT_DOUBLE_EQ(HScaleWidthDays(16), 62.0);
}

// Selecting auto keeps the last range until a draw fits it. After fitting to 100..110, the one-day
// preset 9 centres on 105, giving 104.5 to 105.5.
TEST(HScalePresets, AutoMakesTheAxisAutomaticAndKeepsItsLastRange) {
    TrendViewState state;
    state.timeAxis.SetMinMax(100, 101);
    state.hScaleIndex = kHScaleAuto;
    ApplyTimePreset(state);
    EXPECT_TRUE(state.timeAxis.Automatic);
    state.timeAxis.fitAutomatic(100, 110);  // what the next draw shows
    state.hScaleIndex = 9;
    ApplyTimePreset(state);
    EXPECT_DOUBLE_EQ(state.timeAxis.Minimum, 104.5);
    EXPECT_DOUBLE_EQ(state.timeAxis.Maximum, 105.5);
}

TEST(BottomAxisLabels, PatternFollowsTheWindowWidth) {
    const std::pair<int, const char*> cases[] = {
        {11, "mm/dd hh:nn"}, {10, "hh:nn'm'"}, {9, "hh:nn'm'"},
        {6, "hh:nn'm'"},     {4, "hh:nn:ss"},  {0, "hh:nn:ss"},
    };
    TrendViewState state;
    const double middle = ParseDateTimeText("2021/03/15 12:00:00");
    // Each preset index gives a window width, and the width alone picks the pattern: seconds for
    // narrow windows, minutes, then month and day with the time.
    for (auto [index, pattern] : cases) {
        state.timeAxis.SetMinMax(middle - 0.1, middle + 0.1);
        state.hScaleIndex = index;
        ApplyTimePreset(state);
        EXPECT_EQ(BottomAxisLabelPattern(state.timeAxis), pattern) << index;
    }
    AxisModel axis;
    // The direct cases pin the edges of the patterns. 2879 minutes already shows dates, and 59.5
    // minutes still shows seconds. 365 days keeps month and day, and 365.5 days adds the year.
    axis.SetMinMax(0, 2879.0 / 1440);
    EXPECT_EQ(BottomAxisLabelPattern(axis), "mm/dd hh:nn") << "k = 2880";
    axis.SetMinMax(0, 59.5 / 1440);
    EXPECT_EQ(BottomAxisLabelPattern(axis), "hh:nn:ss");
    axis.SetMinMax(0, 365.0);
    EXPECT_EQ(BottomAxisLabelPattern(axis), "mm/dd hh:nn") << "a year: its dates differ";
    axis.SetMinMax(0, 365.5);
    EXPECT_EQ(BottomAxisLabelPattern(axis), "yyyy/mm/dd") << "more than a year: with the year";
}

// The ticks of the time axis: at steps a reader expects, never closer than the room a label
// takes (range / count), inside the margins; over more than a year at the first of a month, so
// that with the year in the label no two read the same.
TEST(TimeAxisTicks, StepsAReaderExpectsNeverCloserThanALabel) {
    // Each span starts at an odd time and keeps a margin of a hundredth of the span at both ends.
    // The test checks several things for every case: at least two ticks and at most count + 1, all
    // inside the margins, and neighbours at least days / count apart. Short spans use the listed
    // step exactly, and spans with step 0 put every tick at midnight on the first of a month.
    // Labels formatted with the span's own pattern must all differ.
    const double start = ParseDateTimeText("2015/03/17 10:20:00");
    const struct {
        const char* name;
        double days;
        int count;
        double step;  // days between ticks; 0 for calendar months
    } cases[] = {
        {"ten minutes, six ticks", 10.0 / 1440, 6, 2.0 / 1440},
        {"a day, eight ticks", 1.0, 8, 0.125},
        {"a month, five ticks", 30.0, 5, 7.0},
        {"ten years, six ticks", 3652.5, 6, 0},
        {"ten years, forty ticks", 3652.5, 40, 0},
        {"a century, three ticks", 36525.0, 3, 0},
    };
    for (const auto& c : cases) {
        const double margin = c.days / 100;
        const std::vector<double> ticks = TimeAxisTicks(start, start + c.days, c.count, margin);
        ASSERT_GE(ticks.size(), 2u) << c.name;
        EXPECT_LE(ticks.size(), static_cast<size_t>(c.count) + 1) << c.name;
        EXPECT_GE(ticks.front(), start + margin) << c.name;
        EXPECT_LE(ticks.back(), start + c.days - margin) << c.name;
        std::set<std::string> labels;
        for (size_t i = 0; i < ticks.size(); ++i) {
            if (i > 0) {
                // The 1e-9 allows for rounding in the subtraction of two tick times.
                EXPECT_GE(ticks[i] - ticks[i - 1], c.days / c.count - 1e-9) << c.name;
                if (c.step > 0) {
                    EXPECT_NEAR(ticks[i] - ticks[i - 1], c.step, 1e-9) << c.name;
                }
            }
            if (c.step == 0) {
                EXPECT_EQ(DecodeDateTime(ticks[i]).day, 1) << c.name << " the first of a month";
                EXPECT_EQ(ticks[i], std::floor(ticks[i])) << c.name << " at midnight";
            }
            // Each label uses the pattern that the whole span selects. For the multi-year cases
            // that pattern includes the year, so month ticks in different years cannot read the
            // same.
            labels.insert(FormatDateTime(
                BottomAxisLabelPattern(AxisModel{false, start, start + c.days}), ticks[i]));
        }
        EXPECT_EQ(labels.size(), ticks.size()) << c.name << ": two ticks read the same";
    }
}

TEST(WindowEndLabels, ShowMonthDayAndTime) {
    AxisModel axis;
    axis.SetMinMax(ParseDateTimeText("2021/12/09 13:45:30"),
                   ParseDateTimeText("2021/12/10 01:02:03"));
    // With the C locale both ends read as month/day followed by the time in seconds.
    const auto [left, right] = WindowEndTexts(axis, RegionalSettings::cLocale());
    EXPECT_EQ(left, "12/09 13:45:30");
    EXPECT_EQ(right, "12/10 01:02:03");
}

// Scrolling goes one step at a time, ten steps forward then ten back, for five rounds. Each scroll
// is followed by two resyncs, as the draws that follow it would do. The page size must never
// change, and after all the steps the width must be within half a scroll step (FDaysPerStep days)
// of where it started.
TEST(TimeScrolling, ScrollingBackAndForthKeepsTheWindowWidth) {
    ReaderHarness h;
    h.read("ten_second_rows.csv");  // 08:15:00 to 08:22:10
    TrendViewState& state = h.state;
    state.timeAxis.SetMinMax(ParseDateTimeText("2021/03/15 08:16:00"),
                             ParseDateTimeText("2021/03/15 08:18:00"));
    ResyncScrollBars(state);
    const double width = state.timeAxis.width();
    const int page = state.timeScroll.PageSize();
    for (int step = 0; step < 100; ++step) {
        const int delta = step % 20 < 10 ? 1 : -1;
        state.timeScroll.setPosition(state.timeScroll.Position() + delta);
        ScrollTimeWindow(state);
        ResyncScrollBars(state);  // the draw after the scroll skips the time bar
        ResyncScrollBars(state);  // and an ordinary draw after that
        ASSERT_EQ(state.timeScroll.PageSize(), page) << step;
    }
    EXPECT_NEAR(state.timeAxis.width(), width, state.FDaysPerStep / 2);
}

// With page 2 at position 3, ScrollTimeWindow puts the window at the data's first time plus 3
// steps, with a width of 2 steps. It sets FTimeScrolling. The next resync clears that flag and
// leaves the bar where the user moved it.
TEST(TimeScrolling, ScrollHandlerUsesTheBarAsItStands) {
    ReaderHarness h;
    h.read("ten_second_rows.csv");
    TrendViewState& state = h.state;
    state.timeScroll.setPageSize(2);
    state.timeScroll.setPosition(3);
    ScrollTimeWindow(state);
    EXPECT_TRUE(state.FTimeScrolling);
    EXPECT_DOUBLE_EQ(state.timeAxis.Minimum, state.data.MinXValue() + 3 * state.FDaysPerStep);
    EXPECT_NEAR(state.timeAxis.width(), 2 * state.FDaysPerStep, 1e-9);
    ResyncScrollBars(state);
    EXPECT_FALSE(state.FTimeScrolling);
    EXPECT_EQ(state.timeScroll.Position(), 3) << "the moved bar is left as the user put it";
}

TEST(TimeScrolling, NothingHappensWithoutATimeRange) {
    // Straight after start-up there is no scroll step. Scrolling leaves the axis untouched, and a
    // resync without any series leaves the page at 1000.
    TrendViewState state;  // right after start-up: one empty series, no step
    state.timeAxis.SetMinMax(1, 2);
    ScrollTimeWindow(state);
    EXPECT_DOUBLE_EQ(state.timeAxis.Minimum, 1);
    state.data.RemoveAllSeries();
    ResyncScrollBars(state);
    EXPECT_EQ(state.timeScroll.PageSize(), 1000);
}

// The 62-day preset is wider than the data, so its page would exceed the bar's maximum. The resync
// keeps the page it had.
TEST(ScrollBars, PresetWiderThanTheDataKeepsThePreviousPage) {
    ReaderHarness h;
    h.read("ten_second_rows.csv");
    TrendViewState& state = h.state;
    state.timeAxis.SetMinMax(state.data.MinXValue(), state.data.MaxXValue());
    ResyncScrollBars(state);
    const int page = state.timeScroll.PageSize();
    state.hScaleIndex = 16;  // 62 days
    ApplyTimePreset(state);
    ResyncScrollBars(state);
    EXPECT_EQ(state.timeScroll.PageSize(), page) << "a page above the maximum is ignored";
}

TEST(ValueScrollBar, FollowsTheLeftAxis) {
    ReaderHarness h;
    h.read("three_columns.csv");  // values 12.5 .. 51
    TrendViewState& state = h.state;
    // With the left axis over the full value range the bar shows the whole page at the top. With
    // FValueScrolling set, the resync leaves the bar alone and clears the flag.
    state.leftAxis.SetMinMax(state.FValueBottom, state.FValueTop);
    ResyncScrollBars(state);
    EXPECT_EQ(state.valueScroll.PageSize(), 100);
    EXPECT_EQ(state.valueScroll.Position(), 0);
    state.FValueScrolling = true;
    state.leftAxis.SetMinMax(0, 1);
    ResyncScrollBars(state);
    EXPECT_EQ(state.valueScroll.PageSize(), 100) << "left alone after a value scroll";
    EXPECT_FALSE(state.FValueScrolling);
}

// The rubber band zooms the time and left axes, so only their presets become -1. The right axis
// keeps preset 4.
TEST(RubberBandZoom, ClearsHScaleAndLeftVScaleOnly) {
    TrendViewState state;
    state.hScaleIndex = 3;
    state.leftVScaleIndex = 2;
    state.rightVScaleIndex = 4;
    ClearPresetsAfterZoom(state);
    EXPECT_EQ(state.hScaleIndex, -1);
    EXPECT_EQ(state.leftVScaleIndex, -1);
    EXPECT_EQ(state.rightVScaleIndex, 4);
}

// What the chart shows of its automatic axes is in the state as soon as a load, a preset or
// a move of a series changes it, so that the next preset or centring starts from it.
TEST(AutomaticAxes, FollowTheDataAsTheChartShowsIt) {
    // Loading leaves the time axis automatic over the data, 08:15 to 08:18.
    ReaderHarness h;
    h.read("null_marks.csv");  // PV, SV and MV; null points store 0 or the value before
    TrendViewState& state = h.state;
    EXPECT_TRUE(state.timeAxis.Automatic);
    EXPECT_DOUBLE_EQ(state.timeAxis.Minimum, ParseDateTimeText("2021/03/15 08:15:00"));
    EXPECT_DOUBLE_EQ(state.timeAxis.Maximum, ParseDateTimeText("2021/03/15 08:18:00"));

    // The automatic left axis spans only drawn points. A 0 stored at a null point does not lower
    // the minimum below 12.7, and a hidden series still counts toward the range.
    state.leftVScaleIndex = kVScaleAuto;
    ApplyValuePreset(state, 0);
    EXPECT_TRUE(state.leftAxis.Automatic);
    EXPECT_DOUBLE_EQ(state.leftAxis.Minimum, 12.7) << "the 0 stored at a null point is not drawn";
    EXPECT_DOUBLE_EQ(state.leftAxis.Maximum, 52.0);

    state.data.Series(1).Active = false;
    FitAutomaticAxes(state);
    EXPECT_DOUBLE_EQ(state.leftAxis.Maximum, 52.0) << "a hidden series still counts";

    // After SV is moved to axis 1, the left axis refits to the series left on it, with a maximum
    // of 34. The right axis takes a fixed 0..100 range and is not automatic.
    RememberClickedSeries(state, {1, 0});
    MoveClickedSeriesToAxis(state, 1);
    EXPECT_DOUBLE_EQ(state.leftAxis.Maximum, 34.0) << "SV is drawn against the right axis now";
    EXPECT_FALSE(state.rightAxis.Automatic);
    EXPECT_DOUBLE_EQ(state.rightAxis.Maximum, 100.0);

    state.hScaleIndex = 9;  // "24 hour", around the middle of the data
    ApplyTimePreset(state);
    EXPECT_NEAR((state.timeAxis.Minimum + state.timeAxis.Maximum) / 2,
                ParseDateTimeText("2021/03/15 08:16:30"), 1e-9);
}

}  // namespace
