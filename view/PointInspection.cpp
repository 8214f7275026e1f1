/*
 * Finds which series a press on the plot hits, and shows that point's values. AxisPixels converts
 * between axis values and pixels. FindSeriesAt narrows the sorted times to the band within
 * tolerance of the press, reads those times once into NearbyTimes, and asks lineNear about each
 * series from the top down. The hit's point index comes from NearestPointIndex, and
 * ShowClickedPoint writes it into the hint, the time text and the value grid.
 */
#include "PointInspection.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Mydatetimeunit.h"
#include "NumberText.h"

namespace trend {

double AxisPixels::toPixel(double value) const {
    const double span = upper - lower;
    // f is the value's share of the range. With lower 0, upper 10, start 20 and length 100, the
    // value 2.5 maps to 45, or to 95 on a vertical axis. A zero span maps every value to the start
    // end.
    const double f = span != 0.0 ? (value - lower) / span : 0.0;
    return vertical ? start + length - f * length : start + f * length;
}

double AxisPixels::fromPixel(double pixel) const {
    const double f = length != 0.0 ? (pixel - start) / length : 0.0;
    // With zero length, every pixel gives lower, or upper on a vertical axis.
    return vertical ? lower + (1.0 - f) * (upper - lower) : lower + f * (upper - lower);
}

namespace {

double segmentDistance(double px, double py, double ax, double ay, double bx, double by) {
    const double dx = bx - ax;
    const double dy = by - ay;
    const double squared = dx * dx + dy * dy;
    // t is where the projection of the press falls along a→b; clamped to 0..1 it picks the nearest
    // point of the segment. A zero-length segment gives a itself.
    double t = squared > 0.0 ? ((px - ax) * dx + (py - ay) * dy) / squared : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

// Whether the drawn line of series passes within tolerance of (x, y), looking at the points
// first..last and the line pieces that join them to their neighbours.
// The times of the points first - 2 .. last + 1 (as far as there are), read once for every
// series looked at.
struct NearbyTimes {
    size_t from = 0;
    std::vector<double> times;
    NearbyTimes(const TrendDataSet& data, size_t first, size_t last) {
        // The times start two points before first, where those exist, and end at last + 1 or at
        // the end of the data.
        from = first > 1 ? first - 2 : 0;
        times.resize(std::min(last + 2, data.Count()) - from);
        data.times().read(from, times.size(), times.data());
    }
    double at(size_t j) const { return times[j - from]; }
};

bool lineNear(const NearbyTimes& times, const TrendSeries& series, const PlotPixels& plot,
              size_t first, size_t last, double x, double y, double tolerance, double joinLimit) {
    const AxisPixels& value = series.VertAxis == VertAxisSide::Right ? plot.right : plot.left;
    // One point is taken on either side of the band, so the pieces entering and leaving it are
    // measured too.
    const size_t from = first > 0 ? first - 1 : 0;
    const size_t to = std::min(last + 1, series.Count() - 1);
    if (from > to) {
        return false;
    }
    std::vector<double> values(to + 1 - from);
    series.readValues(from, values.size(), values.data());
    const auto timeAt = [&](size_t j) { return times.at(j); };
    size_t nextNull = series.nextNull(from);
    bool previousDrawn = false;
    double px = 0.0;
    double py = 0.0;
    for (size_t j = from; j <= to; ++j) {
        if (j == nextNull) {
            // A null point breaks the line, so the next drawn point is measured on its own.
            nextNull = series.nextNull(j + 1);
            previousDrawn = false;
            continue;
        }
        const double cx = plot.time.toPixel(timeAt(j));
        const double cy = value.toPixel(values[j - from]);
        // Points further apart in time than the join limit are drawn unjoined, so only the point
        // itself counts.
        const bool joined = previousDrawn && timeAt(j) - timeAt(j - 1) < joinLimit;
        const double d =
            joined ? segmentDistance(x, y, px, py, cx, cy) : std::hypot(x - cx, y - cy);
        if (d <= tolerance) {
            return true;
        }
        previousDrawn = true;
        px = cx;
        py = cy;
    }
    return false;
}

}  // namespace

size_t NearestPointIndex(const TimeView& times, TDateTime t) {
    // after is the first time not before t. A t before all times gives 0, and one after all gives
    // the last index. Times 1 and 3 with t = 2 are equally near, so index 0 is returned.
    const size_t after = times.lowerBound(t);
    if (after == 0) {
        return 0;
    }
    if (after == times.size()) {
        return times.size() - 1;
    }
    return t - times[after - 1] <= times[after] - t ? after - 1 : after;
}

std::optional<SeriesHit> FindSeriesAt(const TrendViewState& state, const PlotPixels& plot, double x,
                                      double y, double tolerance) {
    const TrendDataSet& data = state.data;
    const auto times = data.times();
    if (times.empty()) {
        return std::nullopt;
    }
    double low = plot.time.fromPixel(x - tolerance);
    double high = plot.time.fromPixel(x + tolerance);
    // Keeps low ≤ high whichever way the time axis converts.
    if (low > high) {
        std::swap(low, high);
    }
    const size_t first = times.lowerBound(low);
    const size_t end = times.upperBound(high, first);
    // Without a point inside the band, the line piece across it may still pass near.
    const size_t from = first < times.size() ? first : times.size() - 1;
    const size_t to = end > from ? end - 1 : from;
    const NearbyTimes nearby(data, from, to);
    // Series are checked from the last down, so the one drawn on top wins.
    for (size_t i = data.SeriesCount(); i-- > 0;) {
        const TrendSeries& series = data.Series(i);
        // A series whose count differs from the number of times is passed over.
        if (!series.Active || series.Count() != times.size()) {
            continue;
        }
        if (lineNear(nearby, series, plot, from, to, x, y, tolerance, GapJoinLimitDays(state))) {
            // The value index is the point nearest the press in time, not necessarily the end of
            // the piece that was hit.
            return SeriesHit{i, NearestPointIndex(times, plot.time.fromPixel(x))};
        }
    }
    return std::nullopt;
}

void RememberClickedSeries(TrendViewState& state, const SeriesHit& hit) {
    state.FClickedSeries = state.data.SeriesHandle(hit.seriesIndex);
}

void ShowClickedPoint(TrendViewState& state, const SeriesHit& hit,
                      const RegionalSettings& regional) {
    RememberClickedSeries(state, hit);
    const TrendDataSet& data = state.data;
    const double x = data.XValue(hit.valueIndex);
    const double y = data.Series(hit.seriesIndex).YValue(hit.valueIndex);
    const std::string time = FormatDateTime(kPointTimePattern, x, regional);
    // The value text and the time text are joined with no separator.
    state.chartHint = FloatToStr(y, regional) + time;
    state.lastTimeText = time;
    ValueGrid& grid = state.valueGrid;
    // Each odd row gets its series' value at the hit index.
    for (int r = 0; r < grid.RowCount(); r += 2) {
        grid.cell(r + 1) =
            "  " + FormatG(data.Series(static_cast<size_t>(r / 2)).YValue(hit.valueIndex));
    }
}

}  // namespace trend
