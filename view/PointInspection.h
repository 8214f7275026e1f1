#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "Regional.h"
#include "TrendViewState.h"

namespace trend {

// One axis of the plot as pixels: lower..upper of the axis spread over length pixels from
// start; a vertical axis grows upwards (its pixels run the other way).
struct AxisPixels {
    double lower = 0.0;
    double upper = 1.0;
    double start = 0.0;
    double length = 1.0;
    bool vertical = false;

    double toPixel(double value) const;
    double fromPixel(double pixel) const;
};

// The plot's three axes as pixels.
struct PlotPixels {
    AxisPixels time;
    AxisPixels left;
    AxisPixels right;
};

// The index of the point nearest in time to t (days), the earlier one of two as near; times
// ascend and hold at least one point.
size_t NearestPointIndex(const TimeView& times, TDateTime t);

// A press on a series: the series and the point of it nearest the press in time.
struct SeriesHit {
    size_t seriesIndex = 0;
    size_t valueIndex = 0;
};

// The series whose drawn line or point lies within tolerance pixels of the press at (x, y),
// the one drawn last (on top) first; hidden series and null points are passed over. The times
// are sorted, so only the points within tolerance of x in time are looked at.
std::optional<SeriesHit> FindSeriesAt(const TrendViewState& state, const PlotPixels& plot, double x,
                                      double y, double tolerance);

// A left or middle press on a series: the hint, the time of the point and every series'
// value at that index in the value grid. Remembers the series for the series menu.
void ShowClickedPoint(TrendViewState& state, const SeriesHit& hit,
                      const RegionalSettings& regional);

// A right press on a series: remembers it for the series menu, and changes nothing else.
void RememberClickedSeries(TrendViewState& state, const SeriesHit& hit);

}  // namespace trend
