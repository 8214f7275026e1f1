#pragma once

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

namespace trend {

// A chart axis as the window's handlers see it. Automatic axes take the data range at the
// next draw and keep Minimum and Maximum at the values they last used.
//
// The range is always one the chart can draw: the chart refuses a range whose ends or width
// reach 1e250, and keeps its old one, which would hide every series. An end beyond
// kLargestValue is therefore clamped to it, so that every other series stays on view; a range
// with a NaN end is no range, and leaves the axis as it was.
struct AxisModel {
    // The width a zero-width range is widened to, in axis units.
    static constexpr double kMinimumRange = 1e-10;
    // The largest value an end of a range takes: a range between two such values is still
    // narrower than the 1e250 the chart draws.
    static constexpr double kLargestValue = 4.9e249;

    bool Automatic = true;
    double Minimum = 0.0;
    double Maximum = 0.0;
    // Number pattern of the tick labels of a value axis ("0.0", ".000", "000.0" ...).
    std::string valueFormat = "0.0";

    // Sets both ends, switches Automatic off, swaps reversed ends, widens a zero width.
    void SetMinMax(double low, double high) {
        if (const auto range = drawable(low, high)) {
            Minimum = range->first;
            Maximum = range->second;
            Automatic = false;
        }
    }
    // What a draw does to an automatic axis.
    void fitAutomatic(double low, double high) {
        if (!Automatic) {
            return;
        }
        if (const auto range = drawable(low, high)) {
            Minimum = range->first;
            Maximum = range->second;
        }
    }
    double width() const { return Maximum - Minimum; }

    // The range the chart shows for low .. high: ends in order and clamped, a zero width widened
    // (by kMinimumRange, or a trillionth of the ends where that would not tell them apart);
    // nullopt for a NaN end.
    static std::optional<std::pair<double, double>> drawable(double low, double high) {
        if (std::isnan(low) || std::isnan(high)) {
            return std::nullopt;
        }
        if (low > high) {
            std::swap(low, high);
        }
        low = std::clamp(low, -kLargestValue, kLargestValue);
        high = std::clamp(high, -kLargestValue, kLargestValue);
        if (high == low) {
            const double widen = std::max(kMinimumRange, std::fabs(low) * 1e-12);
            if (low + widen > kLargestValue) {
                low -= widen;
            } else {
                high = low + widen;
            }
        }
        return std::pair{low, high};
    }
};

}  // namespace trend
