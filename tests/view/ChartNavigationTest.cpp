/*
 * Tests navigation of the trend view: wheel zoom around the pointer, keyboard pan and zoom, the
 * history of views with Backspace-style stepping, and copying the visible window as text. Every
 * test starts from dayOfMinutes, so expectations can be checked in hours of one day and against
 * which preset indexes a move clears. The history tests call NoteViewChange before each change, as
 * the window does. They then walk StepViewBack and StepViewForward through the views noted.
 */
#include <gtest/gtest.h>

#include "ChartNavigation.h"
#include "ChartViewRules.h"
#include "CopyDataText.h"
#include "HScalePresets.h"
#include "Mydatetimeunit.h"
#include "ValueAxisRules.h"
#include "ViewHistory.h"
#include "VisibleWindowText.h"

using namespace trend;

namespace {

// A day of minute rows from 2021/03/15 00:00, the window 06:00 to 18:00 with every preset
// selected.
TrendViewState dayOfMinutes() {
    // Each row holds the value minute % 100 with its null flag 0, so the row at 01:01 holds 61,
    // which the VisibleWindowText test relies on.
    TrendViewState state;
    const double day = ParseDateTimeText("2021/03/15");
    for (int minute = 0; minute < 1440; ++minute) {
        state.data.AddRow(day + minute / 1440.0, std::vector<double>{minute % 100 * 1.0},
                          std::vector<uint8_t>{0});
    }
    // A quarter and three quarters of a day put the window at 06:00 to 18:00, twelve hours wide.
    state.timeAxis.SetMinMax(day + 0.25, day + 0.75);
    state.leftAxis.SetMinMax(0, 100);
    state.rightAxis.SetMinMax(-10, 10);
    // The preset indexes are set so the tests can see which ones a move clears to -1 and which it
    // leaves alone.
    state.hScaleIndex = 8;
    state.leftVScaleIndex = 1;
    state.rightVScaleIndex = 2;
    return state;
}

// A notch forward divides the width by 1.25 and a notch back multiplies it, with fractional
// notches as powers: half a notch gives 1 / sqrt(1.25). Only the zoomed axis loses its automatic
// flag, and only that axis's preset index becomes -1.
TEST(WheelZoom, KeepsThePointerValueAndClearsOnlyThatAxisPreset) {
    struct Case {
        const char* name;
        ZoomAxis axis;
        double notches;
        double widthFactor;
        int hScale, leftVScale, rightVScale;
    };
    const Case cases[] = {
        {"time, a notch forward", ZoomAxis::Time, 1, 1 / 1.25, -1, 1, 2},
        {"time, a notch back", ZoomAxis::Time, -1, 1.25, -1, 1, 2},
        {"time, three notches forward", ZoomAxis::Time, 3, 1 / (1.25 * 1.25 * 1.25), -1, 1, 2},
        {"time, half a notch (a fine wheel)", ZoomAxis::Time, 0.5, 1 / std::sqrt(1.25), -1, 1, 2},
        {"left axis, Ctrl", ZoomAxis::Left, 1, 1 / 1.25, 8, -1, 2},
        {"right axis, Shift", ZoomAxis::Right, -2, 1.25 * 1.25, 8, 1, -1},
    };
    for (const Case& c : cases) {
        TrendViewState state = dayOfMinutes();
        // This is a reference into the state, so the widths read after WheelZoom are the zoomed
        // axis's own.
        AxisModel& axis = c.axis == ZoomAxis::Time   ? state.timeAxis
                          : c.axis == ZoomAxis::Left ? state.leftAxis
                                                     : state.rightAxis;
        const double width = axis.width();
        // The pointer a quarter into the window: its value must stay a quarter into it.
        const double at = axis.Minimum + width / 4;
        WheelZoom(state, c.axis, at, c.notches);
        EXPECT_NEAR(axis.width(), width * c.widthFactor, width * 1e-9) << c.name;
        // Keeping the pointer's fraction at 0.25 means the new Minimum is at - 0.25 * newWidth, so
        // the value under the pointer stays under it.
        EXPECT_NEAR((at - axis.Minimum) / axis.width(), 0.25, 1e-9) << c.name;
        EXPECT_FALSE(axis.Automatic) << c.name;
        EXPECT_EQ(state.hScaleIndex, c.hScale) << c.name;
        EXPECT_EQ(state.leftVScaleIndex, c.leftVScale) << c.name;
        EXPECT_EQ(state.rightVScaleIndex, c.rightVScale) << c.name;
    }
}

// This test covers the limits of wheel zoom. Two hundred notches in must stop at
// kNarrowestTimeWindow, and four hundred out at kWidestTimeWindow, each within one notch. A value
// axis spanning ±1e250, zoomed out 2000 times, must keep finite ends. Zooming in 5000 times must
// keep a positive width. A NaN pointer, zero notches or infinite notches must change neither the
// window nor the preset.
TEST(WheelZoom, StopsAtTheNarrowestAndWidestWindowAndIgnoresNonsense) {
    TrendViewState state = dayOfMinutes();
    const double at = state.timeAxis.Minimum + 0.1;
    for (int i = 0; i < 200; ++i) {
        WheelZoom(state, ZoomAxis::Time, at, 1);
    }
    EXPECT_GE(state.timeAxis.width(), kNarrowestTimeWindow);
    // The factor 1.0001 only absorbs rounding, so the final width is within one notch of the
    // limit.
    EXPECT_LT(state.timeAxis.width(), kNarrowestTimeWindow * 1.25 * 1.0001);
    for (int i = 0; i < 400; ++i) {
        WheelZoom(state, ZoomAxis::Time, at, -1);
    }
    EXPECT_LE(state.timeAxis.width(), kWidestTimeWindow);
    EXPECT_GT(state.timeAxis.width(), kWidestTimeWindow / 1.25 / 1.0001);

    state.leftAxis.SetMinMax(-1e250, 1e250);
    for (int i = 0; i < 2000; ++i) {
        WheelZoom(state, ZoomAxis::Left, 0.0, -1);
    }
    EXPECT_TRUE(std::isfinite(state.leftAxis.Minimum) && std::isfinite(state.leftAxis.Maximum));
    for (int i = 0; i < 5000; ++i) {
        WheelZoom(state, ZoomAxis::Left, 12345.678, 1);
    }
    EXPECT_GT(state.leftAxis.width(), 0.0);
    EXPECT_LT(state.leftAxis.Minimum, state.leftAxis.Maximum);

    const TrendViewState before = dayOfMinutes();
    TrendViewState same = dayOfMinutes();
    WheelZoom(same, ZoomAxis::Time, std::nan(""), 1);
    WheelZoom(same, ZoomAxis::Time, before.timeAxis.Minimum, 0);
    WheelZoom(same, ZoomAxis::Time, before.timeAxis.Minimum, INFINITY);
    EXPECT_EQ(same.timeAxis.Minimum, before.timeAxis.Minimum);
    EXPECT_EQ(same.timeAxis.Maximum, before.timeAxis.Maximum);
    EXPECT_EQ(same.hScaleIndex, 8) << "nothing zoomed, nothing cleared";
}

TEST(ChartKeys, PanZoomAndShowAllOrTheEnd) {
    const double day = ParseDateTimeText("2021/03/15");
    struct Case {
        ChartKey key;
        double minimum, maximum;  // hours of the day
        int hScale;
        bool automatic;
    };
    // Half of the 12-hour window after one zoom in: 6 / 1.25 = 4.8 hours.
    const double zoomedHalf = 6 / 1.25;
    const Case cases[] = {
        {ChartKey::PanLeft, 4.8, 16.8, 8, false},
        {ChartKey::PanRight, 7.2, 19.2, 8, false},
        {ChartKey::ZoomIn, 12 - zoomedHalf, 12 + zoomedHalf, -1, false},
        {ChartKey::ZoomOut, 12 - 6 * 1.25, 12 + 6 * 1.25, -1, false},
        {ChartKey::ShowAll, 0, 1439.0 / 60, kHScaleAuto, true},
        {ChartKey::ShowEnd, 1439.0 / 60 - 12, 1439.0 / 60, 8, false},
    };
    for (const Case& c : cases) {
        TrendViewState state = dayOfMinutes();
        PressChartKey(state, c.key);
        EXPECT_NEAR((state.timeAxis.Minimum - day) * 24, c.minimum, 1e-6) << int(c.key);
        EXPECT_NEAR((state.timeAxis.Maximum - day) * 24, c.maximum, 1e-6) << int(c.key);
        EXPECT_EQ(state.hScaleIndex, c.hScale) << int(c.key);
        EXPECT_EQ(state.timeAxis.Automatic, c.automatic) << int(c.key);
        EXPECT_EQ(state.leftVScaleIndex, 1) << "keys move the time window only";
    }
}

// The user's changes as the window makes them: the view noted, then changed.
void zoomIn(TrendViewState& state) {
    // The change is noted before the zoom, at the window's left edge, so the view before it can be
    // stepped back to.
    NoteViewChange(state);
    WheelZoom(state, ZoomAxis::Time, state.timeAxis.Minimum, 1);
}

// The history starts from the start view, then adds three views: zoomed (hScaleIndex -1), preset
// 11, and centred. Stepping back restores both the view and the preset index it had. Stepping past
// either end returns false.
TEST(ViewHistory, StepsBackAndForwardThroughTheUsersChanges) {
    TrendViewState state = dayOfMinutes();
    StartViewHistory(state);
    const ChartView start = CurrentView(state);
    EXPECT_FALSE(StepViewBack(state)) << "Backspace at the first view does nothing";

    zoomIn(state);
    const ChartView zoomed = CurrentView(state);
    NoteViewChange(state);  // a preset
    state.hScaleIndex = 11;
    ApplyTimePreset(state);
    const ChartView preset = CurrentView(state);
    NoteViewChange(state);  // "Centering" of the left axis with "50"
    CenterValueAxis(state, 0);
    const ChartView centred = CurrentView(state);
    ASSERT_FALSE(centred == preset);

    // Each StepViewBack returns true while an earlier view exists, and the view it restores must
    // equal the one captured at that point.
    ASSERT_TRUE(StepViewBack(state));
    EXPECT_TRUE(CurrentView(state) == preset);
    ASSERT_TRUE(StepViewBack(state));
    EXPECT_TRUE(CurrentView(state) == zoomed);
    EXPECT_EQ(state.hScaleIndex, -1);
    ASSERT_TRUE(StepViewBack(state));
    EXPECT_TRUE(CurrentView(state) == start);
    EXPECT_EQ(state.hScaleIndex, 8) << "the selection comes back with its view";
    EXPECT_FALSE(StepViewBack(state));
    ASSERT_TRUE(StepViewForward(state));
    ASSERT_TRUE(StepViewForward(state));
    ASSERT_TRUE(StepViewForward(state));
    EXPECT_TRUE(CurrentView(state) == centred);
    EXPECT_FALSE(StepViewForward(state));

    // A new change after stepping back drops the views ahead.
    StepViewBack(state);
    StepViewBack(state);
    PressChartKey(state, ChartKey::PanRight);  // noted by the window before the key
    // After the pan nothing lies ahead, and one step back returns to the zoomed view the pan
    // started from.
    EXPECT_FALSE(StepViewForward(state));
    ASSERT_TRUE(StepViewBack(state));
    EXPECT_TRUE(CurrentView(state) == zoomed);
}

// After 150 noted pans the history is held at ViewHistory::kMaxViews views, so 99 steps back reach
// the oldest one kept. StartViewHistory then leaves nothing to step back to.
TEST(ViewHistory, KeepsTheLastHundredViewsAndARestartForgetsThem) {
    TrendViewState state = dayOfMinutes();
    StartViewHistory(state);
    for (int i = 0; i < 150; ++i) {
        NoteViewChange(state);
        PressChartKey(state, ChartKey::PanRight);
    }
    int steps = 0;
    while (StepViewBack(state)) {
        ++steps;
    }
    EXPECT_EQ(steps, 99);
    EXPECT_EQ(state.viewHistory.size(), ViewHistory::kMaxViews);
    StartViewHistory(state);
    EXPECT_FALSE(StepViewBack(state));
}

TEST(ViewHistory, AViewSomethingElseBroughtIsKeptWhenTheUserMovesOn) {
    TrendViewState state = dayOfMinutes();
    StartViewHistory(state);
    const ChartView start = CurrentView(state);
    // This moves the window without NoteViewChange. The next noted change must still keep this
    // view, so two steps back pass through it on the way to the start.
    state.timeAxis.SetMinMax(state.timeAxis.Minimum + 0.1, state.timeAxis.Maximum + 0.1);
    const ChartView followed = CurrentView(state);  // following moved the window
    zoomIn(state);
    ASSERT_TRUE(StepViewBack(state));
    EXPECT_TRUE(CurrentView(state) == followed);
    ASSERT_TRUE(StepViewBack(state));
    EXPECT_TRUE(CurrentView(state) == start);

    // An axis that follows the data is the same view whatever range it last took.
    TrendViewState automatic = dayOfMinutes();
    automatic.hScaleIndex = kHScaleAuto;
    ApplyTimePreset(automatic);
    StartViewHistory(automatic);
    // A row one day after the last lets the automatic axis take a wider range before the zoom.
    automatic.data.AddRow(automatic.data.MaxXValue() + 1, std::vector<double>{1.0},
                          std::vector<uint8_t>{0});
    FitAutomaticAxes(automatic);
    zoomIn(automatic);
    ASSERT_TRUE(StepViewBack(automatic));
    EXPECT_TRUE(automatic.timeAxis.Automatic);
    EXPECT_EQ(automatic.timeAxis.Maximum, automatic.data.MaxXValue());
    EXPECT_FALSE(StepViewBack(automatic)) << "one view, not two";
}

TEST(VisibleWindowText, CopiesThePointsInTheWindowWithTheHeader) {
    TrendViewState state = dayOfMinutes();
    state.data.Series(0).Title = "PV";
    const double day = ParseDateTimeText("2021/03/15");
    // The window runs from 01:00:30 to 01:03:00. Only the rows at minutes 61, 62 and 63 fall
    // inside, and they hold those numbers as values.
    state.timeAxis.SetMinMax(day + 60.5 / 1440, day + 63 / 1440.0);
    // The text starts with a header of "Date Time" and the series titles, tab-separated. Each row
    // ends in CRLF.
    EXPECT_EQ(VisibleWindowText(state, RegionalSettings::cLocale()),
              "Date Time\tPV\r\n"
              "2021/03/15 01:01:00\t61\r\n"
              "2021/03/15 01:02:00\t62\r\n"
              "2021/03/15 01:03:00\t63\r\n");
    state.timeAxis.SetMinMax(day - 2, day - 1);
    // A window before the data gives the header alone.
    EXPECT_EQ(VisibleWindowText(state, RegionalSettings::cLocale()), "Date Time\tPV\r\n");
    state.timeAxis.Automatic = true;  // every point
    // An automatic time axis copies every point, giving text of the same length as CopyDataText
    // for the whole data set.
    EXPECT_EQ(VisibleWindowText(state, RegionalSettings::cLocale()).size(),
              CopyDataText(state.data, RegionalSettings::cLocale()).size());
}

}  // namespace
