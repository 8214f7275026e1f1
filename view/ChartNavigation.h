#pragma once

#include "PointInspection.h"
#include "TrendViewState.h"

namespace trend {

// The wheel and the keys over the chart, without a display. Times are in days.

// Each notch of the wheel, and each press of "+" or "-", changes the width of the window on an
// axis by this factor.
inline constexpr double kZoomStepFactor = 1.25;
// The narrowest and the widest time window the wheel and the keys give: a millisecond, the
// trend files' resolution, and a century.
inline constexpr double kNarrowestTimeWindow = 1.0 / 86400000.0;
inline constexpr double kWidestTimeWindow = 36525.0;

enum class ZoomAxis { Time, Left, Right };

// The wheel turned by notches over the chart (positive: forward, away from the user, zooms in)
// with the pointer at value `at` of the axis: the axis's window narrows or widens about that
// value, which stays under the pointer. Like a rubber-band zoom it clears the axis's preset
// selection: "H Scale" for the time axis, "V Scale/Left" or "V Scale/Right" for a value axis.
// A window at its narrowest or widest stays as it is.
void WheelZoom(TrendViewState& state, ZoomAxis axis, double at, double notches);

// The axis a wheel turn at pixel (x, y) of the plot zooms, and its value under the pointer:
// the left value axis with Ctrl, the right one with Shift, otherwise the time axis.
struct WheelZoomTarget {
    ZoomAxis axis = ZoomAxis::Time;
    double at = 0.0;
};
WheelZoomTarget WheelZoomTargetAt(const PlotPixels& pixels, double x, double y, bool control,
                                  bool shift);

// The keys of the chart, while it has the keyboard focus.
enum class ChartKey {
    PanLeft,   // Left: the time window a tenth of its width earlier
    PanRight,  // Right: a tenth later
    ZoomIn,    // "+": the time window narrower about its middle, by one wheel notch
    ZoomOut,   // "-": wider
    ShowAll,   // Home: every point in time, as "H Scale" "Auto"
    ShowEnd,   // End: the last point at the right end, the width kept
};

// What a key does to the view. Panning keeps the "H Scale" selection as the scroll bar does;
// zooming clears it; Home selects "Auto".
void PressChartKey(TrendViewState& state, ChartKey key);

}  // namespace trend
