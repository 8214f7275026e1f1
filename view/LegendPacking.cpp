/*
 * Lays legend entries out greedily in rows, and decides how many of those rows the chart can show.
 */
#include "LegendPacking.h"

#include <algorithm>

namespace trend {

LegendPacking PackLegend(const std::vector<int>& widths, int room, int spacing) {
    LegendPacking packing;
    packing.places.reserve(widths.size());
    int row = 0;
    int x = 0;
    bool rowEmpty = true;
    for (const int width : widths) {
        // An entry starts a new row only when the row already holds one and it would pass the
        // room. With widths 50, 60 and 40, room 120 and spacing 10, the second entry ends at
        // exactly 120 and stays; the third goes to row 1.
        if (!rowEmpty && x + spacing + width > room) {
            ++row;
            rowEmpty = true;
        }
        if (rowEmpty) {
            x = 0;
        } else {
            x += spacing;
        }
        packing.places.push_back({row, x});
        x += width;
        rowEmpty = false;
    }
    packing.rows = widths.empty() ? 0 : row + 1;
    return packing;
}

int LegendRowsShown(int rowsNeeded, int rowHeight, int plotHeightWithoutLegend,
                    int leastPlotHeight) {
    if (rowsNeeded <= 0) {
        return 0;
    }
    const int room = plotHeightWithoutLegend - leastPlotHeight;
    const int fit = rowHeight > 0 ? room / rowHeight : rowsNeeded;
    // The shown count is at least 1 even when room is zero or negative. rowsNeeded is at least 1
    // here, so the clamp's bounds are in order.
    return std::clamp(fit, 1, rowsNeeded);
}

}  // namespace trend
