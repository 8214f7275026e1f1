#include "TrendViewState.h"

#include "TrendErrors.h"

namespace trend {

std::string& ValueGrid::cell(int row) {
    if (row < 0 || row >= RowCount()) {
        throw ListIndexError("grid row " + std::to_string(row) + " out of range (" +
                             std::to_string(RowCount()) + " rows)");
    }
    return Cells[static_cast<size_t>(row)];
}

}  // namespace trend
