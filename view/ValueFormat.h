#pragma once

#include <string>

#include "Regional.h"

namespace trend {

// A number written with an axis value format: "0" digits before the point give the least
// number of integer digits (none: a value below 1 starts with the point, as in ".500"), "0"
// digits after it the number of decimals. The point is written as the regional separator.
std::string FormatFloat(const std::string& pattern, double value, const RegionalSettings& regional);

}  // namespace trend
