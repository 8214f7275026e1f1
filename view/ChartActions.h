#pragma once

#include <span>
#include <string_view>

namespace trend {

// One key or mouse action of the chart, as the F1 window lists it.
struct ChartAction {
    std::string_view input;   // "Ctrl + wheel"
    std::string_view effect;  // "zooms the left value axis about the pointer"
};

// Every key and mouse action of the chart, in the order the F1 window shows them.
std::span<const ChartAction> ChartActions();

}  // namespace trend
