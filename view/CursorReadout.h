#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "PointInspection.h"
#include "Regional.h"
#include "TrendViewState.h"

namespace trend {

enum class CursorName { A, B };

// A Shift press at x pixels on the chart. Within tolerance pixels of a placed cursor's line it
// removes both cursors; elsewhere it puts cursor `name` on the point nearest in time to the
// press. Without points nothing is placed. True when the cursors changed.
bool PressCursor(ChartCursors& cursors, const TrendDataSet& data, const AxisPixels& time, double x,
                 CursorName name, double tolerance);

// Removes both cursors; true when one was placed.
bool RemoveCursors(ChartCursors& cursors);

// Smallest, largest and mean value of the points first..last (both included) of one series,
// null points left out; count is the number of points taken in (0: no statistics).
struct StretchStatistics {
    double smallest = 0.0;
    double largest = 0.0;
    double mean = 0.0;
    size_t count = 0;
};
// Costs in proportion to the number of blocks of the data set's block index, not of points.
StretchStatistics StatisticsBetween(const TrendDataSet& data, const TrendSeries& series,
                                    size_t first, size_t last);

// A signed span of milliseconds as days, hours, minutes, seconds and milliseconds:
// "1 d 02:03:04.005", "-0 d 00:00:00.250".
std::string TimeSpanText(long long milliseconds);

// One line of the readout. Texts are empty where there is nothing to show: at a cursor not
// placed, and for differences and statistics until both are placed. A null point at a cursor
// reads "N", as in the trend files.
struct CursorReadoutRow {
    std::string label;  // "Time" or the series title
    std::string atA;
    std::string atB;
    std::string difference;  // B - A
    std::string smallest;    // between A and B
    std::string largest;
    std::string mean;

    // The label and the six values, in column order.
    std::array<const std::string*, 7> cells() const {
        return {&label, &atA, &atB, &difference, &smallest, &largest, &mean};
    }
};

// What the cursors' box shows: the times at A and B and their difference, then every visible
// series in list order.
struct CursorReadout {
    CursorReadoutRow time;
    std::vector<CursorReadoutRow> series;
};

// Empty rows when no cursor is placed or there are no points.
CursorReadout ReadCursors(const TrendDataSet& data, const ChartCursors& cursors,
                          const RegionalSettings& regional);

// The column titles of the readout, in row order after the label.
inline constexpr const char* kCursorColumnTitles[] = {"A", "B", "B - A", "Min", "Max", "Mean"};

// The readout as tab-separated text: a title line, the time line and one line per series,
// each ending in CR LF, as "Copy Data" writes.
std::string CursorReadoutText(const CursorReadout& readout);

}  // namespace trend
