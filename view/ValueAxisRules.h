#pragma once

#include <string>

#include "Regional.h"
#include "TrendViewState.h"

namespace trend {

// The value axes and their controls, without a display. Pairs of controls for the two axes
// are told apart by their tag: 0 the left axis, 1 the right axis.

inline constexpr int kVScaleAuto = 5;

// The V Scale captions of both groups, in item order.
inline constexpr const char* kVScaleCaptions[] = {"-0.5-105", "50", "10", "5.0", "1.0", "Auto"};

AxisModel& ValueAxis(TrendViewState& state, int tag);
int& VScaleIndex(TrendViewState& state, int tag);

// A V Scale group's selection applied to its axis: the fixed range -5 to 105, a width around
// the current centre, or automatic.
void ApplyValuePreset(TrendViewState& state, int tag);

// The axis value format for the largest value found by centring.
std::string ValueFormatFor(double largest);

// Index range [first, last] of the points inside the time window (all of them while the time
// axis is automatic); first > last when none.
struct DisplayedRange {
    size_t first = 1;
    size_t last = 0;
};
DisplayedRange DisplayedIndexes(const TrendDataSet& data, const AxisModel& timeAxis);

// "Centering": fits the axis to the values on view of the active series drawn against it,
// then applies the group's selection and sets the value format. Does nothing without a
// selection, and leaves the axis and its format as they were when no point is on view.
void CenterValueAxis(TrendViewState& state, int tag);

// "Apply": the typed limits, lower text first. A text that is no number raises
// ConversionError, a number beyond what the chart can show (AxisModel::kLargestValue)
// std::out_of_range naming it; the axis and the selection then stay as they were.
void ApplyTypedLimits(TrendViewState& state, int tag, const std::string& upperText,
                      const std::string& lowerText, const RegionalSettings& regional);

// The key filter of the four limit edits: digits, ".", "-" and Backspace pass.
bool LimitEditAccepts(char32_t key);

// The vertical scroll bar moved: the left axis window from the bar's position and page.
// Nothing happens while there is no value step (before a load, or after a file without value
// columns).
void ScrollValueWindow(TrendViewState& state);

// "GetMaxMin": a rounded range around all values of the clicked series, proposed in the
// limit texts of its axis. The axis itself is not changed.
void ProposeLimitsOfClickedSeries(TrendViewState& state, const RegionalSettings& regional);

// "LeftAxis" (tag 0) or "RightAxis" (tag 1): moves the clicked series to that axis and
// retitles it from its grid row.
void MoveClickedSeriesToAxis(TrendViewState& state, int tag);

}  // namespace trend
