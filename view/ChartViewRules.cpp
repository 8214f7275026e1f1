/*
 * Applies the chart's view rules to TrendViewState: H Scale presets, fitting automatic axes, time
 * label patterns and end texts, and the link between scroll bars and axes. ScrollTimeWindow sets
 * FTimeScrolling when the bar drives the axis. ResyncScrollBars skips each flagged bar and then
 * clears both flags.
 */
#include "ChartViewRules.h"

#include <algorithm>
#include <cmath>

#include "Mydatetimeunit.h"
#include "NumberText.h"
#include "SeriesLodIndex.h"

namespace trend {

void ApplyTimePreset(TrendViewState& state) {
    const int index = state.hScaleIndex;
    AxisModel& axis = state.timeAxis;
    if (index == kHScaleAuto) {
        axis.Automatic = true;
        FitAutomaticAxes(state);
        return;
    }
    // An index outside 0..kHScaleAuto, such as the -1 a zoom leaves, does nothing.
    if (index < 0 || index > kHScaleAuto) {
        return;
    }
    const double w = HScaleWidthDays(index);
    axis.Automatic = false;
    // The middle is kept and the width set to w. For window 10..12 (d = 2) and w = 1, h is 0.5 and
    // the window becomes 10.5..11.5.
    const double d = axis.Maximum - axis.Minimum;
    if (d > w) {
        const double h = (d - w) / 2;
        axis.Maximum = axis.Maximum - h;
        axis.Minimum = axis.Minimum + h;
    } else {
        const double h = (w - d) / 2;
        axis.Maximum = axis.Maximum + h;
        axis.Minimum = axis.Minimum - h;
    }
}

void FitAutomaticAxes(TrendViewState& state) {
    const TrendDataSet& data = state.data;
    if (state.timeAxis.Automatic && data.SeriesCount() > 0 && data.Count() > 0) {
        state.timeAxis.fitAutomatic(data.MinXValue(), data.MaxXValue());
    }
    for (const VertAxisSide side : {VertAxisSide::Left, VertAxisSide::Right}) {
        AxisModel& axis = side == VertAxisSide::Left ? state.leftAxis : state.rightAxis;
        if (!axis.Automatic) {
            continue;
        }
        bool found = false;
        double low = 0.0;
        double high = 0.0;
        for (size_t i = 0; i < data.SeriesCount(); ++i) {
            const TrendSeries& series = data.Series(i);
            if (series.VertAxis != side) {
                continue;
            }
            // A series with no non-null point has extent.any false and is left out.
            const auto extent = data.BlockIndex(series).extent(series, 0, series.Count());
            if (extent.any) {
                low = found ? std::min(low, extent.low) : extent.low;
                high = found ? std::max(high, extent.high) : extent.high;
                found = true;
            }
        }
        if (found) {
            axis.fitAutomatic(low, high);
        }
    }
}

std::string BottomAxisLabelPattern(const AxisModel& axis) {
    if (axis.Maximum - axis.Minimum > kDaysInAYear) {
        return "yyyy/mm/dd";  // a tick's day and month would not tell one year from the next
    }
    // k is the width in whole minutes plus one. A 60-minute window gives 61 and "hh:nn'm'", 59.5
    // minutes gives 60 and seconds, and two days give 2881 and the date.
    const double k = std::trunc((axis.Maximum - axis.Minimum) * 1440.0 + 1.0);
    if (k > 60) {
        return k >= 2880 ? "mm/dd hh:nn" : "hh:nn'm'";
    }
    return "hh:nn:ss";
}

std::pair<std::string, std::string> WindowEndTexts(const AxisModel& axis,
                                                   const RegionalSettings& regional) {
    const char* pattern = "mm'/'dd hh':'nn':'ss";
    return {FormatDateTime(pattern, axis.Minimum, regional),
            FormatDateTime(pattern, axis.Maximum, regional)};
}

double TimeScrollUnit(const TrendViewState& state) {
    // A non-positive step means no load step yet. A minute keeps the bar's divisions finite.
    return state.FDaysPerStep > 0.0 ? state.FDaysPerStep : 1.0 / 1440.0;
}

void ResyncScrollBars(TrendViewState& state) {
    const TrendDataSet& chart = state.data;
    if (!state.FTimeScrolling && chart.SeriesCount() > 0) {
        const double unit = TimeScrollUnit(state);
        const AxisModel& axis = state.timeAxis;
        // A one-day window at a one-minute unit gives a page of 1440. The position counts units
        // from the first point.
        state.timeScroll.setPageSize(RoundToInt32((axis.Maximum - axis.Minimum) / unit));
        state.timeScroll.setPosition(RoundToInt32((axis.Minimum - chart.MinXValue()) / unit));
    }
    const double perStep = state.FValuePerStep;
    if (!state.FValueScrolling && perStep != 0.0 && std::isfinite(perStep) &&
        std::isfinite(state.FValueTop)) {
        const AxisModel& left = state.leftAxis;
        state.valueScroll.setPageSize(TruncToInt32((left.Maximum - left.Minimum) / perStep));
        // The value bar counts down from FValueTop: its position is the distance from that top to
        // the left axis's maximum, truncated.
        state.valueScroll.setPosition(TruncToInt32((state.FValueTop - left.Maximum) / perStep));
    }
    // Both flags are cleared even when a bar was skipped, so a user scroll spares its bar for one
    // resync only.
    state.FValueScrolling = false;
    state.FTimeScrolling = false;
}

void ScrollTimeWindow(TrendViewState& state) {
    if (state.data.SeriesCount() == 0 || state.FDaysPerStep <= 0.0) {
        return;  // no time range to scroll over
    }
    const double p = state.timeScroll.Position();
    const double s = state.timeScroll.PageSize();
    const double start = state.data.MinXValue() + state.FDaysPerStep * p;
    const double end = start + state.FDaysPerStep * s;
    // The flag is set before the axis changes, so the resync after the draw leaves alone the bar
    // the user is moving.
    state.FTimeScrolling = true;
    state.timeAxis.SetMinMax(start, end);
}

void ClearPresetsAfterZoom(TrendViewState& state) {
    state.hScaleIndex = -1;
    state.leftVScaleIndex = -1;
}

}  // namespace trend
