/*
 * Turns wheel notches and chart keys into changes of the time and value windows in TrendViewState.
 * Every zoom goes through scaleAbout, which scales the window about a fixed value and checks the
 * new width against that axis's limits before setting it. A refused zoom leaves both the window
 * and the preset selection as they were.
 */
#include "ChartNavigation.h"

#include <algorithm>
#include <cmath>

#include "ChartViewRules.h"
#include "HScalePresets.h"

namespace trend {
namespace {

// The width range a value axis may take at the magnitude of its ends: narrow enough to show
// the last digits a double holds, wide enough to stay far from overflow.
bool valueWidthAllowed(double low, double high) {
    // The narrowest allowed width grows with magnitude. Ends near 1e6 need a width of at least
    // 1e-6, since a smaller step falls below a double's resolution there.
    const double magnitude = std::max(std::abs(low), std::abs(high));
    const double width = high - low;
    return std::isfinite(low) && std::isfinite(high) && magnitude < 1e300 &&
           width >= std::max(AxisModel::kMinimumRange, magnitude * 1e-12);
}

bool timeWidthAllowed(double low, double high) {
    const double width = high - low;
    return std::isfinite(width) && width >= kNarrowestTimeWindow && width <= kWidestTimeWindow;
}

// The axis's window scaled by factor about value at; false when the result is not allowed.
bool scaleAbout(AxisModel& axis, double at, double factor, bool isTime) {
    // Both distances from at scale by factor, so at keeps its place. For window 0..10, at 2 and
    // factor 0.8 the result is 0.4..8.4, and 2 is still a fifth of the way across.
    const double low = at - (at - axis.Minimum) * factor;
    const double high = at + (axis.Maximum - at) * factor;
    // The negated comparison also refuses NaN ends. Nothing is written on refusal, so the caller
    // keeps the preset index.
    if (!(low < high) || !(isTime ? timeWidthAllowed(low, high) : valueWidthAllowed(low, high))) {
        return false;
    }
    axis.SetMinMax(low, high);
    return true;
}

}  // namespace

WheelZoomTarget WheelZoomTargetAt(const PlotPixels& pixels, double x, double y, bool control,
                                  bool shift) {
    // Ctrl is tested first, so Ctrl with Shift zooms the left axis.
    if (control) {
        return {ZoomAxis::Left, pixels.left.fromPixel(y)};
    }
    if (shift) {
        return {ZoomAxis::Right, pixels.right.fromPixel(y)};
    }
    return {ZoomAxis::Time, pixels.time.fromPixel(x)};
}

void WheelZoom(TrendViewState& state, ZoomAxis which, double at, double notches) {
    if (!std::isfinite(at) || !std::isfinite(notches) || notches == 0.0) {
        return;
    }
    // One forward notch gives 1.25^-1 = 0.8, which shrinks the width to four fifths. One backward
    // notch gives 1.25, and two forward notches give 0.64.
    const double factor = std::pow(kZoomStepFactor, -notches);
    switch (which) {
        case ZoomAxis::Time:
            if (scaleAbout(state.timeAxis, at, factor, true)) {
                state.hScaleIndex = -1;
            }
            break;
        case ZoomAxis::Left:
            if (scaleAbout(state.leftAxis, at, factor, false)) {
                state.leftVScaleIndex = -1;
            }
            break;
        case ZoomAxis::Right:
            if (scaleAbout(state.rightAxis, at, factor, false)) {
                state.rightVScaleIndex = -1;
            }
            break;
    }
}

void PressChartKey(TrendViewState& state, ChartKey key) {
    AxisModel& axis = state.timeAxis;
    const double width = axis.width();
    const double middle = axis.Minimum + width / 2;
    switch (key) {
        case ChartKey::PanLeft:
        case ChartKey::PanRight: {
            // Each press moves the window by a tenth of its width, so a two-hour window moves
            // twelve minutes. SetMinMax turns Automatic off, but hScaleIndex is kept.
            const double step = (key == ChartKey::PanLeft ? -width : width) / 10;
            axis.SetMinMax(axis.Minimum + step, axis.Maximum + step);
            break;
        }
        case ChartKey::ZoomIn:
            WheelZoom(state, ZoomAxis::Time, middle, 1.0);
            break;
        case ChartKey::ZoomOut:
            WheelZoom(state, ZoomAxis::Time, middle, -1.0);
            break;
        case ChartKey::ShowAll:
            state.hScaleIndex = kHScaleAuto;
            ApplyTimePreset(state);
            break;
        case ChartKey::ShowEnd:
            // With no series or no points the window stays. A window of 10..12 with the last point
            // at 20 becomes 18..20.
            if (state.data.SeriesCount() > 0 && state.data.Count() > 0) {
                const double last = state.data.MaxXValue();
                axis.SetMinMax(last - width, last);
            }
            break;
    }
}

}  // namespace trend
