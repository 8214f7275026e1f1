#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "TrendDataSet.h"

namespace trend {

// Smallest and largest drawn value of every block of kBlock points of one series, so that a
// view of a million points finds each pixel column's extent without reading every point.
// Null points are left out of the extents, as the drawing leaves them out. Each block also
// keeps the sum and the number of its non-null values, for means over long stretches.
class SeriesLodIndex {
public:
    static constexpr size_t kBlock = 256;

    void rebuild(const TrendSeries& series);

    struct Extent {
        double low;
        double high;
        bool any;  // a drawn value was found
    };
    // Extent of the values of points [from, to), null points left out.
    Extent extent(const TrendSeries& series, size_t from, size_t to) const;
    // The same with the values stored at null points taken in.
    Extent extentWithNulls(const TrendSeries& series, size_t from, size_t to) const;

    struct Sum {
        double sum;
        size_t count;  // non-null points summed
    };
    // Sum of the values of points [from, to), null points left out.
    Sum sum(const TrendSeries& series, size_t from, size_t to) const;

private:
    std::vector<double> low_;
    std::vector<double> high_;
    std::vector<uint8_t> hasNull_;
    std::vector<double> sum_;
    std::vector<uint32_t> count_;
};

}  // namespace trend
