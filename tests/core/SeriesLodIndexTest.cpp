#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "SeriesLodIndex.h"
#include "TrendDataSet.h"

using namespace trend;

namespace {

// One series of n points with value f(j); points for which isNull(j) holds are null.
template <typename Value, typename Null>
TrendDataSet seriesOf(size_t n, Value f, Null isNull) {
    TrendDataSet data;
    for (size_t j = 0; j < n; ++j) {
        const std::vector<double> value{f(j)};
        const std::vector<uint8_t> null{static_cast<uint8_t>(isNull(j) ? 1 : 0)};
        data.AddRow(static_cast<double>(j), value, null);
    }
    return data;
}

TEST(SeriesLodIndex, ExtentsAndSumsMatchAPlainScanAndLeaveNullPointsOut) {
    const size_t n = 5 * SeriesLodIndex::kBlock + 17;
    // A null point carries the value before it; spikes on null points must not show.
    const TrendDataSet data = seriesOf(
        n, [](size_t j) { return j % 97 == 0 ? 1e9 : std::sin(static_cast<double>(j)); },
        [](size_t j) { return j % 97 == 0 || (j >= 600 && j < 900); });
    const TrendSeries& series = data.Series(0);
    const SeriesLodIndex& index = data.BlockIndex(series);
    const size_t ranges[][2] = {{0, n},     {1, 2},      {3, 700}, {255, 257},
                                {600, 900}, {512, 1024}, {899, n}, {10, 10}};
    for (const auto& r : ranges) {
        SeriesLodIndex::Extent want{INFINITY, -INFINITY, false};
        for (size_t j = r[0]; j < r[1]; ++j) {
            if (!series.IsNull(j)) {
                want.low = std::min(want.low, series.YValue(j));
                want.high = std::max(want.high, series.YValue(j));
                want.any = true;
            }
        }
        // The sum and count of the same points, for means between the chart's cursors; the
        // block sums are added in another order, so they match to rounding.
        double sum = 0.0;
        size_t count = 0;
        for (size_t j = r[0]; j < r[1]; ++j) {
            if (!series.IsNull(j)) {
                sum += series.YValue(j);
                ++count;
            }
        }
        const auto summed = index.sum(series, r[0], r[1]);
        EXPECT_EQ(summed.count, count) << r[0] << ".." << r[1];
        EXPECT_NEAR(summed.sum, sum, 1e-9) << r[0] << ".." << r[1];
        const auto got = index.extent(series, r[0], r[1]);
        EXPECT_EQ(got.any, want.any) << r[0] << ".." << r[1];
        if (want.any) {
            EXPECT_EQ(got.low, want.low) << r[0] << ".." << r[1];
            EXPECT_EQ(got.high, want.high) << r[0] << ".." << r[1];
        }
        // Taking the values stored at null points in, as axis fitting does.
        double low = INFINITY;
        double high = -INFINITY;
        for (size_t j = r[0]; j < r[1]; ++j) {
            low = std::min(low, series.YValue(j));
            high = std::max(high, series.YValue(j));
        }
        const auto all = index.extentWithNulls(series, r[0], r[1]);
        EXPECT_EQ(all.any, r[0] < r[1]);
        if (all.any) {
            EXPECT_EQ(all.low, low) << r[0] << ".." << r[1];
            EXPECT_EQ(all.high, high) << r[0] << ".." << r[1];
        }
    }
}

TEST(SeriesLodIndex, TheIndexFollowsAppendedAndMergedPoints) {
    TrendDataSet data = seriesOf(
        600, [](size_t j) { return static_cast<double>(j); }, [](size_t) { return false; });
    EXPECT_EQ(data.BlockIndex(data.Series(0)).extent(data.Series(0), 0, 600).high, 599);
    data.AddRow(1000.0, std::vector<double>{5000}, std::vector<uint8_t>{0});
    EXPECT_EQ(data.BlockIndex(data.Series(0)).extent(data.Series(0), 0, 601).high, 5000);
    // An earlier point moves every later one a place on, across the block borders.
    data.AddRow(-5.0, std::vector<double>{-7}, std::vector<uint8_t>{0});
    data.commitPending();
    const SeriesLodIndex& index = data.BlockIndex(data.Series(0));
    EXPECT_EQ(index.extent(data.Series(0), 0, 602).low, -7);
    EXPECT_EQ(index.extent(data.Series(0), 256, 512).low, 255);
    EXPECT_EQ(index.extent(data.Series(0), 256, 512).high, 510);
}

TEST(SeriesLodIndex, AllNullBlocksHaveNoExtent) {
    const TrendDataSet data = seriesOf(
        3 * SeriesLodIndex::kBlock, [](size_t) { return 5.0; }, [](size_t) { return true; });
    const SeriesLodIndex& index = data.BlockIndex(data.Series(0));
    EXPECT_FALSE(index.extent(data.Series(0), 0, data.Count()).any);
    EXPECT_EQ(index.sum(data.Series(0), 0, data.Count()).count, 0u);
}

}  // namespace
