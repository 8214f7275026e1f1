#pragma once

#include <vector>

namespace trend {

// The ticks of the time axis (days) for the window low .. high, about count of them: at steps a
// reader of a time axis expects (seconds up to two weeks, then whole calendar months and years,
// on the first of a month), never closer together than (high - low) / count, so that labels as
// wide as count was worked out for never overlap; none closer than margin (days) to either end.
std::vector<double> TimeAxisTicks(double low, double high, int count, double margin);

}  // namespace trend
