/*
 * Works the V Scale groups, the limit edits and the series menu on TrendViewState, without a
 * display. ValueAxis and VScaleIndex return references chosen by tag, so callers write straight
 * into the state. CenterValueAxis fits an axis to the points found by DisplayedIndexes and then
 * hands over to ApplyValuePreset for the selected width. ApplyTypedLimits, ScrollValueWindow and
 * the clicked-series actions set axes or limit texts directly.
 */
#include "ValueAxisRules.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

#include "ChartViewRules.h"
#include "NumberText.h"
#include "SeriesLodIndex.h"
#include "TrendErrors.h"

namespace trend {

AxisModel& ValueAxis(TrendViewState& state, int tag) {
    return tag == 0 ? state.leftAxis : state.rightAxis;
}

int& VScaleIndex(TrendViewState& state, int tag) {
    return tag == 0 ? state.leftVScaleIndex : state.rightVScaleIndex;
}

void ApplyValuePreset(TrendViewState& state, int tag) {
    AxisModel& axis = ValueAxis(state, tag);
    const int index = VScaleIndex(state, tag);
    // Index 5 ("Auto") or beyond marks the axis automatic and leaves the range to
    // FitAutomaticAxes.
    if (index >= kVScaleAuto) {
        axis.Automatic = true;
        FitAutomaticAxes(state);
        return;
    }
    // -1 means no selection; the axis keeps its range and mode.
    if (index < 0) {
        return;
    }
    axis.Automatic = false;
    if (index == 0) {
        axis.SetMinMax(-5.0, 105.0);
        return;
    }
    // Indexes 1 to 4 give widths 50, 10, 5 and 1. Entry 0 is never read, because index 0 returned
    // above.
    static constexpr double kWidths[] = {0.0, 50.0, 10.0, 5.0, 1.0};
    const double w = kWidths[index];
    const double d = axis.Maximum - axis.Minimum;
    // Keeps the centre and sets the width to w. A range of 20..80 (d = 60) with w = 10 gives h =
    // 25, so 45..55. A range of 48..52 (d = 4) gives h = 3, also 45..55.
    if (d > w) {
        const double h = (d - w) / 2;
        axis.SetMinMax(axis.Minimum + h, axis.Maximum - h);
    } else {
        const double h = (w - d) / 2;
        axis.SetMinMax(axis.Minimum - h, axis.Maximum + h);
    }
}

std::string ValueFormatFor(double largest) {
    // The exponent is the base-10 logarithm truncated toward zero. 1500 gives 3, so "0". 0.05
    // gives -1.3, truncated to -1, so ".0000". 0.5 and 0 give 0, so ".000". Values from 1e6 up, or
    // below 1e-5, fall to the default.
    const int e = largest == 0.0 ? 0 : static_cast<int>(std::trunc(std::log10(std::fabs(largest))));
    switch (e) {
        case 3:
        case 4:
        case 5:
            return "0";
        case 2:
            return "0.0";
        case 1:
            return "0.00";
        case 0:
            return ".000";
        case -1:
            return ".0000";
        case -2:
        case -3:
        case -4:
        case -5:
            return ".00000";
        default:
            return "000.0";
    }
}

DisplayedRange DisplayedIndexes(const TrendDataSet& data, const AxisModel& timeAxis) {
    const auto times = data.times();
    if (timeAxis.Automatic) {
        // An automatic time axis shows every point, whether or not it has been drawn since.
        return times.empty() ? DisplayedRange{} : DisplayedRange{0, times.size() - 1};
    }
    // first and end bound the points inside the time window, with end one past the last of them.
    const size_t first = times.lowerBound(timeAxis.Minimum);
    const size_t end = times.upperBound(timeAxis.Maximum, first);
    if (first >= end) {
        return {};
    }
    return {first, end - 1};
}

void CenterValueAxis(TrendViewState& state, int tag) {
    if (VScaleIndex(state, tag) < 0) {
        return;
    }
    const VertAxisSide side = tag == 0 ? VertAxisSide::Left : VertAxisSide::Right;
    const DisplayedRange range = DisplayedIndexes(state.data, state.timeAxis);
    // Starting from -inf and +inf lets any extent replace them. If no series contributes, hi < lo
    // and the axis is left untouched.
    double hi = -std::numeric_limits<double>::infinity();
    double lo = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < state.data.SeriesCount(); ++i) {
        const TrendSeries& series = state.data.Series(i);
        // The range test sits in the loop, so an empty window skips every series.
        if (series.VertAxis != side || !series.Active || range.first > range.last) {
            continue;
        }
        // The last point on view is left out, so a single point on view gives nothing.
        const auto extent =
            state.data.BlockIndex(series).extentWithNulls(series, range.first, range.last);
        if (extent.any) {
            hi = std::max(hi, extent.high);
            lo = std::min(lo, extent.low);
        }
    }
    if (hi < lo) {
        return;
    }
    AxisModel& axis = ValueAxis(state, tag);
    // The axis is set to the values first, so a preset width applies around their centre. Index 0
    // overrides this with -5..105, and Auto refits.
    axis.SetMinMax(lo, hi);
    ApplyValuePreset(state, tag);
    // The format is chosen from hi alone, not from lo.
    axis.valueFormat = ValueFormatFor(hi);
}

namespace {

double limitValue(const std::string& text, const RegionalSettings& regional) {
    if (auto value = TryStrToFloat(text, regional)) {
        return *value;
    }
    throw ConversionError("'" + text + "' は浮動小数点数ではありません");
}

}  // namespace

void ApplyTypedLimits(TrendViewState& state, int tag, const std::string& upperText,
                      const std::string& lowerText, const RegionalSettings& regional) {
    // Both texts are converted before any check or change, lower first, so a failure leaves the
    // axis and the selection as they were.
    const double lower = limitValue(lowerText, regional);
    const double upper = limitValue(upperText, regional);
    for (const auto& [value, text] : {std::pair{lower, &lowerText}, std::pair{upper, &upperText}}) {
        // Checked in the order lower, then upper, so the message names the first value out of
        // range.
        if (std::fabs(value) > AxisModel::kLargestValue) {
            throw std::out_of_range(
                "'" + *text + "' lies beyond what the chart can show: " + "an axis runs from " +
                FloatToStr(-AxisModel::kLargestValue, regional) + " to " +
                FloatToStr(AxisModel::kLargestValue, regional) + " at most");
        }
    }
    ValueAxis(state, tag).SetMinMax(lower, upper);
    // Typed limits clear the V Scale selection, so CenterValueAxis does nothing for this axis
    // until a preset is chosen again.
    VScaleIndex(state, tag) = -1;
}

bool LimitEditAccepts(char32_t key) {
    // Keys are checked one at a time. U'\b' is Backspace.
    return (key >= U'0' && key <= U'9') || key == U'.' || key == U'-' || key == U'\b';
}

void ScrollValueWindow(TrendViewState& state) {
    if (state.FValuePerStep == 0.0 || !std::isfinite(state.FValuePerStep) ||
        !std::isfinite(state.FValueTop)) {
        return;  // no value step: before a load, or after a file without value columns
    }
    // The position counts steps down from FValueTop. For example, FValueTop 100, step 1, position
    // 20 and page 10 give the window 70..80. Only the left axis scrolls.
    const double p = state.valueScroll.Position();
    const double s = state.valueScroll.PageSize();
    const double top = state.FValueTop - state.FValuePerStep * p;
    const double bottom = top - state.FValuePerStep * s;
    state.FValueScrolling = true;
    state.leftAxis.SetMinMax(bottom, top);
}

void ProposeLimitsOfClickedSeries(TrendViewState& state, const RegionalSettings& regional) {
    if (!state.FClickedSeries) {
        return;
    }
    const TrendSeries& series = *state.FClickedSeries;
    const double hi = series.MaxYValue();
    const double lo = series.MinYValue();
    const double r = hi - lo;
    // The step is the power of ten at or above the range. A range of 37 (hi 85, lo 48) gives k = 2
    // and step 100, so top 100 and bottom 0. A zero range gives step 1.
    const int k = r == 0.0 ? 0 : static_cast<int>(std::ceil(std::log10(r)));
    const double step = std::pow(10.0, k);
    const double top = std::ceil(hi / step) * step;
    const double bottom = std::floor(lo / step) * step;
    const bool left = series.VertAxis == VertAxisSide::Left;
    (left ? state.leftTopText : state.rightTopText) = FloatToStr(top, regional);
    (left ? state.leftBottomText : state.rightBottomText) = FloatToStr(bottom, regional);
}

void MoveClickedSeriesToAxis(TrendViewState& state, int tag) {
    if (!state.FClickedSeries) {
        return;
    }
    const ValueGrid& grid = state.valueGrid;
    // Even row r holds the title of series r / 2, so the loop matches series handles in grid
    // order.
    for (int r = 0; r < grid.RowCount(); r += 2) {
        const size_t index = static_cast<size_t>(r / 2);
        if (state.data.SeriesHandle(index) == state.FClickedSeries) {
            const std::string& title = grid.Cells[static_cast<size_t>(r)];
            // The left axis takes the grid title as it is, the right one prefixes "[R]". Without a
            // matching row the title stays, but the axis below still changes.
            state.FClickedSeries->Title = tag == 0 ? title : "[R]" + title;
            break;
        }
    }
    state.FClickedSeries->VertAxis = tag == 0 ? VertAxisSide::Left : VertAxisSide::Right;
    FitAutomaticAxes(state);
}

}  // namespace trend
