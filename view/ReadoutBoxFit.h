#pragma once

namespace trend {

// The size of the A/B cursors' readout box over the plot, pixels: a header line (which folds
// and unfolds the box) above the readout table. The box never covers more than half of the
// plot: it is at most half the plot's height and the plot's width, and the table scrolls
// inside it when it needs more. Folded, only the header shows.
struct ReadoutBoxSize {
    int width = 0;
    int height = 0;
    bool scrolls = false;  // the table does not fit and scrolls
};

struct ReadoutBoxContent {
    int headerWidth = 0;
    int headerHeight = 0;
    int tableWidth = 0;
    int tableHeight = 0;
    int scrollBarWidth = 0;  // what a vertical scroll bar takes beside the table
};

ReadoutBoxSize FitReadoutBox(const ReadoutBoxContent& content, int plotWidth, int plotHeight,
                             bool folded);

}  // namespace trend
