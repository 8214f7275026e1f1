#pragma once

#include "TrendColors.h"

namespace trend {

// The contrast every series colour has at least against the chart's white background, the
// least the accessibility guidelines ask for lines and other graphics.
inline constexpr double kLeastSeriesContrast = 3.0;

// Relative luminance of a colour (0x00BBGGRR), 0 for black to 1 for white, as the WCAG
// defines it from the sRGB components.
double RelativeLuminance(TColor color);

// Contrast ratio of a colour against white: 1 (white) to 21 (black).
double ContrastOnWhite(TColor color);

// The colour a series is drawn in: its own where that stands out at least 3:1 against white;
// otherwise the same hue, darkened just enough to do so.
TColor ShownSeriesColor(TColor color);

}  // namespace trend
