/*
 * Summarises a series block by block so that range queries need not read every point. addBlock
 * appends the low, high, sum and count of each block of kBlock values and whether any was null.
 * extent, extentWithNulls and sum split a range with forBlocks into whole indexed blocks, answered
 * from these arrays, and partial ends, read from the series. The five arrays stay the same length,
 * and prefix and truncate cut them all together.
 */
#include "SeriesLodIndex.h"

#include <algorithm>
#include <limits>

#include "TrendDataSet.h"

namespace trend {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Calls f(first, count) for the stretches of [from, to) between null points, in order;
// to <= Count().
template <typename F>
void forEachDrawnStretch(const TrendSeries& series, size_t from, size_t to, F f) {
    // stop is the nearer of the next null point and to, so each stretch handed to f holds no null
    // point.
    size_t nextNull = series.nextNull(from);
    while (from < to) {
        const size_t stop = std::min(nextNull, to);
        if (stop > from) {
            f(from, stop - from);
        }
        if (stop >= to) {
            break;
        }
        // The null point itself is skipped, and the search for the next one starts just past it.
        from = stop + 1;  // past the null point
        nextNull = series.nextNull(from);
    }
}

void extendBy(const TrendSeries& series, size_t from, size_t count, SeriesLodIndex::Extent& e) {
    series.extendByValues(from, count, e.low, e.high);
    e.any = e.any || count > 0;
}

void scan(const TrendSeries& series, size_t from, size_t to, SeriesLodIndex::Extent& e) {
    forEachDrawnStretch(series, from, to,
                        [&](size_t first, size_t count) { extendBy(series, first, count, e); });
}

void scanSum(const TrendSeries& series, size_t from, size_t to, SeriesLodIndex::Sum& s) {
    constexpr size_t kBlock = SeriesLodIndex::kBlock;
    double values[kBlock];
    forEachDrawnStretch(series, from, to, [&](size_t first, size_t count) {
        // Each stretch is read in pieces of at most kBlock values, so the fixed values buffer is
        // always large enough.
        for (size_t end = first + count; first < end;) {
            const size_t take = std::min(end - first, kBlock);
            series.readValues(first, take, values);
            for (size_t k = 0; k < take; ++k) {
                s.sum += values[k];
            }
            s.count += take;
            first += take;
        }
    });
}

// Calls part(a, b) for the stretches of [from, to) outside whole blocks and whole(b) for every
// block [b * kBlock, (b + 1) * kBlock) lying wholly inside; part(from, to) alone when there is
// no such block or the index does not reach that far (blocks: the blocks it holds).
template <typename Part, typename Whole>
void forBlocks(size_t from, size_t to, size_t blocks, Part part, Whole whole) {
    constexpr size_t kBlock = SeriesLodIndex::kBlock;
    // firstFull rounds from up to a block boundary and lastFull rounds to down. For example, from
    // = kBlock + 1 and to = 4 * kBlock give part over [kBlock + 1, 2 * kBlock), whole(2),
    // whole(3), and an empty final part.
    const size_t firstFull = (from + kBlock - 1) / kBlock;
    const size_t lastFull = to / kBlock;
    // When no block lies wholly inside, or the index stops short of lastFull, the whole range is
    // read from the series.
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

void SeriesLodIndex::addBlock(const double* values, const NullBits::Mask* nulls) {
    // All room first, so that a failed allocation leaves the index as it was.
    if (low_.size() == low_.capacity()) {
        // All five arrays are reserved to the same room, so the pushes below do not reallocate.
        const size_t room = low_.size() * 2 + 16;
        low_.reserve(room);
        high_.reserve(room);
        hasNull_.reserve(room);
        sum_.reserve(room);
        count_.reserve(room);
    }
    if (nulls != nullptr) {
        double lo = kInf;
        double hi = -kInf;
        double sum = 0.0;
        uint32_t count = 0;
        for (size_t j = 0; j < kBlock; ++j) {
            // Null points are left out of low, high, sum and count alike.
            if (((*nulls)[j / 64] >> (j % 64) & 1) != 0) {
                continue;
            }
            lo = std::min(lo, values[j]);
            hi = std::max(hi, values[j]);
            sum += values[j];
            ++count;
        }
        // A block whose points are all null keeps low at +inf and high at -inf, and extent skips
        // it by checking low_[b] <= high_[b].
        low_.push_back(lo);
        high_.push_back(hi);
        hasNull_.push_back(1);
        sum_.push_back(sum);
        count_.push_back(count);
        return;
    }
    // One pass for all three; four partial sums keep the additions from waiting on each other.
    double lo = values[0];
    double hi = values[0];
    double part[4] = {0.0, 0.0, 0.0, 0.0};
    for (size_t j = 0; j < kBlock; j += 4) {
        for (size_t k = 0; k < 4; ++k) {
            const double v = values[j + k];
            lo = std::min(lo, v);
            hi = std::max(hi, v);
            part[k] += v;
        }
    }
    low_.push_back(lo);
    high_.push_back(hi);
    hasNull_.push_back(0);
    sum_.push_back((part[0] + part[1]) + (part[2] + part[3]));
    count_.push_back(static_cast<uint32_t>(kBlock));
}

SeriesLodIndex SeriesLodIndex::prefix(size_t blocks) const {
    SeriesLodIndex copy;
    // A request for more blocks than are held copies them all.
    const auto keep = static_cast<std::ptrdiff_t>(std::min(blocks, low_.size()));
    copy.low_.assign(low_.begin(), low_.begin() + keep);
    copy.high_.assign(high_.begin(), high_.begin() + keep);
    copy.hasNull_.assign(hasNull_.begin(), hasNull_.begin() + keep);
    copy.sum_.assign(sum_.begin(), sum_.begin() + keep);
    copy.count_.assign(count_.begin(), count_.begin() + keep);
    return copy;
}

void SeriesLodIndex::truncate(size_t blocks) {
    if (blocks < low_.size()) {
        low_.resize(blocks);
        high_.resize(blocks);
        hasNull_.resize(blocks);
        sum_.resize(blocks);
        count_.resize(blocks);
    }
}

size_t SeriesLodIndex::memoryBytes() const {
    return (low_.capacity() + high_.capacity() + sum_.capacity()) * sizeof(double) +
           hasNull_.capacity() + count_.capacity() * sizeof(uint32_t);
}

SeriesLodIndex::Extent SeriesLodIndex::extent(const TrendSeries& series, size_t from,
                                              size_t to) const {
    Extent e{kInf, -kInf, false};
    // The end is clamped to the series length, and an empty or reversed range returns no extent
    // (any stays false).
    to = std::min(to, series.Count());
    if (from >= to) {
        return e;
    }
    forBlocks(
        from, to, low_.size(), [&](size_t a, size_t b) { scan(series, a, b, e); },
        [&](size_t b) {
            // A block with no drawn point adds nothing, so the extent is not widened to infinity.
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
    to = std::min(to, series.Count());
    // scanAll reads every point in [a, b), null points included, unlike scan, which skips them.
    auto scanAll = [&](size_t a, size_t b) { extendBy(series, a, b - a, e); };
    if (from >= to) {
        return e;
    }
    forBlocks(from, to, low_.size(), scanAll, [&](size_t b) {
        // The stored low and high of a block with a null point leave out that point, so such a
        // block is read again from the series to include it.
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
