/*
 * Holds the captions and widths, in days, of the H Scale items in one static table built on first
 * use; HScaleWidthDays reads a width by index and guards the range.
 */
#include "HScalePresets.h"

namespace trend {
namespace {
// One second as a fraction of a day, so the minute items come out in days: "60 min" is 6 × 10 × 60
// = 3600 seconds, which is 1/24 day.
constexpr double kSecond = 1.0 / 86400.0;
}  // namespace

const std::array<HScalePreset, kHScaleAuto + 1>& HScalePresets() {
    static const std::array<HScalePreset, kHScaleAuto + 1> presets = {{
        {"10 min", 1 * kSecond * 10 * 60},
        {"20 min", 2 * kSecond * 10 * 60},
        {"30 min", 3 * kSecond * 10 * 60},
        {"40 min", 4 * kSecond * 10 * 60},
        {"50 min", 5 * kSecond * 10 * 60},
        {"60 min", 6 * kSecond * 10 * 60},
        {"4 hour", 1.0 / 6.0},
        {"8 hour", 1.0 / 3.0},
        {"12 hour", 0.5},
        {"24 hour", 1.0},
        {"36 hour", 1.5},
        {"48 hour", 2.0},
        {"7 day", 7.0},
        {"14 day", 14.0},
        {"28 day", 28.0},
        {"35 day", 35.0},
        {"62 day", 62.0},
        {"Auto", 0.0},
    }};
    return presets;
}

double HScaleWidthDays(int index) {
    if (index < 0 || index >= kHScaleAuto) {
        return 0.0;
    }
    return HScalePresets()[static_cast<size_t>(index)].widthDays;
}

}  // namespace trend
