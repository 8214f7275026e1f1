#pragma once

#include <vector>

namespace trend {

// Where the chart's legend puts its entries: row after row, each entry as wide as its own text
// needs, as many to a row as fit. Pixels.
struct LegendPlace {
    int row = 0;
    int x = 0;  // from the left end of the row
};

struct LegendPacking {
    std::vector<LegendPlace> places;  // one per entry, in entry order
    int rows = 0;
};

// Packs entries of the given widths into rows of room pixels, spacing pixels apart. An entry
// wider than the room takes a row of its own.
LegendPacking PackLegend(const std::vector<int>& widths, int room, int spacing);

// How many rows of rowHeight the legend shows of the rows it needs: all of them while the plot
// keeps at least leastPlotHeight; otherwise as many as leave it that (at least one), and the
// legend scrolls through the rest. plotHeightWithoutLegend is the plot's height with no legend.
int LegendRowsShown(int rowsNeeded, int rowHeight, int plotHeightWithoutLegend,
                    int leastPlotHeight);

// The share of the chart's height the plot keeps at least, whatever the legend needs.
inline constexpr double kLeastPlotShare = 0.6;

}  // namespace trend
