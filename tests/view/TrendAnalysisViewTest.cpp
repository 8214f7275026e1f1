/*
 * Checks the analysis view's grid: column 0 holds the indicator titles, column 1 the indicator
 * texts computed from a data set and four parameter texts, and every further column stays blank.
 * twoSeries builds the data sets, and column joins one grid column into a single string so a whole
 * column compares at once. Construction throws ListIndexError when series 1 is missing and
 * ConversionError when a parameter text is no number. A failed Recompute leaves both the shown
 * texts and the model's parameters as they were.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TrendAnalysisView.h"
#include "TrendErrors.h"

using namespace trend;

namespace {

// Series 0 (the design series) and series 1, one point per pair of values, a minute apart.
TrendDataSet twoSeries(const std::vector<std::pair<double, double>>& points) {
    TrendDataSet data;
    // A default data set already holds the design series, as the empty-set test relies on, so this
    // adds series 1 and each row carries two values.
    data.AddSeries(std::make_shared<TrendSeries>());
    for (size_t i = 0; i < points.size(); ++i) {
        // X is in days, so 1/1440 is one minute: row 3 lies at 45000 + 3/1440.
        data.AddRow(45000.0 + static_cast<double>(i) / 1440.0,
                    std::vector<double>{points[i].first, points[i].second},
                    std::vector<uint8_t>{0, 0});
    }
    return data;
}

// Steps, steady samples, a skipped point and one out of band.
const std::vector<std::pair<double, double>> kTrend = {
    {50, 50}, {50, 50.8}, {50, 51},   {60, 60}, {60, 61}, {60, 60.9},
    {60, 59}, {200, 0},   {60, 59.2}, {0.5, 3}, {60, 60},
};

// Parameter texts in the order threshold, upper, lower and a fourth value, as the conversion cases
// below name them, written in the C locale's notation.
const AnalysisParameterTexts kFilterTwo = {"0.5", "100.0", "0.5", "2"};

std::string column(const TrendAnalysisView& view, int index) {
    std::string joined;
    for (int row = 0; row < TrendAnalysisView::kRowCount; ++row) {
        // No space goes before row 0, so column 1, whose row 0 is empty, starts with a space: " 10
        // 9 ...".
        joined += (row == 0 ? "" : " ") + view.Cell(index, row);
    }
    return joined;
}

TEST(TrendAnalysisView, OpensWithTheTitlesAndTheIndicatorsOfTheTrend) {
    const TrendDataSet data = twoSeries(kTrend);
    const TrendAnalysisView view(data, RegionalSettings::cLocale(), kFilterTwo);
    EXPECT_EQ(column(view, 0),
              "Tag TSample VSample VS/TS(%) SPDVI DVI DVSP DVSPI DVSP5 DVSPI5 SPR(%) DVSPR(%) "
              "DVSP5R(%) SPDVMAX DVMAX DVSPMAX DVSPMAX5");
    EXPECT_EQ(column(view, 1), " 10 9 90.00 2 6 3 6 2 4 22.22 33.33 22.22 59.50 1.00 1.00 1.00");
    for (int c = 2; c < TrendAnalysisView::kColumnCount; ++c) {
        EXPECT_EQ(column(view, c), std::string(TrendAnalysisView::kRowCount - 1, ' ')) << c;
    }
}

TEST(TrendAnalysisView, OpensOverADataSetWithoutPointsWithZeros) {
    const TrendDataSet data;  // the design series alone
    const TrendAnalysisView view(data, RegionalSettings::cLocale(),
                                 AnalysisParameterTexts::atCreation(RegionalSettings::cLocale()));
    // With no points every indicator, ratios such as VS/TS(%) included, shows zero in its own
    // format.
    EXPECT_EQ(column(view, 1), " 0 0 0.00 0 0 0 0 0 0 0.00 0.00 0.00 0.00 0.00 0.00 0.00");
}

TEST(TrendAnalysisView, DoesNotOpenWithoutTwoSeriesOrWithAParameterThatIsNoNumber) {
    struct Case {
        const char* name;
        void (*prepare)(TrendDataSet&);
        AnalysisParameterTexts texts;
        bool conversion;  // a ConversionError, else a ListIndexError
    };
    auto trend = [](TrendDataSet& data) { data = twoSeries(kTrend); };
    // NoSeriesAtAll removes even the design series, and OneSeriesWithPoints gives the design
    // series a point without adding series 1; both expect ListIndexError. "0,5" fails because the
    // C locale's separator is a point.
    const Case cases[] = {
        {"NoSeriesAtAll", [](TrendDataSet& data) { data.RemoveAllSeries(); }, kFilterTwo, false},
        {"OneSeriesWithPoints",
         [](TrendDataSet& data) {
             data.AddRow(45000.0, std::vector<double>{50.0}, std::vector<uint8_t>{0});
         },
         kFilterTwo, false},
        {"ThresholdIsNoNumber", trend, {"0.5x", "100.0", "0.5", "2"}, true},
        {"UpperIsNoNumber", trend, {"0.5", "", "0.5", "2"}, true},
        {"LowerIsNoNumber", trend, {"0.5", "100.0", "0,5", "2"}, true},
    };
    for (const Case& c : cases) {
        TrendDataSet data;
        c.prepare(data);
        if (c.conversion) {
            EXPECT_THROW(TrendAnalysisView(data, RegionalSettings::cLocale(), c.texts),
                         ConversionError)
                << c.name;
        } else {
            EXPECT_THROW(TrendAnalysisView(data, RegionalSettings::cLocale(), c.texts),
                         ListIndexError)
                << c.name;
        }
    }
}

TEST(TrendAnalysisView, AFailedRecomputeLeavesEverythingAsItWas) {
    const TrendDataSet data = twoSeries(kTrend);
    TrendAnalysisView view(data, RegionalSettings::cLocale(), kFilterTwo);
    const std::string before = column(view, 1);

    // Threshold is read before the faulty Upper: it must not take effect either.
    EXPECT_THROW(view.Recompute({"1.0", "1OO", "0.5", "2"}), ConversionError);
    EXPECT_EQ(column(view, 1), before);
    // The threshold keeps kFilterTwo's 0.5, not the 1.0 read before the error.
    EXPECT_EQ(view.model().parameters().FThreshold, 0.5);

    const AnalysisParameterTexts corrected = {"1.0", "100", "0.5", "2"};
    view.Recompute(corrected);
    // The expected column comes from a fresh model run through the same parsing and indicator
    // code, with a space before each text to match column's empty row 0.
    TrendAnalysisModel fresh;
    ReadAnalysisParameters(corrected, RegionalSettings::cLocale(), fresh.parameters());
    fresh.ComputeIndicators(data);
    std::string expected;
    for (const std::string& text : IndicatorTexts(fresh.indicators())) {
        expected += " " + text;
    }
    // The new threshold must change at least one indicator, or the last check would prove nothing.
    EXPECT_NE(expected, before);
    EXPECT_EQ(column(view, 1), expected);
}

}  // namespace
