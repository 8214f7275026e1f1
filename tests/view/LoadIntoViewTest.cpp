/*
 * Drives whole loads through ReaderHarness, reading fixture files into a TrendViewState and
 * checking what each load leaves behind. That covers series and their formats, the chart title,
 * the value grid, the display texts, the time and value scroll steps and the time axis window.
 * Read mode fits the series to the file's columns, while add mode merges points into the existing
 * series. h.read and h.add pick the mode, and h.run takes a mode together with hooks that supply
 * the files. A failing row raises TrendReadError and leaves the displays as they were.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "Mydatetimeunit.h"
#include "PlatformPath.h"
#include "TrendErrors.h"
#include "ViewHarness.h"

using namespace trend;
using namespace trendtest;

namespace {

// Turns a date text into the day-based double used by the data and the axes, so that expectations
// can be written as times.
double at(const char* text) {
    return ParseDateTimeText(text);
}

// Copies every value of a series into a vector, so a whole series can be compared at once.
std::vector<double> valuesOf(const TrendSeries& s) {
    std::vector<double> values(s.Count());
    s.readValues(0, values.size(), values.data());
    return values;
}

TEST(LoadIntoView, FirstLoadFitsTheSeriesToTheColumns) {
    ReaderHarness h;
    const auto progress = h.read("three_columns.csv");
    const TrendDataSet& chart = h.state.data;

    EXPECT_EQ(progress.filesRead, 1u);
    EXPECT_EQ(progress.rowsAccepted, 3u);
    ASSERT_EQ(chart.SeriesCount(), 3u);
    EXPECT_EQ(chart.SeriesHandle(0), chart.Series1()) << "column 1 goes to the design series";
    EXPECT_EQ(chart.Series(0).Format.Pointer.Style, psCircle);
    EXPECT_EQ(chart.Series(0).Format.Pointer.HorizSize, 3);
    EXPECT_FALSE(chart.Series(0).Format.SmallDots);
    // Every other column gets a new series whose pointer style equals its index, with small
    // 2-pixel dots and nulls not painted, while the design series keeps its circle of size 3.
    for (size_t i : {1u, 2u}) {
        const TrendSeries& s = chart.Series(i);
        EXPECT_EQ(s.Format.Pointer.Style, static_cast<int>(i));
        EXPECT_EQ(s.Format.Pointer.HorizSize, 2);
        EXPECT_EQ(s.Format.Pointer.VertSize, 2);
        EXPECT_TRUE(s.Format.SmallDots);
        EXPECT_EQ(s.Format.TreatNulls, NullTreatment::DontPaint);
    }
    EXPECT_EQ(chart.Series(0).Title, "PV");
    EXPECT_EQ(chart.Series(2).Title, "MV");
    EXPECT_EQ(chart.Series(0).SeriesColor, 0x0000FFu);
    EXPECT_EQ(chart.Series(1).SeriesColor, 0x008000u);
    EXPECT_EQ(chart.Series(2).SeriesColor, clDarkOrange) << "yellow is replaced";

    EXPECT_EQ(h.state.chartTitle,
              std::vector<std::string>{"TAG-101 2021/03/15 08:15:00 - 2021/03/15 08:17:00"});
    EXPECT_EQ(chart.DeviceTitle, "TAG-101");
    // The grid holds two cells per series: the title, then the last value with two leading blanks.
    EXPECT_EQ(h.state.valueGrid.Cells,
              (std::vector<std::string>{"PV", "  12.9", "SV", "  51", "MV", "  33.6"}));
    EXPECT_EQ(h.state.valueGrid.ColWidth0, h.state.valueGrid.Width - 1);
    EXPECT_EQ(h.state.pointCountText, "3");
    EXPECT_EQ(h.state.lastTimeText, " 2021/03/15 08:17:00.000");
    EXPECT_EQ(h.state.sampleIntervalText, "60");
    EXPECT_EQ(h.state.leftTopText, "12.9");
    EXPECT_EQ(h.state.leftBottomText, "12.5");
    EXPECT_TRUE(h.state.addFileEnabled);

    // SV has no value at 08:16 in the file.
    EXPECT_TRUE(chart.Series(1).IsNull(1));
    EXPECT_EQ(chart.Series(1).YValue(1), 50.0) << "a null point keeps the last value";
    // Two minutes are a little less than 2/1440 days as doubles: trunc(2.99999... ) is 2.
    EXPECT_EQ(h.state.FTimeSteps, 2);
    // The span is split into FTimeSteps steps, so two minutes over 2 steps gives one minute per
    // step.
    EXPECT_DOUBLE_EQ(h.state.FDaysPerStep,
                     (at("2021/03/15 08:17:00") - at("2021/03/15 08:15:00")) / 2);
    EXPECT_EQ(h.state.timeScroll.Max(), 2);
    EXPECT_EQ(h.state.timeScroll.PageSize(), 2);
    EXPECT_EQ(h.state.timeScroll.Position(), 2);
    // The value range runs from the largest value, SV's 51, down to the smallest, PV's 12.5, in
    // 100 steps of 0.385.
    EXPECT_EQ(h.state.FValueTop, 51.0);
    EXPECT_EQ(h.state.FValueBottom, 12.5);
    EXPECT_DOUBLE_EQ(h.state.FValuePerStep, (51.0 - 12.5) / 100);
    EXPECT_EQ(h.state.valueScroll.Max(), 100);
    EXPECT_EQ(h.state.valueScroll.PageSize(), 100);
    // The harness records the path it read, upper-cased.
    EXPECT_EQ(h.reader.lastReadFile(), UpperCase(JoinPath(fixtureFolder(), "three_columns.csv")));
}

TEST(LoadIntoView, NothingSelectedRefreshesTheDisplaysOnly) {
    ReaderHarness h;
    // These hooks select no file: the run reads nothing but still resets the displays to an empty
    // chart.
    SingleFileHooks none(std::nullopt);
    const auto progress = h.run({.mode = LoadMode::Read}, none);
    EXPECT_EQ(progress.filesRead, 0u);
    EXPECT_TRUE(h.state.addFileEnabled);
    EXPECT_EQ(h.state.leftTopText, "0");
    EXPECT_EQ(h.state.pointCountText, "0");
    EXPECT_EQ(h.state.chartTitle, std::vector<std::string>{"TChart"});
}

// One bad fixture: the line the error must name, a text its message must contain, and how many
// points each series holds after the failed read.
struct FailureCase {
    const char* file;
    long line;
    const char* mentions;
    size_t pointsLeft;
};

TEST(LoadIntoView, AFailingRowStopsTheClickAndAddsNoPoints) {
    const FailureCase cases[] = {
        {"lower_case_n.csv", 6, "'n' is not a number", 1},
        {"value_not_a_number.csv", 7, "'5x' is not a number", 2},
        {"too_few_fields.csv", 6, "fields", 1},
        {"empty_title_line.csv", 3, "title", 0},
        {"empty_data_line.csv", 6, "0 fields", 1},
        {"invalid_date.csv", 6, "2021/02/30 08:16:00", 1},
    };
    for (const auto& c : cases) {
        ReaderHarness h;
        // Each case starts from a good load so that it can check that the failed read keeps the
        // earlier displays.
        h.read("three_columns.csv");
        const auto displays = std::make_tuple(h.state.lastTimeText, h.state.leftTopText,
                                              h.reader.lastReadFile(), h.state.FTimeSteps);
        const std::string path = JoinPath(fixtureFolder(), c.file);
        try {
            h.read(c.file);
            ADD_FAILURE() << c.file << " was read without an error";
        } catch (const TrendReadError& error) {
            EXPECT_EQ(error.file(), path);
            EXPECT_EQ(error.line(), c.line) << c.file;
            // The message names the full path and the line, in the form "<path> line <n>".
            EXPECT_NE(std::string(error.what()).find(path + " line " + std::to_string(c.line)),
                      std::string::npos)
                << error.what();
            EXPECT_NE(std::string(error.what()).find(c.mentions), std::string::npos)
                << error.what();
        }
        const TrendDataSet& chart = h.state.data;
        for (size_t i = 0; i < chart.SeriesCount(); ++i) {
            EXPECT_EQ(chart.Series(i).Count(), c.pointsLeft) << c.file << " series " << i;
        }
        EXPECT_EQ(std::make_tuple(h.state.lastTimeText, h.state.leftTopText,
                                  h.reader.lastReadFile(), h.state.FTimeSteps),
                  displays)
            << c.file << ": the displays keep their state";
    }
}

TEST(LoadIntoView, FewerColumnsRebuildAllSeriesMoreColumnsKeepThem) {
    ReaderHarness h;
    h.read("three_columns.csv");
    // Setting series 1 to the right axis shows that a file with more columns keeps the series
    // objects and their settings. The kept title gains the [R] prefix, while the grid shows the
    // bare title.
    h.state.data.Series(1).VertAxis = VertAxisSide::Right;
    const auto kept = h.state.data.SeriesHandle(1);
    h.read("four_columns.csv");
    const TrendDataSet& chart = h.state.data;
    ASSERT_EQ(chart.SeriesCount(), 4u);
    EXPECT_EQ(chart.SeriesHandle(1), kept);
    EXPECT_EQ(chart.Series(1).Title, "[R]B");
    EXPECT_EQ(h.state.valueGrid.Cells[2], "B");
    EXPECT_EQ(chart.Series(3).Format.Pointer.Style, 1) << "the style counter starts per file";

    // Fewer columns than series rebuild every series: the design series is removed, styles restart
    // at 1 and axes return to the left.
    h.read("two_columns.csv");
    ASSERT_EQ(chart.SeriesCount(), 2u);
    EXPECT_NE(chart.SeriesHandle(0), chart.Series1()) << "the design series left the chart";
    EXPECT_EQ(chart.Series(0).Format.Pointer.Style, 1);
    EXPECT_EQ(chart.Series(1).Format.Pointer.Style, 2);
    EXPECT_EQ(chart.Series(0).VertAxis, VertAxisSide::Left);
    // Two grid rows per series, so 2 series give 4 rows.
    EXPECT_EQ(h.state.valueGrid.RowCount(), 4);
}

TEST(LoadIntoView, RightAxisPrefixIsTitleTextOnly) {
    ReaderHarness h;
    // This file's second title already reads [R]SV, yet the axis stays on the left, so the prefix
    // is only title text.
    h.read("summary_titles.csv");
    EXPECT_EQ(h.state.data.Series(1).Title, "[R]SV");
    EXPECT_EQ(h.state.data.Series(1).VertAxis, VertAxisSide::Left);
    h.state.data.Series(1).VertAxis = VertAxisSide::Right;
    // Rereading with the axis set to the right adds a second prefix to the title, while the grid
    // keeps the file's own title.
    h.read("summary_titles.csv");
    EXPECT_EQ(h.state.data.Series(1).Title, "[R][R]SV");
    EXPECT_EQ(h.state.valueGrid.Cells[2], "[R]SV");
    EXPECT_EQ(valuesOf(h.state.data.Series(1)), (std::vector<double>{100, 1.5e6}));
}

TEST(LoadIntoView, AddFileOfAnEarlierDayPlacesItsPointsFirst) {
    ReaderHarness h;
    h.read("three_columns.csv");
    // Any H Scale selection, here 9, is cleared by an add.
    h.state.hScaleIndex = 9;
    h.add("earlier_day.csv");
    const TrendDataSet& chart = h.state.data;
    // The earlier day's two rows come before the three rows already there, so SV's null point
    // moves from index 1 to index 3.
    EXPECT_EQ(valuesOf(chart.Series(0)), (std::vector<double>{1, 4, 12.5, 12.7, 12.9}));
    EXPECT_EQ(valuesOf(chart.Series(2)), (std::vector<double>{3, 6, 33.1, 33.4, 33.6}));
    EXPECT_TRUE(chart.Series(1).IsNull(3));
    EXPECT_EQ(chart.Series(1).NullCount(), 1u);
    EXPECT_EQ(h.state.chartTitle[0], "TAG-101 2021/03/14 08:15:00 - 2021/03/15 08:17:00");
    EXPECT_EQ(chart.Series(0).Title, "PV") << "add mode leaves the series alone";
    EXPECT_EQ(h.state.hScaleIndex, -1) << "AddFile clears the H Scale selection";
    EXPECT_EQ(h.state.valueGrid.Cells[1], "  12.9");
}

TEST(LoadIntoView, TimeWindowFollowsTheEndOfTheData) {
    const double last = at("2021/03/15 08:17:00");
    {
        ReaderHarness h;  // the same file again: the width stays, the end moves to the data
        h.read("three_columns.csv");
        // A ten-minute window from 08:00 to 08:10 with preset 3 selected: after the reload the
        // window keeps its ten minutes but ends at 08:17.
        h.state.timeAxis.SetMinMax(at("2021/03/15 08:00:00"), at("2021/03/15 08:10:00"));
        h.state.hScaleIndex = 3;
        h.read("three_columns.csv");
        EXPECT_DOUBLE_EQ(h.state.timeAxis.Maximum, last);
        EXPECT_NEAR(h.state.timeAxis.width(), 10.0 / 1440, 1e-9);
        EXPECT_EQ(h.state.hScaleIndex, 3);
    }
    {
        ReaderHarness h;  // another file with no H Scale selection: the window stays
        h.read("two_columns.csv");
        h.state.timeAxis.SetMinMax(at("2021/03/15 08:00:00"), at("2021/03/15 08:15:00"));
        // The 08:00 to 08:15 window holds 08:15, the new file's first row, so it is kept as it
        // was.
        h.read("three_columns.csv");
        EXPECT_DOUBLE_EQ(h.state.timeAxis.Maximum, at("2021/03/15 08:15:00"));
    }
    {
        // ... unless none of the new data lies in it: then it follows the end of the data, so
        // that the chart is not left blank.
        ReaderHarness h;
        h.read("two_columns.csv");
        h.state.timeAxis.SetMinMax(at("2021/03/15 08:00:00"), at("2021/03/15 08:10:00"));
        // 08:00 to 08:10 holds none of the rows from 08:15 to 08:17, so the window keeps its width
        // and moves to end at 08:17.
        h.read("three_columns.csv");
        EXPECT_DOUBLE_EQ(h.state.timeAxis.Maximum, last);
        EXPECT_NEAR(h.state.timeAxis.width(), 10.0 / 1440, 1e-9);
    }
    {
        ReaderHarness h;  // another file with a preset selected: the window moves to the end
        h.read("two_columns.csv");
        h.state.timeAxis.SetMinMax(at("2021/03/15 08:00:00"), at("2021/03/15 08:30:00"));
        h.state.hScaleIndex = 2;
        // With preset 2 selected, the thirty-minute window moves to end at 08:17 although it
        // already held the data.
        h.read("three_columns.csv");
        EXPECT_DOUBLE_EQ(h.state.timeAxis.Maximum, last);
        EXPECT_NEAR(h.state.timeAxis.width(), 30.0 / 1440, 1e-9);
    }
    {
        ReaderHarness h;  // "Auto" makes the axis automatic at the end
        // The fixed range from 1 to 2 is dropped for an automatic axis.
        h.state.timeAxis.SetMinMax(1, 2);
        h.state.hScaleIndex = 17;
        h.read("three_columns.csv");
        EXPECT_TRUE(h.state.timeAxis.Automatic);
    }
}

TEST(LoadIntoView, FileOfThreeLinesEmptiesTheSeriesAndKeepsTheirNumber) {
    ReaderHarness h;
    h.read("three_columns.csv");
    // With only its three header lines and no rows, the file empties the series but keeps them.
    // The title's times show day 0, and the time scroll falls back to one step of zero days.
    h.read("three_lines_only.csv");
    const TrendDataSet& chart = h.state.data;
    EXPECT_EQ(chart.SeriesCount(), 3u);
    EXPECT_EQ(chart.Series(0).Count(), 0u);
    EXPECT_EQ(h.state.chartTitle[0], "SHORT 1899/12/30 00:00:00 - 1899/12/30 00:00:00");
    EXPECT_EQ(h.state.FTimeSteps, 1);
    EXPECT_EQ(h.state.FDaysPerStep, 0.0);
}

TEST(LoadIntoView, FileWithoutValueColumnsLeavesAnEmptyGrid) {
    ReaderHarness h;
    // No value columns leaves no series to list, so the grid has no rows.
    h.read("no_value_columns.csv");
    EXPECT_EQ(h.state.valueGrid.RowCount(), 0);
}

TEST(LoadIntoView, AddFileRightAfterStartUpFillsTheGridRowsThatExist) {
    ReaderHarness h;
    // The start-up data set holds one series, so only its two grid rows are filled, with the last
    // value 3.
    h.add("two_columns.csv");
    EXPECT_EQ(h.state.data.SeriesCount(), 1u);
    EXPECT_EQ(h.state.valueGrid.Cells[1], "  3");
    EXPECT_EQ(h.state.chartTitle[0], "TWO 2021/03/16 08:15:00 - 2021/03/16 08:16:00");
}

TEST(LoadIntoView, ConsecutiveRunAddsFilesAndFixesTheSampleIntervalOnce) {
    ReaderHarness h;
    // The first file is read in read mode and fixes the sample interval; the second is added to
    // it.
    ListHooks hooks({JoinPath(fixtureFolder(), "second_rows_with_hole.csv"),
                     JoinPath(fixtureFolder(), "three_columns.csv")},
                    true);
    const auto progress = h.run({.mode = LoadMode::Read}, hooks);
    EXPECT_EQ(progress.filesRead, 2u);
    // Nine rows in all: three from three_columns.csv and six from the first file.
    EXPECT_EQ(progress.rowsAccepted, 9u);
    EXPECT_EQ(h.state.sampleIntervalText, "1");
    EXPECT_EQ(h.state.data.SeriesCount(), 1u) << "later files are read in add mode";
    // The title spans both files, from the first file's 08:00 to 08:17.
    EXPECT_EQ(h.state.chartTitle[0], "TAG-101 2021/03/15 08:00:00 - 2021/03/15 08:17:00");
}

}  // namespace
