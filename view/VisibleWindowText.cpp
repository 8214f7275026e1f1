/*
 * Copies the points inside the time window by passing their index range to CopyDataText as the
 * half-open span first to last + 1.
 */
#include "VisibleWindowText.h"

#include "CopyDataText.h"
#include "ValueAxisRules.h"

namespace trend {

std::string VisibleWindowText(const TrendViewState& state, const RegionalSettings& regional) {
    if (state.data.SeriesCount() == 0) {
        // With no series, the whole data set's form is used.
        return CopyDataText(state.data, regional);
    }
    const DisplayedRange range = DisplayedIndexes(state.data, state.timeAxis);
    if (range.first > range.last) {
        // An empty window passes the empty span 0 to 0.
        return CopyDataText(state.data, regional, 0, 0);
    }
    return CopyDataText(state.data, regional, range.first, range.last + 1);
}

}  // namespace trend
