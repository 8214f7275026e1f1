/*
 * Places and removes the two time cursors, snapped to the nearest point. It builds the readout of
 * their times, values, differences and the statistics between them, and its tab-separated text.
 * ReadCursors finds each cursor's point index once in the shared time list and uses it for every
 * series. The statistics come from the data set's block index, not from a scan of the points.
 */
#include "CursorReadout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string_view>

#include "Mydatetimeunit.h"
#include "NumberText.h"
#include "SeriesLodIndex.h"

namespace trend {

bool PressCursor(ChartCursors& cursors, const TrendDataSet& data, const AxisPixels& time, double x,
                 CursorName name, double tolerance) {
    // Both placed cursors are tested before anything is placed, so a press near either line clears
    // both instead of moving one.
    for (const auto& placed : {cursors.a, cursors.b}) {
        if (placed && std::abs(time.toPixel(*placed) - x) <= tolerance) {
            return RemoveCursors(cursors);
        }
    }
    const auto times = data.times();
    if (times.empty()) {
        return false;
    }
    // The cursor keeps the nearest point's time rather than the pressed time.
    const TDateTime at = times[NearestPointIndex(times, time.fromPixel(x))];
    (name == CursorName::A ? cursors.a : cursors.b) = at;
    return true;
}

bool RemoveCursors(ChartCursors& cursors) {
    const bool placed = cursors.any();
    cursors = {};
    return placed;
}

StretchStatistics StatisticsBetween(const TrendDataSet& data, const TrendSeries& series,
                                    size_t first, size_t last) {
    StretchStatistics result;
    // An inverted or out-of-range stretch gives count 0, which callers read as no statistics.
    if (first > last || last >= series.Count()) {
        return result;
    }
    const SeriesLodIndex& blocks = data.BlockIndex(series);
    // The block index takes a half-open range, hence last + 1.
    const auto extent = blocks.extent(series, first, last + 1);
    const auto sum = blocks.sum(series, first, last + 1);
    if (!extent.any || sum.count == 0) {
        return result;
    }
    result.smallest = extent.low;
    result.largest = extent.high;
    result.mean = sum.sum / static_cast<double>(sum.count);
    result.count = sum.count;
    return result;
}

std::string TimeSpanText(long long milliseconds) {
    const bool negative = milliseconds < 0;
    // Magnitude taken as unsigned so that the smallest value does not overflow.
    unsigned long long ms = negative ? 0ULL - static_cast<unsigned long long>(milliseconds)
                                     : static_cast<unsigned long long>(milliseconds);
    // Hours come from the remainder after whole days, so they stay below 24. For example, 93784005
    // ms gives "1 d 02:03:04.005".
    const unsigned long long days = ms / 86400000ULL;
    ms %= 86400000ULL;
    char text[64];
    std::snprintf(text, sizeof text, "%s%llu d %02llu:%02llu:%02llu.%03llu", negative ? "-" : "",
                  days, ms / 3600000ULL, ms / 60000ULL % 60, ms / 1000ULL % 60, ms % 1000ULL);
    return text;
}

namespace {

// b - a without the rounding noise of the subtraction: the values carry at most 15
// significant digits, so digits below the 15th of the larger one are noise
// (49.366 - 49.906 is -0.54, not -0.539999999999999).
double valueDifference(double a, double b) {
    const double d = b - a;
    const double larger = std::max(std::abs(a), std::abs(b));
    if (larger == 0.0 || !std::isfinite(d)) {
        return d;
    }
    // The scale keeps 15 significant digits of the larger value. For 49.906, floor(log10) is 1 and
    // the scale is 1e13, so the difference is rounded to 13 decimals.
    const double scale = std::pow(10.0, 14.0 - std::floor(std::log10(larger)));
    // For very small or very large values the scale or the product is not finite, and the
    // unrounded difference is returned.
    if (!std::isfinite(scale) || !std::isfinite(d * scale)) {
        return d;
    }
    return std::round(d * scale) / scale;
}

// The point time as the window shows it, without the pattern's leading blank.
std::string timeText(TDateTime t, const RegionalSettings& regional) {
    return FormatDateTime(std::string_view(kPointTimePattern).substr(1), t, regional);
}

std::string valueText(const TrendSeries& series, size_t j, const RegionalSettings& regional) {
    return series.IsNull(j) ? std::string("N") : FloatToStr(series.YValue(j), regional);
}

}  // namespace

CursorReadout ReadCursors(const TrendDataSet& data, const ChartCursors& cursors,
                          const RegionalSettings& regional) {
    CursorReadout readout;
    readout.time.label = "Time";
    const auto times = data.times();
    if (!cursors.any() || times.empty()) {
        return readout;
    }
    std::optional<size_t> atA;
    std::optional<size_t> atB;
    if (cursors.a) {
        atA = NearestPointIndex(times, *cursors.a);
        readout.time.atA = timeText(times[*atA], regional);
    }
    if (cursors.b) {
        atB = NearestPointIndex(times, *cursors.b);
        readout.time.atB = timeText(times[*atB], regional);
    }
    if (atA && atB) {
        // The difference is negative when B's point is earlier than A's.
        readout.time.difference =
            TimeSpanText(ToMilliseconds(times[*atB]) - ToMilliseconds(times[*atA]));
    }
    for (size_t i = 0; i < data.SeriesCount(); ++i) {
        const TrendSeries& series = data.Series(i);
        // A series that is not Active is skipped. So is one whose point count differs from the
        // time list, since the shared index would not address its points.
        if (!series.Active || series.Count() != times.size()) {
            continue;
        }
        CursorReadoutRow row;
        row.label = series.Title;
        if (atA) {
            row.atA = valueText(series, *atA, regional);
        }
        if (atB) {
            row.atB = valueText(series, *atB, regional);
        }
        if (atA && atB) {
            // The difference needs both points non-null. The statistics below are still filled
            // when only an end point is null.
            if (!series.IsNull(*atA) && !series.IsNull(*atB)) {
                row.difference =
                    FloatToStr(valueDifference(series.YValue(*atA), series.YValue(*atB)), regional);
            }
            const StretchStatistics stats =
                StatisticsBetween(data, series, std::min(*atA, *atB), std::max(*atA, *atB));
            if (stats.count > 0) {
                row.smallest = FloatToStr(stats.smallest, regional);
                row.largest = FloatToStr(stats.largest, regional);
                row.mean = FloatToStr(stats.mean, regional);
            }
        }
        readout.series.push_back(std::move(row));
    }
    return readout;
}

std::string CursorReadoutText(const CursorReadout& readout) {
    std::string text;
    // A tab precedes each title, leaving the first column to the row labels.
    for (const char* title : kCursorColumnTitles) {
        text += '\t';
        text += title;
    }
    text += "\r\n";
    auto line = [&text](const CursorReadoutRow& row) {
        for (const std::string* cell : row.cells()) {
            // Cells are compared by address, so only the label lacks a leading tab. Empty cells
            // still add their tab, which keeps every line at seven columns.
            if (cell != &row.label) {
                text += '\t';
            }
            text += *cell;
        }
        text += "\r\n";
    };
    line(readout.time);
    for (const CursorReadoutRow& row : readout.series) {
        line(row);
    }
    return text;
}

}  // namespace trend
