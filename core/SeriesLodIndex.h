#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "NullBits.h"

namespace trend {

class TrendSeries;

// Smallest and largest drawn value of every block of kBlock points of one series, so that a
// view of a million points finds each pixel column's extent without reading every point.
// Null points are left out of the extents, as the drawing leaves them out. Each block also
// keeps the sum and the number of its non-null values, for means over long stretches. The
// series adds a block's entry when the block is full; the points after the last full block
// are read from the series.
class SeriesLodIndex {
public:
    static constexpr size_t kBlock = CompactColumn::kBlock;

    // The entry of the next block: its kBlock values and its null mask (nullptr: none).
    void addBlock(const double* values, const NullBits::Mask* nulls);
    // The entries of the first `blocks` blocks.
    SeriesLodIndex prefix(size_t blocks) const;
    void truncate(size_t blocks);
    void clear() { *this = SeriesLodIndex(); }
    size_t memoryBytes() const;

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
