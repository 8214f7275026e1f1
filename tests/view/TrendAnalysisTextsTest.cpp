/*
 * Checks the trend analysis. Parameter texts are read into the model's parameters, and
 * ComputeIndicators works through the two series of a data set to produce sixteen results.
 * IndicatorTexts formats those results for grid column 1. Helpers build data sets with one point a
 * minute and join the sixteen texts, so each case compares one string. Cases cover every kind of
 * sample, the filter count, the band limits, results kept when there is nothing to count, reading
 * errors and the regional separator.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TrendAnalysisModel.h"
#include "TrendAnalysisTexts.h"
#include "TrendErrors.h"

using namespace trend;

namespace {

struct Point {
    double a;  // first series
    double b;  // second series
};

// Series 0 (the design series) and series 1 with one point per entry, a minute apart;
// the rows in nullRows are null points of series 0.
TrendDataSet twoSeries(const std::vector<Point>& points, const std::vector<size_t>& nullRows = {}) {
    // A new data set brings its own first series; the one added here makes two, and each row gives
    // a value to both.
    TrendDataSet data;
    data.AddSeries(std::make_shared<TrendSeries>());
    for (size_t i = 0; i < points.size(); ++i) {
        const bool isNull = std::find(nullRows.begin(), nullRows.end(), i) != nullRows.end();
        // 45000 days plus i/1440 gives one minute per row. Only series 0 can be marked null.
        data.AddRow(45000.0 + static_cast<double>(i) / 1440.0,
                    std::vector<double>{points[i].a, points[i].b},
                    std::vector<uint8_t>{static_cast<uint8_t>(isNull), 0});
    }
    return data;
}

// Grid column 1, rows 1 to 16, joined with blanks.
std::string column1(const TrendAnalysisModel& model) {
    std::string joined;
    for (const std::string& text : IndicatorTexts(model.indicators())) {
        // Blanks go only between texts, so an empty list gives an empty string.
        joined += (joined.empty() ? "" : " ") + text;
    }
    return joined;
}

// The window's parameter texts into the model's parameters.
void read(TrendAnalysisModel& model, const AnalysisParameterTexts& texts,
          const RegionalSettings& regional = RegionalSettings::cLocale()) {
    ReadAnalysisParameters(texts, regional, model.parameters());
}

AnalysisParameterTexts texts(const char* threshold, const char* upper, const char* lower,
                             const char* filter) {
    // The order is threshold, upper, lower, filter.
    return {threshold, upper, lower, filter};
}

// These are the same texts AnalysisParameterTexts::atCreation gives for the C locale.
const AnalysisParameterTexts kAtCreation = texts("0.5", "100.0", "0.5", "5");

// Steady samples, steps, an episode begun while settling, a sign change, a skipped point and
// one out of band; with Threshold 0.5, band 1.0 < a < 99.5 and Filter(s) 2 it gives
// kEveryKindColumn.
const std::vector<Point> kEveryKind = {
    {50, 50}, {50, 50.8}, {50, 51},   {60, 60}, {60, 61}, {60, 60.9},
    {60, 59}, {200, 0},   {60, 59.2}, {0.5, 3}, {60, 60},
};
// The third value is the second count over the first in percent: 9 of 10 gives 90.00. The tenth to
// twelfth values divide the fourth, sixth and eighth counts by the second: 2 of 9 gives 22.22, and
// 3 of 9 gives 33.33.
const char* const kEveryKindColumn =
    "10 9 90.00 2 6 3 6 2 4 22.22 33.33 22.22 59.50 1.00 1.00 1.00";

// The model after the kEveryKind pass with filter 2, used as the baseline for cases that keep
// earlier results.
TrendAnalysisModel afterEveryKind() {
    TrendAnalysisModel model;
    read(model, texts("0.5", "100.0", "0.5", "2"));
    model.ComputeIndicators(twoSeries(kEveryKind));
    return model;
}

TEST(TrendAnalysisTexts, ComputesATrendWithEveryKindOfSample) {
    TrendAnalysisModel model;
    read(model, texts("0.5", "100.0", "0.5", "2"));
    // The band limits move in by the threshold: 100.0 - 0.5 gives 99.5, and 0.5 + 0.5 gives 1.0.
    EXPECT_EQ(model.parameters().FThreshold, 0.5);
    EXPECT_EQ(model.parameters().FUpperLimit, 99.5);
    EXPECT_EQ(model.parameters().FLowerLimit, 1.0);
    EXPECT_EQ(model.parameters().FFilterSamples, 2);
    const TrendDataSet data = twoSeries(kEveryKind);
    model.ComputeIndicators(data);
    EXPECT_EQ(column1(model), kEveryKindColumn);
    // A second computation from the same data replaces the results rather than adding to them.
    model.ComputeIndicators(data);
    EXPECT_EQ(column1(model), kEveryKindColumn) << "a second press gives the same results";
}

struct PassCase {
    const char* name;
    AnalysisParameterTexts parameters;
    std::vector<Point> points;
    const char* expected;  // grid column 1, rows 1 to 16
    // Rows of series 0 to mark as null.
    std::vector<size_t> nullRows = {};
};

// Seven steady samples deviating by +0.9 after a step, behind one steady sample deviating by +0.8.
const std::vector<Point> kSettling = {{50, 50.8}, {60, 60},   {60, 60.9}, {60, 60.9}, {60, 60.9},
                                      {60, 60.9}, {60, 60.9}, {60, 60.9}, {60, 60.9}};

TEST(TrendAnalysisTexts, CountsEverySampleKindInOnePass) {
    // For kSettling the ninth value goes 3, 2, 1 as the filter grows from 5 to 7. A filter of 0,
    // or a text that counts as 0 such as 2.5 or 2147483648, settles at once and gives 8. Negative
    // filters, down to the smallest int, hold it at 1.
    const PassCase cases[] = {
        {"ANewModelWithoutPointsShowsZeros",
         kAtCreation,
         {},
         "0 0 0.00 0 0 0 0 0 0 0.00 0.00 0.00 0.00 0.00 0.00 0.00"},
        {"ASkippedFirstPointStillGivesThePreviousValue",
         kAtCreation,
         {{200, 0}, {50, 50}},
         "1 1 100.00 1 0 0 0 0 0 100.00 0.00 0.00 150.00 0.00 0.00 0.00"},
        {"ValuesOnTheBandLimitsAreValidButOutOfBandAndMoveThePreviousValue",
         kAtCreation,
         {{50, 50}, {1.0, 5}, {50, 50}, {99.5, 90}, {50, 50}},
         "5 3 60.00 2 0 0 0 0 0 66.67 0.00 0.00 49.50 0.00 0.00 0.00"},
        {"AStepOrDeviationOfExactlyThresholdDoesNotCountAndEndsTheRun",
         kAtCreation,
         {{50, 50.75}, {50.5, 51.0}, {50.5, 51.25}},
         "3 3 100.00 0 2 2 2 2 2 0.00 66.67 66.67 0.50 0.75 0.75 0.75"},
        {"EpisodesBeginARunOrChangeItsSign",
         kAtCreation,
         {{50, 50.8}, {50, 50.9}, {50, 49.3}, {50, 50.6}},
         "4 4 100.00 0 4 3 4 3 4 0.00 75.00 75.00 0.00 0.90 0.90 0.90"},
        {"ASmallDeviationEndsTheRunSoTheNextExcursionIsAnEpisode",
         kAtCreation,
         {{50, 50.8}, {50, 50.1}, {50, 50.9}, {50, 49.3}, {50, 50.6}},
         "5 5 100.00 0 4 4 4 4 4 0.00 80.00 80.00 0.00 0.90 0.90 0.90"},
        {"FilterFiveSettlesAfterFiveSteadySamples", texts("0.5", "100.0", "0.5", "5"), kSettling,
         "9 9 100.00 1 8 2 8 1 3 11.11 22.22 11.11 10.00 0.90 0.90 0.90"},
        {"FilterSixSettlesOnTheSeventhSteadySample", texts("0.5", "100.0", "0.5", "6"), kSettling,
         "9 9 100.00 1 8 2 8 1 2 11.11 22.22 11.11 10.00 0.90 0.90 0.90"},
        {"FilterSevenDoesNotSettleWithinSevenSamples", texts("0.5", "100.0", "0.5", "7"), kSettling,
         "9 9 100.00 1 8 2 8 1 1 11.11 22.22 11.11 10.00 0.90 0.90 0.80"},
        {"FilterZeroIsSettledAtOnce", texts("0.5", "100.0", "0.5", "0"), kSettling,
         "9 9 100.00 1 8 2 8 2 8 11.11 22.22 22.22 10.00 0.90 0.90 0.90"},
        {"FilterTextThatIsNoWholeNumberCountsAsZero", texts("0.5", "100.0", "0.5", "2.5"),
         kSettling, "9 9 100.00 1 8 2 8 2 8 11.11 22.22 22.22 10.00 0.90 0.90 0.90"},
        {"FilterBeyondThirtyTwoBitsCountsAsZero", texts("0.5", "100.0", "0.5", "2147483648"),
         kSettling, "9 9 100.00 1 8 2 8 2 8 11.11 22.22 22.22 10.00 0.90 0.90 0.90"},
        {"ANegativeFilterNeverSettlesAgain", texts("0.5", "100.0", "0.5", "-1"), kSettling,
         "9 9 100.00 1 8 2 8 1 1 11.11 22.22 11.11 10.00 0.90 0.90 0.80"},
        {"TheSmallestFilterNeverSettlesAgain", texts("0.5", "100.0", "0.5", "-2147483648"),
         kSettling, "9 9 100.00 1 8 2 8 1 1 11.11 22.22 11.11 10.00 0.90 0.90 0.80"},
        {"UpperBelowLowerLeavesNoSampleInBand", texts("0.5", "1", "50", "5"), kEveryKind,
         "10 0 0.00 0 0 0 0 0 0 0.00 0.00 0.00 0.00 0.00 0.00 0.00"},
        {"NullPointsCountWithTheValueTheyHold",
         kAtCreation,
         {{50, 50}, {60, 60.8}},
         "2 2 100.00 1 1 0 0 0 0 50.00 0.00 0.00 10.00 0.80 0.00 0.00",
         {1}},
    };
    for (const PassCase& c : cases) {
        TrendAnalysisModel model;
        read(model, c.parameters);
        model.ComputeIndicators(twoSeries(c.points, c.nullRows));
        EXPECT_EQ(column1(model), c.expected) << c.name;
    }
}

struct KeepCase {
    const char* name;
    AnalysisParameterTexts parameters;
    std::vector<Point> points;
    const char* expected;
};

TEST(TrendAnalysisTexts, IndicatorsWithoutSamplesKeepThePreviousResults) {
    // Each case starts from the afterEveryKind results. With no valid sample only the first two
    // counts change. With valid but no in-band samples the counts change, but the rates and the
    // last four values stay.
    const KeepCase cases[] = {
        {"AnEmptyFirstSeriesChangesNothing", kAtCreation, {}, kEveryKindColumn},
        {"NoValidSampleChangesOnlyTheTwoCounts",
         kAtCreation,
         {{200, 1}, {200, 2}},
         "0 0 90.00 2 6 3 6 2 4 22.22 33.33 22.22 59.50 1.00 1.00 1.00"},
        {"NoInBandSampleKeepsTheRatesAndMaxima", texts("0.5", "1", "50", "5"), kEveryKind,
         "10 0 0.00 0 0 0 0 0 0 22.22 33.33 22.22 59.50 1.00 1.00 1.00"},
    };
    for (const KeepCase& c : cases) {
        // A fresh model per case, so that each one starts from kEveryKindColumn.
        TrendAnalysisModel model = afterEveryKind();
        read(model, c.parameters);
        model.ComputeIndicators(twoSeries(c.points));
        EXPECT_EQ(column1(model), c.expected) << c.name;
    }
}

TEST(TrendAnalysisTexts, ATextThatIsNoNumberStopsTheReadingAtItsField) {
    struct Case {
        const char* name;
        AnalysisParameterTexts parameters;
        const char* offending;
        AnalysisParameters expected;
    };
    const Case cases[] = {
        {"Threshold", texts("abc", "50", "10", "7"), "'abc'", {0.5, 99.5, 1.0, 5}},
        {"Upper", texts("1.0", "1,5", "10", "7"), "'1,5'", {1.0, 99.5, 1.0, 5}},
        {"Lower", texts("1.0", "50", "", "7"), "''", {1.0, 49.0, 1.0, 5}},
    };
    for (const Case& c : cases) {
        TrendAnalysisModel model;
        // Known parameters first, so the fields after the bad one can be checked as unchanged.
        read(model, kAtCreation);
        try {
            read(model, c.parameters);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const ConversionError& error) {
            EXPECT_NE(std::string(error.what()).find(c.offending), std::string::npos)
                << c.name << ": " << error.what();
        }
        const AnalysisParameters& p = model.parameters();
        EXPECT_EQ(p.FThreshold, c.expected.FThreshold) << c.name;
        EXPECT_EQ(p.FUpperLimit, c.expected.FUpperLimit) << c.name;
        EXPECT_EQ(p.FLowerLimit, c.expected.FLowerLimit) << c.name;
        EXPECT_EQ(p.FFilterSamples, c.expected.FFilterSamples) << c.name;
    }
}

TEST(TrendAnalysisTexts, TheTextsAtCreationFollowTheRegionalSeparator) {
    const AnalysisParameterTexts c =
        AnalysisParameterTexts::atCreation(RegionalSettings::cLocale());
    EXPECT_EQ(c.thresholdText, "0.5");
    EXPECT_EQ(c.upperText, "100.0");
    EXPECT_EQ(c.lowerText, "0.5");
    EXPECT_EQ(c.filterText, "5");

    RegionalSettings comma;
    // With a comma separator, 100,0 reads as 100, while 0.5 is no number and throws.
    comma.decimalSeparator = ',';
    TrendAnalysisModel model;
    const AnalysisParameterTexts regional = AnalysisParameterTexts::atCreation(comma);
    EXPECT_EQ(regional.upperText, "100,0");
    read(model, regional, comma);
    EXPECT_EQ(model.parameters().FUpperLimit, 99.5);
    EXPECT_EQ(model.parameters().FLowerLimit, 1.0);
    EXPECT_THROW(read(model, kAtCreation, comma), ConversionError);
}

TEST(TrendAnalysisTexts, AMissingSecondSeriesIsAListIndexError) {
    TrendDataSet oneSeries;
    oneSeries.AddRow(45000.0, std::vector<double>{50.0}, std::vector<uint8_t>{0});
    TrendDataSet noSeries;
    noSeries.RemoveAllSeries();
    // A data set with one series holding a point, or with no series at all, throws ListIndexError
    // and leaves the earlier results. A new data set, whose one series has no points, changes
    // nothing.
    for (const TrendDataSet* data : {&oneSeries, &noSeries}) {
        TrendAnalysisModel model = afterEveryKind();
        EXPECT_THROW(model.ComputeIndicators(*data), ListIndexError);
        EXPECT_EQ(column1(model), kEveryKindColumn);
    }
    TrendAnalysisModel model = afterEveryKind();
    model.ComputeIndicators(TrendDataSet());
    EXPECT_EQ(column1(model), kEveryKindColumn) << "one series without points is no error";
}

TEST(TrendAnalysisTexts, ShowsLargeValuesWithoutExponentOrGrouping) {
    TrendAnalysisModel model;
    // Threshold 0.001 and a band from -1e9 to 1e9 let the large deviation count, and filter 0
    // settles at once.
    read(model, texts("0.001", "1e9", "-1e9", "0"));
    model.ComputeIndicators(twoSeries({{0, 0.2}, {0, -1234567.891}}));
    // Two decimals, with no exponent and no thousands separator: the deviation of -1234567.891
    // shows as 1234567.89.
    EXPECT_EQ(column1(model),
              "2 2 100.00 0 2 2 2 2 2 0.00 100.00 100.00 0.00 1234567.89 1234567.89 1234567.89");
}

}  // namespace
