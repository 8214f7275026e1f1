#pragma once

#include <string>
#include <utility>

#include "HScalePresets.h"
#include "Regional.h"
#include "TrendViewState.h"

namespace trend {

// What the chart's handlers do to the window state, without a display. Times are in days.

// The H Scale group's click: "Auto" makes the bottom axis automatic, any other item re-centres
// the time window on its middle with the item's width.
void ApplyTimePreset(TrendViewState& state);

// What the chart shows of its automatic axes, fitted now: the time axis to the first and last
// point, a value axis to the smallest and largest drawn value (null points left out) of the
// series drawn against it, hidden ones included, from their block indexes. An axis that is not
// automatic, or one with nothing to fit, keeps its range. The functions that change what an
// automatic axis follows end with it, so that a preset or a centring starts from the range the
// chart shows.
void FitAutomaticAxes(TrendViewState& state);

// Label pattern of the time axis for the window on view: by its width in minutes, and with the
// year once the window spans more than kDaysInAYear.
inline constexpr double kDaysInAYear = 365.0;
std::string BottomAxisLabelPattern(const AxisModel& bottomAxis);

// Texts at the two ends of the time axis: the ends of the time window.
std::pair<std::string, std::string> WindowEndTexts(const AxisModel& bottomAxis,
                                                   const RegionalSettings& regional);

// The after-draw resync: brings both scroll bars in step with the axes (leaving alone the one
// the user has just moved), then clears both scrolling flags. The time bar counts in the same
// unit the scroll handler moves by, rounded to the nearest unit, so scrolling keeps the width.
void ResyncScrollBars(TrendViewState& state);

// The time scroll bar was moved: the time window from the bar's position and page.
void ScrollTimeWindow(TrendViewState& state);

// After a rubber-band zoom: no H Scale and no V Scale/Left selection.
void ClearPresetsAfterZoom(TrendViewState& state);

// Days per unit of the time scroll bar: the load's step, or a minute before there is one.
double TimeScrollUnit(const TrendViewState& state);

}  // namespace trend
