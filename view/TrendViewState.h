#pragma once

#include <optional>
#include <string>
#include <vector>

#include "AxisModel.h"
#include "ScrollBarModel.h"
#include "TrendDataSet.h"
#include "ViewHistory.h"

namespace trend {

struct TrendViewState;

// The time span (days) from which the chart leaves two neighbouring points unjoined: the
// reader's gap rule with the last load's decimation and sample interval. Files read one after
// the other can leave such a stretch with no gap point in it.
double GapJoinLimitDays(const TrendViewState& state);

// The time of a point as the window shows it, with its leading blank.
inline constexpr const char* kPointTimePattern = " yyyy'/'mm'/'dd hh':'nn':'ss'.'zzz";

// The value grid beside the chart: one column, two rows per series (title, "  %g" value).
struct ValueGrid {
    int Width = 137;
    int ColWidth0 = 64;
    std::vector<std::string> Cells = std::vector<std::string>(5);

    int RowCount() const { return static_cast<int>(Cells.size()); }
    void setRowCount(int rows) { Cells.resize(rows < 0 ? 0 : static_cast<size_t>(rows)); }
    std::string& cell(int row);
};

// The chart's A and B cursors: each the time (days) of the point it sits on, or empty while it
// is not placed. A cursor keeps its time when points are added or hidden.
struct ChartCursors {
    std::optional<TDateTime> a;
    std::optional<TDateTime> b;

    bool any() const { return a.has_value() || b.has_value(); }
};

// Everything the main window shows besides the browser and the decimation entry: the data
// set, the chart title, the axes, the scroll bars, the texts a load fills, the value grid and
// the window's private scroll and load fields. Times are in days.
struct TrendViewState {
    TrendDataSet data;
    // One entry a line. "TChart" until the first load: the title the empty chart has always
    // shown, which users know it by.
    std::vector<std::string> chartTitle{"TChart"};
    std::string chartTitleDevice;  // the device title the chart title starts with
    AxisModel timeAxis;
    AxisModel leftAxis{false, -5.0, 105.0};
    AxisModel rightAxis{false, 0.0, 100.0};
    ScrollBarModel timeScroll{0, 1000, 1000, 0};
    ScrollBarModel valueScroll{0, 100, 0, 0};
    std::string pointCountText;
    std::string lastTimeText;        // time of the last point
    std::string sampleIntervalText;  // seconds
    double sampleIntervalSeconds = 0.0;
    std::string leftTopText = "100.0";   // proposed or typed upper limit of the left axis
    std::string leftBottomText = "0.0";  // proposed or typed lower limit of the left axis
    std::string rightTopText = "100.0";
    std::string rightBottomText = "0.0";
    std::string chartHint;  // value and time of the clicked point
    ValueGrid valueGrid;
    int hScaleIndex = -1;      // the H Scale selection; -1 for none
    int leftVScaleIndex = -1;  // the V Scale selections of the two value axes
    int rightVScaleIndex = -1;
    bool addFileEnabled = false;
    ChartCursors cursors;
    // The views the user went through since the last read.
    ViewHistory viewHistory;

    // The window's scroll and load fields.
    int FTimeSteps = 0;
    double FDaysPerStep = 0.0;
    double FValueTop = 0.0;
    double FValueBottom = 0.0;
    double FValuePerStep = 0.0;
    bool FValueScrolling = false;
    bool FTimeScrolling = false;
    int FDecimationSeconds = 0;
    long long FRowLimit = 0;
    // The series of the last press on a series, whatever the button; the series menu acts on it.
    TrendDataSet::SeriesPtr FClickedSeries;
};

}  // namespace trend
