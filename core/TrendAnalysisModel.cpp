/*
 * Fills the analysis record from series 0 and 1. Both series are read stretch by stretch into two
 * fixed buffers and fed to an IndicatorPass, whose totals are then clamped to 32-bit counts and
 * turned into percentages. Rates are written only when their denominator is non-zero, so a set
 * with no valid or no in-band sample leaves the earlier values in place.
 */
#include "TrendAnalysisModel.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "IndicatorPass.h"
#include "TrendErrors.h"

namespace trend {
namespace {

// The record holds 32-bit counts, which a data set of 2^31 points would exceed.
int32_t toCount(int64_t count) {
    // Clamps rather than wraps: a count of 3000000000 is stored as 2147483647.
    return count > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                       : static_cast<int32_t>(count);
}

// The callers check that whole is non-zero before calling.
double percent(int64_t part, int64_t whole) {
    return static_cast<double>(part) / static_cast<double>(whole) * 100.0;
}

}  // namespace

void TrendAnalysisModel::ComputeIndicators(const TrendDataSet& data) {
    const TrendSeries& first = data.Series(0);
    const size_t n = first.Count();
    if (n == 0) {
        return;
    }
    const TrendSeries& second = data.Series(1);
    // Checked before any reading, so a short series 1 raises without touching indicators_.
    if (second.Count() < n) {
        throw ListIndexError("point index " + std::to_string(second.Count()) +
                             " out of range (the second series holds " +
                             std::to_string(second.Count()) + " points, the first " +
                             std::to_string(n) + ")");
    }

    // A stretch of both series at a time, read from the data set into two small buffers.
    constexpr size_t kStretch = 4096;
    // Memory stays at two stretches however long the series are; for example, n = 10000 is fed as
    // 4096, 4096 and 1808 points.
    std::vector<double> a(kStretch);
    std::vector<double> b(kStretch);
    IndicatorPass stretches({parameters_.FThreshold, parameters_.FLowerLimit,
                             parameters_.FUpperLimit, parameters_.FFilterSamples});
    for (size_t from = 0; from < n; from += kStretch) {
        const size_t count = std::min(kStretch, n - from);
        first.readValues(from, count, a.data());
        second.readValues(from, count, b.data());
        stretches.feed(a.data(), b.data(), count);
    }
    const IndicatorTotals& pass = stretches.totals();

    TrendIndicators& r = indicators_;
    r.TSample = toCount(pass.tSample);
    r.VSample = toCount(pass.vSample);
    // Returning here keeps VSTS from dividing by zero.
    if (pass.tSample == 0) {
        return;
    }
    r.VSTS = percent(pass.vSample, pass.tSample);
    r.SPDVI = toCount(pass.spdvi);
    r.DVI = toCount(pass.dvi);
    r.DVSP = toCount(pass.dvsp);
    r.DVSPI = toCount(pass.dvspi);
    r.DVSP5 = toCount(pass.dvsp5);
    r.DVSPI5 = toCount(pass.dvspi5);
    // Returning here keeps the three rates from dividing by a zero in-band count.
    if (pass.vSample == 0) {
        return;
    }
    r.SPR = percent(pass.spdvi, pass.vSample);
    r.DVSPR = percent(pass.dvsp, pass.vSample);
    r.DVSP5R = percent(pass.dvsp5, pass.vSample);
    r.SPDVMAX = pass.spdvMax;
    r.DVMAX = pass.dvMax;
    r.DVSPMAX = pass.dvspMax;
    r.DVSPMAX5 = pass.dvspMax5;
}

}  // namespace trend
