#pragma once

#include <string>

#include "Regional.h"

namespace trend {

// A number written with an axis value format: "0" digits before the point give the least
// number of integer digits (none: a value below 1 starts with the point, as in ".500"), "0"
// digits after it the number of decimals. The point is written as the regional separator.
std::string FormatFloat(const std::string& pattern, double value, const RegionalSettings& regional);

// The longest tick label written with the axis value format; a longer one would squeeze the plot.
inline constexpr size_t kLongestTickText = 12;

// A tick label of a value axis: the value in the axis value format, or, where that would take
// more than kLongestTickText characters, in exponent notation ("1.5E+249") with as many digits
// as tell it from its neighbours step apart.
std::string AxisTickText(const std::string& pattern, double value, double step,
                         const RegionalSettings& regional);

}  // namespace trend
