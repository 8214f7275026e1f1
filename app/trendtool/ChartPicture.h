#pragma once

#include <string>

#include "Regional.h"
#include "TrendViewState.h"

namespace trendtool {

enum class PictureFormat { Png, Pdf };

// The chart of state as the window draws it (title, legend, series, the three axes, the point
// count and the texts at the window's ends), width x height pixels, encoded as a PNG image or
// a one-page PDF document of that size at the screen's resolution. Starts the window toolkit
// on its offscreen platform, so it needs no display; call it at most once in a process.
std::string DrawChartPicture(const trend::TrendViewState& state,
                             const trend::RegionalSettings& regional, PictureFormat format,
                             int width, int height);

}  // namespace trendtool
