#include "SeriesLodIndex.h"

#include <algorithm>
#include <limits>

namespace trend {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Calls f(value) for every point of [from, to) that is not a null point.
template <typename F>
void forEachDrawnValue(const TrendSeries& series, size_t from, size_t to, F f) {
    const auto values = series.values();
    const auto nulls = series.nullIndices();
    auto nextNull = std::lower_bound(nulls.begin(), nulls.end(), static_cast<uint32_t>(from));
    for (size_t j = from; j < to; ++j) {
        if (nextNull != nulls.end() && *nextNull == j) {
            ++nextNull;
            continue;
        }
        f(values[j]);
    }
}

void scan(const TrendSeries& series, size_t from, size_t to, SeriesLodIndex::Extent& e) {
    forEachDrawnValue(series, from, to, [&](double v) {
        e.low = std::min(e.low, v);
        e.high = std::max(e.high, v);
        e.any = true;
    });
}

void scanSum(const TrendSeries& series, size_t from, size_t to, SeriesLodIndex::Sum& s) {
    forEachDrawnValue(series, from, to, [&](double v) {
        s.sum += v;
        ++s.count;
    });
}

// Calls part(a, b) for the stretches of [from, to) outside whole blocks and whole(b) for every
// block [b * kBlock, (b + 1) * kBlock) lying wholly inside; part(from, to) alone when there is
// no such block or the index does not reach that far (blocks: the blocks it holds).
template <typename Part, typename Whole>
void forBlocks(size_t from, size_t to, size_t blocks, Part part, Whole whole) {
    constexpr size_t kBlock = SeriesLodIndex::kBlock;
    const size_t firstFull = (from + kBlock - 1) / kBlock;
    const size_t lastFull = to / kBlock;
    if (firstFull >= lastFull || lastFull > blocks) {
        part(from, to);
        return;
    }
    part(from, firstFull * kBlock);
    for (size_t b = firstFull; b < lastFull; ++b) {
        whole(b);
    }
    part(lastFull * kBlock, to);
}

}  // namespace

void SeriesLodIndex::rebuild(const TrendSeries& series) {
    const size_t n = series.Count();
    const size_t blocks = (n + kBlock - 1) / kBlock;
    low_.assign(blocks, kInf);
    high_.assign(blocks, -kInf);
    hasNull_.assign(blocks, 0);
    sum_.assign(blocks, 0.0);
    count_.assign(blocks, 0);
    for (uint32_t j : series.nullIndices()) {
        hasNull_[j / kBlock] = 1;
    }
    const auto values = series.values();
    for (size_t b = 0; b < blocks; ++b) {
        const size_t from = b * kBlock;
        const size_t to = std::min(n, from + kBlock);
        if (hasNull_[b]) {
            forEachDrawnValue(series, from, to, [&](double v) {
                low_[b] = std::min(low_[b], v);
                high_[b] = std::max(high_[b], v);
                sum_[b] += v;
                ++count_[b];
            });
            continue;
        }
        // One pass for all three; four partial sums keep the additions from waiting on
        // each other.
        double lo = values[from];
        double hi = values[from];
        double part[4] = {0.0, 0.0, 0.0, 0.0};
        size_t j = from;
        for (; j + 4 <= to; j += 4) {
            for (size_t k = 0; k < 4; ++k) {
                const double v = values[j + k];
                lo = std::min(lo, v);
                hi = std::max(hi, v);
                part[k] += v;
            }
        }
        for (; j < to; ++j) {
            lo = std::min(lo, values[j]);
            hi = std::max(hi, values[j]);
            part[0] += values[j];
        }
        low_[b] = lo;
        high_[b] = hi;
        sum_[b] = (part[0] + part[1]) + (part[2] + part[3]);
        count_[b] = static_cast<uint32_t>(to - from);
    }
}

SeriesLodIndex::Extent SeriesLodIndex::extent(const TrendSeries& series, size_t from,
                                              size_t to) const {
    Extent e{kInf, -kInf, false};
    if (from >= to) {
        return e;
    }
    forBlocks(
        from, to, low_.size(), [&](size_t a, size_t b) { scan(series, a, b, e); },
        [&](size_t b) {
            if (low_[b] <= high_[b]) {
                e.low = std::min(e.low, low_[b]);
                e.high = std::max(e.high, high_[b]);
                e.any = true;
            }
        });
    return e;
}

SeriesLodIndex::Sum SeriesLodIndex::sum(const TrendSeries& series, size_t from, size_t to) const {
    Sum s{0.0, 0};
    to = std::min(to, series.Count());
    if (from >= to) {
        return s;
    }
    forBlocks(
        from, to, sum_.size(), [&](size_t a, size_t b) { scanSum(series, a, b, s); },
        [&](size_t b) {
            s.sum += sum_[b];
            s.count += count_[b];
        });
    return s;
}

SeriesLodIndex::Extent SeriesLodIndex::extentWithNulls(const TrendSeries& series, size_t from,
                                                       size_t to) const {
    Extent e{kInf, -kInf, false};
    const auto values = series.values();
    to = std::min(to, values.size());
    auto scanAll = [&](size_t a, size_t b) {
        for (size_t j = a; j < b; ++j) {
            e.low = std::min(e.low, values[j]);
            e.high = std::max(e.high, values[j]);
            e.any = true;
        }
    };
    if (from >= to) {
        return e;
    }
    forBlocks(from, to, low_.size(), scanAll, [&](size_t b) {
        if (hasNull_[b]) {
            scanAll(b * kBlock, (b + 1) * kBlock);
        } else {
            e.low = std::min(e.low, low_[b]);
            e.high = std::max(e.high, high_[b]);
            e.any = true;
        }
    });
    return e;
}

}  // namespace trend
