/*
 * Holds the fixed table of chart inputs and their effects that the F1 window lists, in display
 * order. The entries are text only and trigger no action.
 */
#include "ChartActions.h"

#include <array>

namespace trend {

std::span<const ChartAction> ChartActions() {
    // The array bound must equal the number of entries, 26 here. An extra entry fails to compile,
    // and a missing one would leave a trailing entry whose two texts are empty.
    static constexpr std::array<ChartAction, 26> actions{{
        {"wheel over the plot", "zooms the time window about the pointer (forward: in)"},
        {"Ctrl + wheel", "zooms the left value axis about the pointer"},
        {"Shift + wheel", "zooms the right value axis about the pointer"},
        {"left drag", "zooms into the rectangle dragged"},
        {"right drag", "moves the chart (pan)"},
        {"left press on a line or point", "shows that point's time and every series' value"},
        {"right press on a line or point",
         "opens the series menu (LeftAxis, RightAxis, GetMaxMin)"},
        {"click on a legend entry's box", "hides or shows that series"},
        {"wheel over the legend", "scrolls a legend that has more rows than it shows"},
        {"Backspace, mouse back button", "steps back to the view before (up to 100 views)"},
        {"Shift + Backspace, mouse forward button", "steps forward again"},
        {"Left, Right", "moves the time window by a tenth of its width"},
        {"+, -", "zooms the time window in or out about its middle"},
        {"Home", "shows all the data in time (as H Scale Auto)"},
        {"End", "shows the end of the data, keeping the width"},
        {"Ctrl + Shift + C", "copies the points in the time window as Copy Data does"},
        {"Ctrl + S", "saves the chart as a PNG picture, a PDF or an SVG drawing"},
        {"F1", "lists these keys and mouse actions"},
        {"Shift + left click", "places cursor A on the point nearest in time"},
        {"Shift + right click", "places cursor B likewise"},
        {"Shift + click on a cursor's line", "removes both cursors"},
        {"Escape (outside a consecutive run)", "removes both cursors"},
        {"drag the readout box", "moves it out of the way"},
        {"click on the readout box's header", "folds or unfolds the box"},
        {"Ctrl + C over the readout box", "copies the readout as tab-separated text"},
        {"F5, the follow box", "follows the file read last as the recorder appends to it"},
    }};
    // The span views function-local static storage, so a caller may keep it for the life of the
    // program.
    return actions;
}

}  // namespace trend
