/*
 * Sizes the A/B readout box: its natural size first, then cut to the plot's limits, marking the
 * table to scroll whenever it is cut.
 */
#include "ReadoutBoxFit.h"

#include <algorithm>

namespace trend {

ReadoutBoxSize FitReadoutBox(const ReadoutBoxContent& content, int plotWidth, int plotHeight,
                             bool folded) {
    const int mostWidth = std::max(1, plotWidth);
    const int mostHeight = std::max(1, plotHeight / 2);
    ReadoutBoxSize size;
    if (folded) {
        size.width = std::min(content.headerWidth, mostWidth);
        size.height = std::min(content.headerHeight, mostHeight);
        return size;
    }
    int width = std::max(content.headerWidth, content.tableWidth);
    int height = content.headerHeight + content.tableHeight;
    // When the box is too tall, its height is cut and the table widens by the scroll bar. A 100×20
    // header with a 150×300 table, a 16-pixel bar and a 400×400 plot gives height 200, width 166,
    // scrolling.
    if (height > mostHeight) {
        height = mostHeight;
        width = std::max(content.headerWidth, content.tableWidth + content.scrollBarWidth);
        size.scrolls = true;
    }
    if (width > mostWidth) {
        width = mostWidth;
        size.scrolls = true;
    }
    size.width = width;
    size.height = height;
    return size;
}

}  // namespace trend
