/*
 * Gives bounds-checked access to the value grid's cells, and the time span beyond which the chart
 * leaves two neighbouring points unjoined.
 */
#include "TrendViewState.h"

#include "TrendErrors.h"

#include <algorithm>

namespace trend {

std::string& ValueGrid::cell(int row) {
    if (row < 0 || row >= RowCount()) {
        throw ListIndexError("grid row " + std::to_string(row) + " out of range (" +
                             std::to_string(RowCount()) + " rows)");
    }
    return Cells[static_cast<size_t>(row)];
}

double GapJoinLimitDays(const TrendViewState& state) {
    const double d = static_cast<double>(state.FDecimationSeconds);
    // For example, decimation 5 s and sample interval 30 s give max(20, 60) = 60 s, which is then
    // turned into days.
    return std::max(2.0 * d + 10.0, 2.0 * state.sampleIntervalSeconds) / 86400.0;
}

}  // namespace trend
