/*
 * Copies a data set's times and series values into flat buffers a block of rows at a time. The
 * constructor checks that the times and every series hold at least rows points, and read then
 * fills times_[k] and values_[i * kBlock + k] for each series i.
 */
#include "RowBlockReader.h"

#include <string>

#include "TrendErrors.h"

namespace trend {

RowBlockReader::RowBlockReader(const TrendDataSet& data, size_t rows)
    : data_(data), times_(kBlock), values_(data.SeriesCount() * kBlock) {
    if (data.Count() < rows) {
        throw ListIndexError("the data set holds " + std::to_string(data.Count()) + " times for " +
                             std::to_string(rows) + " points");
    }
    for (size_t i = 0; i < data.SeriesCount(); ++i) {
        if (data.Series(i).Count() < rows) {
            throw ListIndexError("series " + std::to_string(i) +
                                 " holds fewer points than the first");
        }
    }
}

void RowBlockReader::read(size_t first, size_t count) {
    data_.times().read(first, count, times_.data());
    for (size_t i = 0; i < data_.SeriesCount(); ++i) {
        data_.Series(i).readValues(first, count, values_.data() + i * kBlock);
    }
}

}  // namespace trend
