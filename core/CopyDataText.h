#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "Regional.h"
#include "TrendDataSet.h"

namespace trend {

// "Copy Data": a header of "Date Time" and the series titles, then one line per point of the
// first series that is not a null point; tab-separated, CR LF after every line. Times and
// values in the regional texts. Only the points with an index from first up to but not
// including end are written (end past the last point stands for all after first); the header
// is always written.
std::string CopyDataText(const TrendDataSet& data, const RegionalSettings& regional,
                         size_t first = 0, size_t end = SIZE_MAX);

}  // namespace trend
