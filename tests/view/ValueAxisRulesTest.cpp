/*
 * Tests the value-axis rules of the trend view over a TrendViewState: width presets around an
 * axis' centre, the label format chosen from the largest magnitude, centring on the active series
 * of one axis, typed limits and their refusal, and the clamping that keeps every range drawable.
 * It also covers the limit-edit key filter, the value scroll bar, rounded limit proposals and
 * moving a series between axes. The functions take the state and a tag, 0 for the left axis and 1
 * for the right. withSeries fills the data set, the value grid's title cells and the time axis,
 * and a fresh state's left axis runs from -5 to 105.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Mydatetimeunit.h"
#include "TrendErrors.h"
#include "ValueAxisRules.h"
#include "ValueFormat.h"
#include "ViewHarness.h"

using namespace trend;
using namespace trendtest;

namespace {

// A state whose data set holds the given series (titles A, B ...) at one-minute steps.
TrendViewState withSeries(const std::vector<std::vector<double>>& columns) {
    TrendViewState state;
    TrendDataSet& data = state.data;
    // Drops the design series so series i holds column i and is titled 'A' + i.
    data.RemoveAllSeries();
    for (size_t i = 0; i < columns.size(); ++i) {
        auto series = std::make_shared<TrendSeries>();
        series->Title = std::string(1, static_cast<char>('A' + i));
        data.AddSeries(series);
        // Two grid rows per series, with the title in the even row, so B's title sits in row 2.
        state.valueGrid.setRowCount(static_cast<int>(2 * columns.size()));
        state.valueGrid.cell(static_cast<int>(2 * i)) = series->Title;
    }
    // The row count comes from the first column, so every column needs at least that many values.
    const size_t rows = columns.empty() ? 0 : columns[0].size();
    for (size_t j = 0; j < rows; ++j) {
        std::vector<double> values;
        for (const auto& column : columns) {
            values.push_back(column[j]);
        }
        // Row j lies j minutes after day 1000, with one zero flag per series.
        data.AddRow(1000.0 + static_cast<double>(j) / 1440.0, values,
                    std::vector<uint8_t>(columns.size(), 0));
    }
    // The time axis spans exactly the data, which puts every point on view for the centring tests.
    state.timeAxis.SetMinMax(data.MinXValue(), data.MaxXValue());
    return state;
}

TEST(VScalePresets, FixedRangeWidthsAroundTheCentreAndAuto) {
    struct Case {
        int index;
        double low, high;
    };
    // On a 10..30 axis, preset 0 is the fixed -5..105, while presets 1 to 4 are widths 50, 10, 5
    // and 1 around the centre 20: preset 1 gives 20 - 25 = -5 to 20 + 25 = 45.
    const Case cases[] = {{0, -5, 105}, {1, -5, 45}, {2, 15, 25}, {3, 17.5, 22.5}, {4, 19.5, 20.5}};
    for (const Case& c : cases) {
        for (int tag : {0, 1}) {
            TrendViewState state;
            ValueAxis(state, tag).SetMinMax(10, 30);
            VScaleIndex(state, tag) = c.index;
            // A preset leaves the axis non-automatic on either tag.
            ApplyValuePreset(state, tag);
            EXPECT_EQ(ValueAxis(state, tag).Minimum, c.low) << c.index;
            EXPECT_EQ(ValueAxis(state, tag).Maximum, c.high) << c.index;
            EXPECT_FALSE(ValueAxis(state, tag).Automatic);
        }
    }
    TrendViewState state;
    // kVScaleAuto sets Automatic only on the axis of the given tag.
    state.rightVScaleIndex = kVScaleAuto;
    ApplyValuePreset(state, 1);
    EXPECT_TRUE(state.rightAxis.Automatic);
    EXPECT_FALSE(state.leftAxis.Automatic) << "only the group's own axis";
}

TEST(ValueFormat, FollowsTheMagnitudeOfTheLargestValue) {
    // The format follows the magnitude, sign ignored: 4845.3 and 999999 give "0", hundreds "0.0",
    // tens "0.00" (also -75), 3.142 down to 0.5 and zero ".000", 0.05 ".0000", 0.001 and 0.000012
    // ".00000", while 1e6 and 1e-7 fall to "000.0".
    const std::pair<double, const char*> cases[] = {
        {4845.3, "0"},   {999999, "0"},   {105.2, "0.0"},      {75.34, "0.00"}, {0.5, ".000"},
        {3.142, ".000"}, {0.05, ".0000"}, {0.001, ".00000"},   {0.0, ".000"},   {-75.0, "0.00"},
        {1e6, "000.0"},  {1e-7, "000.0"}, {0.000012, ".00000"}};
    for (const auto& [hi, format] : cases) {
        EXPECT_EQ(ValueFormatFor(hi), format) << hi;
    }
}

TEST(Centering, FitsThePointsOnViewLeavingTheLastOneOut) {
    // Points on view run from 20 to 30; the last one (99) is not examined.
    TrendViewState state = withSeries({{20, 25, 30, 99}});
    state.leftVScaleIndex = 1;  // "50"
    CenterValueAxis(state, 0);
    // Points 20, 25 and 30 are on view, so the centre is 25 and the 50 preset gives 0..50; the
    // format "0.00" follows 30.
    EXPECT_EQ(state.leftAxis.Minimum, 0);
    EXPECT_EQ(state.leftAxis.Maximum, 50);
    EXPECT_EQ(state.leftAxis.valueFormat, "0.00");
}

TEST(Centering, FixedPresetChangesOnlyTheFormatAndAutoMakesTheAxisAutomatic) {
    TrendViewState state = withSeries({{200, 300, 400}});
    // The fixed preset keeps -5..105 although the points lie far above it; only the format becomes
    // "0.0" for hundreds.
    state.leftVScaleIndex = 0;
    CenterValueAxis(state, 0);
    EXPECT_EQ(state.leftAxis.Minimum, -5);
    EXPECT_EQ(state.leftAxis.Maximum, 105);
    EXPECT_EQ(state.leftAxis.valueFormat, "0.0");
    state.leftVScaleIndex = kVScaleAuto;
    CenterValueAxis(state, 0);
    EXPECT_TRUE(state.leftAxis.Automatic);
}

TEST(Centering, LooksOnlyAtActiveSeriesOfItsOwnAxis) {
    // A stays on the left, B moves to the right and C is made inactive, so C's -50..50 must not
    // widen the left axis.
    TrendViewState state = withSeries({{1, 2, 3}, {500, 600, 700}, {-50, 0, 50}});
    state.data.Series(1).VertAxis = VertAxisSide::Right;
    state.data.Series(2).Active = false;
    // Preset 4 is a width of 1 on the left, and preset 2 a width of 10 on the right.
    state.leftVScaleIndex = 4;
    state.rightVScaleIndex = 2;
    CenterValueAxis(state, 0);
    EXPECT_EQ(state.leftAxis.Minimum, 1.0);  // 1..2 widened to 1 around 1.5
    EXPECT_EQ(state.leftAxis.Maximum, 2.0);
    CenterValueAxis(state, 1);
    // B's points on view are 500 and 600, centre 550, so a width of 10 gives 545..555, and the
    // format follows 600.
    EXPECT_EQ(state.rightAxis.Minimum, 545);
    EXPECT_EQ(state.rightAxis.Maximum, 555);
    EXPECT_EQ(state.rightAxis.valueFormat, "0.0");
}

TEST(Centering, WithoutASelectionOrAPointOnViewNothingChanges) {
    TrendViewState state = withSeries({{1, 2, 3}});
    state.leftAxis.SetMinMax(7, 8);
    CenterValueAxis(state, 0);  // no V Scale selection
    EXPECT_EQ(state.leftAxis.Minimum, 7);
    state.leftVScaleIndex = 1;
    state.timeAxis.SetMinMax(0, 1);  // long before the data
    CenterValueAxis(state, 0);
    EXPECT_EQ(state.leftAxis.Minimum, 7);
    // The format, "0.0" in a fresh state, is not recomputed either.
    EXPECT_EQ(state.leftAxis.valueFormat, "0.0");
}

TEST(TypedLimits, SwappedLimitsAndTheSelectionOfTheirSideCleared) {
    TrendViewState state;
    state.leftVScaleIndex = 2;
    state.rightVScaleIndex = 3;
    // The third text is the upper and the fourth the lower limit; an upper 10 below a lower 90.5
    // is swapped into 10..90.5.
    ApplyTypedLimits(state, 0, "10", "90.5", RegionalSettings::cLocale());
    EXPECT_EQ(state.leftAxis.Minimum, 10);
    EXPECT_EQ(state.leftAxis.Maximum, 90.5);
    // Typed limits clear the preset selection of the typed side only.
    EXPECT_EQ(state.leftVScaleIndex, -1);
    EXPECT_EQ(state.rightVScaleIndex, 3);
}

TEST(TypedLimits, TextThatIsNoNumberChangesNothingAndTheLowerIsReportedFirst) {
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"100", "", "''"}, {"x", "-", "'-'"}, {"1..2", "0", "'1..2'"}, {"100", "1-", "'1-'"}};
    for (const auto& [upper, lower, named] : cases) {
        TrendViewState state;
        state.rightVScaleIndex = 1;
        try {
            ApplyTypedLimits(state, 1, upper, lower, RegionalSettings::cLocale());
            ADD_FAILURE() << upper << " / " << lower;
        } catch (const ConversionError& error) {
            EXPECT_EQ(std::string(error.what()),
                      std::string(named) + " は浮動小数点数ではありません");
        }
        // Nothing is applied: the right axis keeps its maximum of 100 and its selection 1.
        EXPECT_EQ(state.rightAxis.Maximum, 100.0);
        EXPECT_EQ(state.rightVScaleIndex, 1);
    }
}

// The chart draws no range whose ends reach 1e250: such limits are refused, by name, and the
// axis stays as it was.
TEST(TypedLimits, LimitsBeyondWhatTheChartShowsAreRefused) {
    // Only the magnitude counts, so 1E300 is refused as an upper limit and -1E251 as a lower one.
    const std::pair<const char*, const char*> cases[] = {{"1E300", "0.001"}, {"5", "-1E251"}};
    for (const auto& [upper, lower] : cases) {
        TrendViewState state;
        state.leftVScaleIndex = 2;
        try {
            ApplyTypedLimits(state, 0, upper, lower, RegionalSettings::cLocale());
            ADD_FAILURE() << upper << " / " << lower;
        } catch (const std::out_of_range& error) {
            const std::string beyond = std::string(upper) == "1E300" ? upper : lower;
            // rfind from position 0 matches only at the start, so this checks that the message
            // begins with the quoted text and "lies beyond".
            EXPECT_EQ(std::string(error.what()).rfind("'" + beyond + "' lies beyond", 0), 0u)
                << error.what();
        }
        EXPECT_EQ(state.leftAxis.Minimum, -5.0);
        EXPECT_EQ(state.leftAxis.Maximum, 105.0);
        EXPECT_EQ(state.leftVScaleIndex, 2);
    }
    TrendViewState state;
    // Values just under 1e250 are accepted at both ends.
    ApplyTypedLimits(state, 0, "4.9E249", "-4.9E249", RegionalSettings::cLocale());
    EXPECT_EQ(state.leftAxis.Maximum, 4.9e249) << "the largest value still goes";
}

// Values beyond the chart's range: the axis is clamped to what the chart can show, so that a
// series of ordinary values beside a 1e300 spike stays in the axis' range.
TEST(AutomaticAxes, RangeBeyondTheChartIsClampedSoOtherSeriesStayOnView) {
    // Both series sit on the left axis; the spike of 1e300 lies beyond what the chart draws.
    TrendViewState state = withSeries({{-1e6, -1e6, -1e6}, {1.0, 1e300, 2.0}});
    state.leftVScaleIndex = kVScaleAuto;
    ApplyValuePreset(state, 0);
    EXPECT_EQ(state.leftAxis.Minimum, -1e6);
    // The minimum is the true -1e6, while the maximum is clamped to kLargestValue.
    EXPECT_EQ(state.leftAxis.Maximum, AxisModel::kLargestValue);
    EXPECT_LT(state.leftAxis.width(), 1e250) << "narrower than the chart's limit";

    // "50": a window around the middle, as narrow as numbers that large can be told apart.
    state.leftVScaleIndex = 1;
    CenterValueAxis(state, 0);
    EXPECT_GT(state.leftAxis.Maximum, state.leftAxis.Minimum);
    EXPECT_LT(state.leftAxis.width(), 1e-10 * AxisModel::kLargestValue);
    // From 1e6 upward the format is "000.0", as in the format cases.
    EXPECT_EQ(state.leftAxis.valueFormat, "000.0");
}

TEST(AxisRange, EveryRangeSetIsOneTheChartCanDraw) {
    const struct {
        const char* name;
        double low, high;
        double minimum, maximum;
    } cases[] = {
        {"in order", 1.0, 2.0, 1.0, 2.0},
        {"swapped", 2.0, 1.0, 1.0, 2.0},
        {"zero width widened", 5.0, 5.0, 5.0, 5.0 + 1e-10},
        {"zero width at a large value widened by a trillionth", 1e15, 1e15, 1e15, 1e15 + 1e3},
        {"both ends clamped", -1e300, 1e300, -AxisModel::kLargestValue, AxisModel::kLargestValue},
        {"infinity clamped", 0.0, HUGE_VAL, 0.0, AxisModel::kLargestValue},
        {"beyond at the top only", 1e300, 1e301, AxisModel::kLargestValue * (1 - 1e-12),
         AxisModel::kLargestValue},
    };
    // In the last case both ends clamp to kLargestValue, so the minimum is set a trillionth below
    // it; every case must end non-automatic with Maximum above Minimum.
    for (const auto& c : cases) {
        AxisModel axis;
        axis.SetMinMax(c.low, c.high);
        EXPECT_DOUBLE_EQ(axis.Minimum, c.minimum) << c.name;
        EXPECT_DOUBLE_EQ(axis.Maximum, c.maximum) << c.name;
        EXPECT_GT(axis.Maximum, axis.Minimum) << c.name;
        EXPECT_FALSE(axis.Automatic) << c.name;
    }
    AxisModel axis;
    axis.SetMinMax(-5.0, 105.0);
    // A NaN at either end is ignored, and the previous -5..105 stays.
    axis.SetMinMax(NAN, 1.0);
    axis.SetMinMax(0.0, NAN);
    EXPECT_EQ(axis.Minimum, -5.0) << "a NaN end is no range";
    EXPECT_EQ(axis.Maximum, 105.0);
}

TEST(LimitKeyFilter, DigitsPointMinusAndBackspacePass) {
    // Digits, point, minus and backspace pass; Enter, letters including e, comma, plus, space and
    // non-ASCII characters are refused.
    for (char32_t key : {U'0', U'9', U'.', U'-', U'\b'}) {
        EXPECT_TRUE(LimitEditAccepts(key)) << static_cast<int>(key);
    }
    for (char32_t key : {U'\r', U'a', U',', U'+', U'e', U' ', U'\x3042'}) {
        EXPECT_FALSE(LimitEditAccepts(key)) << static_cast<int>(key);
    }
}

TEST(ValueScrolling, PositionZeroShowsTheTopOfTheRange) {
    TrendViewState state;
    state.FValueTop = 100;
    state.FValuePerStep = 1.5;
    state.valueScroll.setMax(100);
    state.valueScroll.setPageSize(20);
    state.valueScroll.setPosition(10);
    // Position 10 at 1.5 per step moves the top down by 15, from 100 to 85, and the page size of
    // 20 steps puts the minimum at 85 - 30 = 55.
    ScrollValueWindow(state);
    EXPECT_EQ(state.leftAxis.Maximum, 85);
    EXPECT_EQ(state.leftAxis.Minimum, 55);
    EXPECT_TRUE(state.FValueScrolling);
}

// Before a load, and after a file without value columns, there is no value step: the bar does
// nothing, rather than collapse the axis or make it NaN.
TEST(ValueScrolling, WithoutAValueStepTheBarDoesNothing) {
    // One harness before any load and one after a fixture without value columns; neither has a
    // value step.
    ReaderHarness beforeALoad;
    ReaderHarness noValueColumns;
    noValueColumns.read("no_value_columns.csv");
    for (TrendViewState* state : {&beforeALoad.state, &noValueColumns.state}) {
        const AxisModel before = state->leftAxis;
        state->valueScroll.setPosition(10);
        ScrollValueWindow(*state);
        EXPECT_EQ(state->leftAxis.Minimum, before.Minimum);
        EXPECT_EQ(state->leftAxis.Maximum, before.Maximum);
        EXPECT_FALSE(state->FValueScrolling);
        // Preset 1 still sets a width of 50 on that axis.
        state->leftVScaleIndex = 1;  // a width preset still works afterwards
        ApplyValuePreset(*state, 0);
        EXPECT_DOUBLE_EQ(state->leftAxis.width(), 50.0);
    }
}

TEST(GetMaxMin, ProposesARoundedRangeForTheClickedSeriesAxis) {
    struct Case {
        double lo, hi;
        const char* top;
        const char* bottom;
    };
    // Each range becomes rounded limits: 12.1..87.3 gives 100 and 0, 3722.8..4845.3 gives 10000
    // and 0, 0.52..0.57 gives 0.6 and 0.5, and a flat 42.5 gives 43 and 42.
    const Case cases[] = {{12.1, 87.3, "100", "0"},
                          {3722.8, 4845.3, "10000", "0"},
                          {0.52, 0.57, "0.6", "0.5"},
                          {42.5, 42.5, "43", "42"}};
    for (const Case& c : cases) {
        TrendViewState state = withSeries({{c.lo, c.hi}, {c.lo, c.hi}});
        state.data.Series(1).VertAxis = VertAxisSide::Right;
        state.FClickedSeries = state.data.SeriesHandle(0);
        ProposeLimitsOfClickedSeries(state, RegionalSettings::cLocale());
        EXPECT_EQ(state.leftTopText, c.top) << c.lo;
        EXPECT_EQ(state.leftBottomText, c.bottom) << c.lo;
        // Proposing for the left series leaves the right side's top text at "100.0".
        EXPECT_EQ(state.rightTopText, "100.0");
        state.FClickedSeries = state.data.SeriesHandle(1);
        ProposeLimitsOfClickedSeries(state, RegionalSettings::cLocale());
        EXPECT_EQ(state.rightTopText, c.top) << c.lo;
        EXPECT_EQ(state.rightBottomText, c.bottom) << c.lo;
    }
}

TEST(AxisMenu, RetitlesFromTheGridSoThePrefixNeverDoubles) {
    TrendViewState state = withSeries({{1, 2}, {3, 4}});
    state.FClickedSeries = state.data.SeriesHandle(1);
    // The second move gives "[R]B" again, because the title is rebuilt from the grid's "B" each
    // time.
    MoveClickedSeriesToAxis(state, 1);
    MoveClickedSeriesToAxis(state, 1);
    EXPECT_EQ(state.data.Series(1).Title, "[R]B");
    EXPECT_EQ(state.data.Series(1).VertAxis, VertAxisSide::Right);
    MoveClickedSeriesToAxis(state, 0);
    EXPECT_EQ(state.data.Series(1).Title, "B");
    EXPECT_EQ(state.data.Series(1).VertAxis, VertAxisSide::Left);
    EXPECT_EQ(state.leftAxis.Minimum, -5) << "the axis ranges stay";
}

}  // namespace

namespace {

TEST(ValueFormat, AxisLabelsFollowThePattern) {
    // ".000" writes no leading zero, "000.0" pads to three integer digits but never cuts, -2.25
    // rounds away from zero to "-2.3", and -0.01 rounds to "0.0" without a sign.
    const std::tuple<const char*, double, const char*> cases[] = {{"0", 4845.3, "4845"},
                                                                  {"0.0", 105.24, "105.2"},
                                                                  {"0.00", 75.344, "75.34"},
                                                                  {".000", 0.5, ".500"},
                                                                  {".000", 3.142, "3.142"},
                                                                  {".0000", 0.05, ".0500"},
                                                                  {".00000", 0.001, ".00100"},
                                                                  {"000.0", 5, "005.0"},
                                                                  {"000.0", 1234567, "1234567.0"},
                                                                  {"0.0", -2.25, "-2.3"},
                                                                  {".000", -0.5, "-.500"},
                                                                  {"0.0", -0.01, "0.0"},
                                                                  {"0", 0, "0"}};
    for (const auto& [pattern, value, text] : cases) {
        EXPECT_EQ(FormatFloat(pattern, value, RegionalSettings::cLocale()), text)
            << pattern << " " << value;
    }
    RegionalSettings comma;
    // The decimal separator comes from the regional settings.
    comma.decimalSeparator = ',';
    EXPECT_EQ(FormatFloat("0.00", 1.5, comma), "1,50");
}

// A tick label stays short at any range: where the axis value format would write more than a
// few characters, the label is in exponent notation with the digits that tell it from its
// neighbours.
TEST(ValueFormat, LongTickLabelsTurnToExponentNotation) {
    // 123456789.5 stays plain, while 25000000000.0 becomes "2.5E+10"; 1.5e249 keeps one decimal
    // because its step of 5e248 needs it, and -1.14e6 stays plain despite a huge step.
    const std::tuple<const char*, double, double, const char*> cases[] = {
        {"0.0", 105.0, 5.0, "105.0"},
        {"000.0", 1234567.0, 100000.0, "1234567.0"},
        {"0.0", 123456789.5, 1.0, "123456789.5"},
        {"0.0", 1e249, 1e249, "1E+249"},
        {"0.0", 1.5e249, 5e248, "1.5E+249"},
        {"0.0", -1.14e6, 1e248, "-1140000.0"},
        {"000.0", 25000000000.0, 5000000000.0, "2.5E+10"},
        {"0.0", 0.0, 1e249, "0.0"},
    };
    for (const auto& [pattern, value, step, text] : cases) {
        EXPECT_EQ(AxisTickText(pattern, value, step, RegionalSettings::cLocale()), text)
            << pattern << " " << value;
    }
    RegionalSettings comma;
    // The comma separator also applies inside exponent notation.
    comma.decimalSeparator = ',';
    EXPECT_EQ(AxisTickText("0.0", 2.5e20, 5e19, comma), "2,5E+20");
}

}  // namespace
