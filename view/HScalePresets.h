#pragma once

#include <array>
#include <string_view>

namespace trend {

// One item of the H Scale group: its caption and the width of the time window it sets, in
// days. The last item, "Auto", sets none (0): the time axis follows the data.
struct HScalePreset {
    std::string_view caption;
    double widthDays;
};

inline constexpr int kHScaleAuto = 17;

const std::array<HScalePreset, kHScaleAuto + 1>& HScalePresets();

// Width of item index in days; 0 for "Auto" and for an index outside the group.
double HScaleWidthDays(int index);

}  // namespace trend
