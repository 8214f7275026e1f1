#pragma once

#include <string>

#include "Regional.h"
#include "TrendViewState.h"

namespace trend {

// Ctrl+Shift+C: the points inside the time window on view, as "Copy Data" writes them (the
// header included, null points of the first series left out). The points are found by their
// times, so the cost is that of the rows written.
std::string VisibleWindowText(const TrendViewState& state, const RegionalSettings& regional);

}  // namespace trend
