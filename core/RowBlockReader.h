#pragma once

#include <cstddef>
#include <vector>

#include "TrendDataSet.h"

namespace trend {

// Reads the rows of a data set a block at a time: the times and the values of every series
// for up to kBlock rows, for writers that go through all points row by row.
class RowBlockReader {
public:
    static constexpr size_t kBlock = CompactColumn::kBlock;

    // The rows of the data set up to rows (every series must hold that many points).
    RowBlockReader(const TrendDataSet& data, size_t rows);

    // Reads rows [first, first + count), count <= kBlock.
    void read(size_t first, size_t count);
    double time(size_t k) const { return times_[k]; }
    double value(size_t series, size_t k) const { return values_[series * kBlock + k]; }

private:
    const TrendDataSet& data_;
    std::vector<double> times_;
    std::vector<double> values_;
};

}  // namespace trend
