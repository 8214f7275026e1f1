/*
 * Checks TrendDataSet. A new set starts with one empty design series, and new series take palette
 * colours that are not in use. Rows earlier than the last point wait as pending until they are
 * placed after every point of the same time. RemoveRows takes rows out of every series. addRow
 * pads the null marks with zeros up to the number of values, and valuesOf and nullsOf read a
 * series back for comparison.
 */
#include <gtest/gtest.h>

#include "TrendDataSet.h"
#include "TrendErrors.h"

using namespace trend;

namespace {

void addRow(TrendDataSet& data, double x, std::vector<double> values,
            std::vector<uint8_t> nulls = {}) {
    nulls.resize(values.size(), 0);
    data.AddRow(x, values, nulls);
}

std::vector<double> valuesOf(const TrendSeries& s) {
    std::vector<double> values(s.Count());
    s.readValues(0, values.size(), values.data());
    return values;
}

TEST(TrendDataSet, StartsWithTheEmptyDesignSeries) {
    TrendDataSet data;
    // Even with nothing added there is one series, and it is the one Series1 returns.
    EXPECT_EQ(data.SeriesCount(), 1u);
    EXPECT_EQ(data.SeriesHandle(0), data.Series1());
    EXPECT_EQ(data.Series(0).Count(), 0u);
    EXPECT_EQ(data.MinXValue(), 0.0);
    EXPECT_EQ(data.MaxXValue(), 0.0);
    EXPECT_EQ(data.Series(0).MinYValue(), 0.0);
    EXPECT_EQ(data.Series(0).Format.Pointer.Style, psCircle);
    // An index past the last series throws ListIndexError.
    EXPECT_THROW(data.Series(1), ListIndexError);
}

TEST(TrendDataSet, NewSeriesTakeTheFirstFreePaletteColour) {
    // The palette comes first and the chart's own colour second; the design series has already
    // taken 0x01.
    TrendDataSet data({0x01, 0x02, 0x03, 0x04}, 0x02, 0x05);
    data.AddSeries(std::make_shared<TrendSeries>());
    data.AddSeries(std::make_shared<TrendSeries>());
    EXPECT_EQ(data.Series(0).SeriesColor, 0x01u);
    EXPECT_EQ(data.Series(1).SeriesColor, 0x03u) << "the chart's own colour is passed over";
    EXPECT_EQ(data.Series(2).SeriesColor, 0x04u);
}

// The set-up replaces white and yellow after the series are added; the colour so freed is
// the first one free for the next series, and colours in use stay in use however they came.
TEST(TrendDataSet, AColourFreedByARecolouredSeriesIsGivenAgain) {
    TrendDataSet data({0x01, 0x02, 0x03, 0x04}, 0x10, 0x10);
    data.AddSeries(std::make_shared<TrendSeries>());  // 0x02
    data.AddSeries(std::make_shared<TrendSeries>());  // 0x03
    // Series 1 moves off the palette and series 0 takes 0x04, which is already used by series 2.
    // This leaves 0x01 and 0x02 free.
    data.Series(1).SeriesColor = 0x99;
    data.Series(0).SeriesColor = 0x04;
    data.AddSeries(std::make_shared<TrendSeries>());
    EXPECT_EQ(data.Series(3).SeriesColor, 0x01u) << "the design series gave up 0x01";
    data.AddSeries(std::make_shared<TrendSeries>());
    EXPECT_EQ(data.Series(4).SeriesColor, 0x02u) << "series 1 gave up 0x02";
    data.AddSeries(std::make_shared<TrendSeries>());
    // Series 0 to 4 now hold 0x04, 0x99, 0x03, 0x01 and 0x02, so every palette colour is in use
    // and the choice falls back to palette position 1.
    EXPECT_EQ(data.Series(5).SeriesColor, 0x02u)
        << "every colour in use: the colour at the position of the series count, 5 mod 4";
}

TEST(TrendDataSet, EarlierPointsGoAfterEveryPointOfTheSameTime) {
    TrendDataSet data;
    data.AddSeries(std::make_shared<TrendSeries>());
    addRow(data, 10, {1, 10});
    addRow(data, 20, {2, 20});
    addRow(data, 30, {3, 30}, {0, 1});
    // Time 20 is earlier than the last point, 30, so this row waits. The later time-20 row also
    // waits, and both go after the time-20 row already placed, in the order they were added.
    addRow(data, 20, {4, 40}, {1, 0});  // before the last point: pending until committed
    addRow(data, 5, {5, 50});
    addRow(data, 40, {6, 60});
    addRow(data, 20, {7, 70});
    data.commitPending();
    EXPECT_EQ(std::vector<double>(data.times().begin(), data.times().end()),
              (std::vector<double>{5, 10, 20, 20, 20, 30, 40}));
    EXPECT_EQ(valuesOf(data.Series(0)), (std::vector<double>{5, 1, 2, 4, 7, 3, 6}));
    EXPECT_EQ(valuesOf(data.Series(1)), (std::vector<double>{50, 10, 20, 40, 70, 30, 60}));
    // The null marks move with their points: series 0's mark, at time 20 with value 4, ends at
    // index 3, and series 1's, at time 30, ends at index 5.
    EXPECT_TRUE(data.Series(0).IsNull(3));
    EXPECT_TRUE(data.Series(1).IsNull(5));
    EXPECT_EQ(data.Series(0).NullCount(), 1u);
    EXPECT_EQ(data.Series(1).NullCount(), 1u);
    EXPECT_EQ(data.Series(0).MinYValue(), 1.0);
    EXPECT_EQ(data.Series(1).MaxYValue(), 70.0);
    // A null point has no colour of its own; other points take the default.
    EXPECT_EQ(data.Series(0).ValueColor(3), clNone);
    EXPECT_EQ(data.Series(0).ValueColor(2), clDefault);
}

TEST(TrendDataSet, AnEarlierBlockMergesInFrontOfAMillionPoints) {
    TrendDataSet data;
    for (int j = 0; j < 1000000; ++j) {
        // Every thousandth point is null, which makes 1000 marks; the earlier block adds one more
        // at j 10.
        addRow(data, 1000.0 + j, {static_cast<double>(j)}, {static_cast<uint8_t>(j % 1000 == 0)});
    }
    for (int j = 0; j < 1000; ++j) {
        addRow(data, j, {-1.0 - j}, {static_cast<uint8_t>(j == 10)});
    }
    // All 1000 earlier points come before time 1000.0, so they go in front, and every earlier mark
    // moves on 1000 places, from 0 to 1000 and from 1000 to 2000.
    data.commitPending();
    ASSERT_EQ(data.Count(), 1001000u);
    EXPECT_TRUE(std::is_sorted(data.times().begin(), data.times().end()));
    EXPECT_EQ(data.Series(0).YValue(0), -1.0);
    EXPECT_EQ(data.Series(0).YValue(1000), 0.0);
    EXPECT_TRUE(data.Series(0).IsNull(10));
    EXPECT_TRUE(data.Series(0).IsNull(1000));
    EXPECT_TRUE(data.Series(0).IsNull(2000));
    EXPECT_EQ(data.Series(0).NullCount(), 1001u);
}

TEST(TrendDataSet, RemovingAllSeriesKeepsTheDesignSeriesAsTemplate) {
    TrendDataSet data;
    addRow(data, 1, {1});
    // Removing all series leaves no series and no points, but Series1 is kept as a template for
    // the format.
    data.RemoveAllSeries();
    EXPECT_EQ(data.SeriesCount(), 0u);
    EXPECT_EQ(data.Count(), 0u);
    ASSERT_TRUE(data.Series1());
    auto created = std::make_shared<TrendSeries>();
    created->AssignFormat(*data.Series1());
    // The default pointer size of the design series is carried over by AssignFormat.
    EXPECT_EQ(created->Format.Pointer.HorizSize, 3);
    data.AddSeries(created);
    EXPECT_EQ(data.Series(0).Count(), 0u);
}

}  // namespace

namespace {

std::vector<uint32_t> nullsOf(const TrendSeries& s) {
    std::vector<uint32_t> nulls;
    // The loop ends once nextNull returns an index at or past Count().
    for (size_t j = s.nextNull(0); j < s.Count(); j = s.nextNull(j + 1)) {
        nulls.push_back(static_cast<uint32_t>(j));
    }
    return nulls;
}

}  // namespace

// Taking rows out keeps the null marks on their points and the extents true to what is left;
// pending earlier points are placed first, so the indices are those of the whole data set.
TEST(TrendDataSet, RemoveRowsTakesPointsOutOfEverySeries) {
    struct Case {
        const char* name;
        size_t first;
        size_t count;
        std::vector<double> times;
        std::vector<double> values;  // of series 0
        std::vector<uint32_t> nulls;
        double low;
        double high;
    };
    // Placed, the rows have times 1 to 5 with values 10, -7, 30, 40, 99 and marks at 1 and 4. The
    // expected extents include the values of null points, as the low of -7 shows, and an empty
    // series gives 0 for both.
    const Case cases[] = {
        {"none", 2, 0, {1, 2, 3, 4, 5}, {10, -7, 30, 40, 99}, {1, 3}, -7, 99},
        {"the last row, which held the largest value",
         4,
         1,
         {1, 2, 3, 4},
         {10, -7, 30, 40},
         {1, 3},
         -7,
         40},
        {"a row among others, which held the smallest value and a null mark",
         1,
         1,
         {1, 3, 4, 5},
         {10, 30, 40, 99},
         {2},
         10,
         99},
        {"the rows from the middle on", 2, 3, {1, 2}, {10, -7}, {1}, -7, 10},
        {"all", 0, 5, {}, {}, {}, 0, 0},
    };
    for (const Case& c : cases) {
        TrendDataSet data;
        addRow(data, 1, {10});
        addRow(data, 2, {-7}, {1});
        addRow(data, 3, {30});
        addRow(data, 5, {99});
        // Time 4 is earlier than 5, so it waits; RemoveRows places it first, so its index counts
        // it.
        addRow(data, 4, {40}, {1});  // pending until it is placed
        const uint64_t revision = data.revision();
        data.RemoveRows(c.first, c.count);
        EXPECT_EQ(std::vector<double>(data.times().begin(), data.times().end()), c.times) << c.name;
        EXPECT_EQ(valuesOf(data.Series(0)), c.values) << c.name;
        EXPECT_EQ(nullsOf(data.Series(0)), c.nulls) << c.name;
        EXPECT_EQ(data.Series(0).MinYValue(), c.low) << c.name;
        EXPECT_EQ(data.Series(0).MaxYValue(), c.high) << c.name;
        // The revision changes even when no rows are removed.
        EXPECT_NE(data.revision(), revision) << c.name << ": views that cache see the change";
    }
    // Across sealed blocks: the same as the rows never added.
    TrendDataSet many;
    TrendDataSet without;
    for (int r = 0; r < 1000; ++r) {
        const double value = r % 7 == 0 ? 0.0 : r * 0.5;
        const uint8_t isNull = r % 7 == 0 ? 1 : 0;
        addRow(many, r, {value}, {isNull});
        if (r < 300 || r >= 700) {
            addRow(without, r, {value}, {isNull});
        }
    }
    // Rows 300 to 699 span several blocks; the result must match a set to which they were never
    // added.
    many.RemoveRows(300, 400);
    EXPECT_EQ(std::vector<double>(many.times().begin(), many.times().end()),
              std::vector<double>(without.times().begin(), without.times().end()));
    EXPECT_EQ(valuesOf(many.Series(0)), valuesOf(without.Series(0)));
    EXPECT_EQ(nullsOf(many.Series(0)), nullsOf(without.Series(0)));
    EXPECT_EQ(many.Series(0).MaxYValue(), without.Series(0).MaxYValue());
    TrendDataSet data;
    addRow(data, 1, {10});
    EXPECT_THROW(data.RemoveRows(1, 1), ListIndexError);
    // A start past the end throws even when no rows are to be removed.
    EXPECT_THROW(data.RemoveRows(2, 0), ListIndexError);
}
