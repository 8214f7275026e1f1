#include "IndicatorPass.h"

#include <algorithm>
#include <bit>
#include <cmath>

// x86-64 has SSE2 everywhere, so the vector path always has two points per vector; where the
// build adds the AVX file (TREND_INDICATOR_AVX) and the processor has AVX, it has four.
#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define TREND_INDICATOR_SSE2 1
#endif

#include "IndicatorBlockScan.h"

namespace trend {
namespace {

using PassState = IndicatorPass::State;

void raise(double& maximum, double value) {
    if (value > maximum) {  // strict: NaN and equal values leave it
        maximum = value;
    }
}

// The points one at a time, exactly as described in the header. The state lives in locals
// while the loop runs, so that it stays in registers.
void scalarPoints(PassState& state, const double* first, const double* second, size_t count,
                  const IndicatorLimits& limits) {
    const double threshold = limits.threshold;
    const double lower = limits.lower;
    const double upper = limits.upper;
    const int64_t filter = limits.filterSamples;
    IndicatorTotals t = state.totals;
    double previous = state.previous;
    int64_t countdown = state.countdown;
    int sign = state.sign;
    for (size_t i = 0; i < count; ++i) {
        const double a = first[i];
        if (a == kInvalidSample) {
            continue;
        }
        if (lower < a && a < upper) {
            ++t.vSample;
            const double d = second[i] - a;
            const double deviation = std::fabs(d);
            raise(t.dvMax, deviation);
            const double step = std::fabs(a - previous);
            raise(t.spdvMax, step);
            if (step > threshold) {
                ++t.spdvi;
                sign = 0;
                countdown = filter;
            } else {
                const bool settled = countdown == 0;
                raise(t.dvspMax, deviation);
                if (settled) {
                    raise(t.dvspMax5, deviation);
                }
                if (deviation > threshold) {
                    const int excursion = d > 0 ? 1 : -1;
                    if (sign != excursion) {
                        ++t.dvsp;
                        t.dvsp5 += settled;
                    }
                    sign = excursion;
                    ++t.dvspi;
                    t.dvspi5 += settled;
                } else {
                    sign = 0;
                }
                if (!settled) {
                    --countdown;
                }
            }
            t.dvi += deviation > threshold;
        }
        ++t.tSample;
        previous = a;
    }
    state.totals = t;
    state.previous = previous;
    state.countdown = countdown;
    state.sign = sign;
}

#ifdef TREND_INDICATOR_SSE2

constexpr size_t kBlock = kScanBlock;
// A block with points out of band is worked out steady sample by steady sample, up to this
// many of them; beyond, the scalar pass is quicker.
constexpr int kSparseSteady = 8;

struct Sse2Lanes {
    using V = __m128d;
    static constexpr size_t kWidth = 2;
    static V load(const double* p) { return _mm_loadu_pd(p); }
    static void store(double* p, V v) { _mm_store_pd(p, v); }
    static V broadcast(double x) { return _mm_set1_pd(x); }
    static V shiftIn(double x, const double* p) { return _mm_set_pd(p[0], x); }
    static V allSet() { return _mm_castsi128_pd(_mm_set1_epi64x(-1)); }
    static V lt(V a, V b) { return _mm_cmplt_pd(a, b); }
    static V gt(V a, V b) { return _mm_cmpgt_pd(a, b); }
    static V ne(V a, V b) { return _mm_cmpneq_pd(a, b); }
    static V bitAnd(V a, V b) { return _mm_and_pd(a, b); }
    static V bitAndNot(V a, V b) { return _mm_andnot_pd(a, b); }
    static V sub(V a, V b) { return _mm_sub_pd(a, b); }
    static V magnitude(V a) {
        return _mm_and_pd(a, _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffff)));
    }
    static V max(V a, V b) { return _mm_max_pd(a, b); }
    static unsigned bits(V mask) { return static_cast<unsigned>(_mm_movemask_pd(mask)); }
    static double largest(V v) {
        const double low = _mm_cvtsd_f64(v);
        const double high = _mm_cvtsd_f64(_mm_unpackhi_pd(v, v));
        return high > low ? high : low;
    }
};

uint64_t bit(int i) {
    return uint64_t{1} << i;
}

// Bits i + 1 ... i + n of every set bit i: the points that a step sample's countdown of n
// leaves unsettled.
uint64_t following(uint64_t bits, int64_t n) {
    if (n <= 0) {
        return 0;
    }
    if (n >= static_cast<int64_t>(kBlock)) {
        const uint64_t lowest = bits & (~bits + 1);
        return ~(lowest | (lowest - 1));  // everything above the first set bit
    }
    uint64_t covered = bits << 1;  // shifts 1 ... have
    int64_t have = 1;
    while (have < n) {
        const int64_t more = std::min(have, n - have);
        covered |= covered << more;
        have += more;
    }
    return covered;
}

// The countdown after `steady` steady samples, from c (which a step sample set or the block
// carried in). A negative countdown never comes back to 0.
int64_t countedDown(int64_t c, int64_t steady) {
    return c > 0 ? std::max<int64_t>(c - steady, 0) : c < 0 ? c - steady : 0;
}

bool scanBlock(const double* first, const double* second, double previous,
               const IndicatorLimits& limits, PassVectors vectors, BlockScan& scan) {
#ifdef TREND_INDICATOR_AVX
    static const bool hasAvx = __builtin_cpu_supports("avx");
    if (vectors == PassVectors::Best && hasAvx) {
        return ScanBlockAvx(first, second, previous, limits, scan);
    }
#else
    (void)vectors;
#endif
    return ScanBlockWith<Sse2Lanes>(first, second, previous, limits, scan);
}

// The totals that are counts of bits or maxima of the scan.
void addScan(IndicatorTotals& t, const BlockScan& scan, uint64_t steps, uint64_t exceeding,
             uint64_t excursions) {
    t.tSample += kBlock;
    t.vSample += std::popcount(scan.inBand);
    t.spdvi += std::popcount(steps);
    t.dvi += std::popcount(exceeding);
    t.dvspi += std::popcount(excursions);
    raise(t.dvMax, scan.dvMax);
    raise(t.spdvMax, scan.spdvMax);
    raise(t.dvspMax, scan.dvspMax);
}

// A block whose points are all in band. Before the first step sample the countdown c0
// carried in runs down one per point; after a step sample the next filterSamples points are
// unsettled, and all of them when the filter is negative. A steady exceeding sample begins an
// episode unless the point before it was one of the same sign.
void bandBlock(PassState& s, const BlockScan& scan, const IndicatorLimits& limits) {
    const uint64_t steps = scan.steps;
    const uint64_t positive = scan.positive;
    const uint64_t steady = ~steps;
    const uint64_t excursions = scan.exceeding & steady;
    const uint64_t before = (excursions << 1) | (s.sign != 0 ? 1u : 0u);
    const uint64_t beforePositive = (positive << 1) | (s.sign > 0 ? 1u : 0u);
    const uint64_t episodes = excursions & ~(before & ~(positive ^ beforePositive));

    const int64_t c0 = s.countdown;
    const uint64_t firstStep = steps & (~steps + 1);
    const uint64_t leading = firstStep != 0 ? firstStep - 1 : ~uint64_t{0};
    const uint64_t settledLeading = c0 == 0 ? ~uint64_t{0}
                                    : c0 > 0 && c0 < static_cast<int64_t>(kBlock)
                                        ? ~uint64_t{0} << c0
                                        : 0;
    const int64_t filter = limits.filterSamples;
    const uint64_t settledAfter = filter < 0 ? 0 : ~following(steps, filter);
    const uint64_t settled = (settledLeading & leading) | (settledAfter & ~leading);

    IndicatorTotals& t = s.totals;
    addScan(t, scan, steps, scan.exceeding, excursions);
    t.dvsp += std::popcount(episodes);
    t.dvsp5 += std::popcount(episodes & settled);
    t.dvspi5 += std::popcount(excursions & settled);
    const uint64_t counted = steady & settled;
    if (counted == ~uint64_t{0}) {
        raise(t.dvspMax5, scan.dvspMax);
    } else if (counted != 0) {
        const __m128d zero = _mm_setzero_pd();
        const __m128d lanes[4] = {zero, _mm_castsi128_pd(_mm_set_epi64x(0, -1)),
                                  _mm_castsi128_pd(_mm_set_epi64x(-1, 0)),
                                  _mm_castsi128_pd(_mm_set_epi64x(-1, -1))};
        __m128d max5 = zero;
        for (size_t k = 0; k < kBlock; k += 2) {
            max5 = _mm_max_pd(
                _mm_and_pd(_mm_load_pd(scan.deviations + k), lanes[(counted >> k) & 3]), max5);
        }
        raise(t.dvspMax5, Sse2Lanes::largest(max5));
    }

    if (steps == 0) {
        s.countdown = countedDown(c0, kBlock);
    } else {
        // steady points after the last step
        s.countdown = countedDown(filter, std::countl_zero(steps));
    }
    const uint64_t last = bit(kBlock - 1);
    s.sign = (excursions & last) == 0 ? 0 : (positive & last) != 0 ? 1 : -1;
}

// A block with points out of band and few steady samples. Out-of-band points leave the
// countdown and the run of excursions alone, so each steady sample looks back to the last
// in-band point and the last step sample before it. False, with nothing changed, when there
// are too many steady samples.
bool sparseBlock(PassState& s, const BlockScan& scan, const IndicatorLimits& limits) {
    const uint64_t inBand = scan.inBand;
    const uint64_t steps = scan.steps & inBand;
    const uint64_t exceeding = scan.exceeding & inBand;
    const uint64_t steady = inBand & ~steps;
    if (std::popcount(steady) > kSparseSteady) {
        return false;
    }
    const uint64_t excursions = exceeding & steady;
    // The countdown and the sign of the run after the points `earlier`.
    auto countdownAfter = [&](uint64_t earlier) {
        const uint64_t earlierSteps = steps & earlier;
        if (earlierSteps == 0) {
            return countedDown(s.countdown, std::popcount(steady & earlier));
        }
        const uint64_t lastStep = bit(63 - std::countl_zero(earlierSteps));
        return countedDown(limits.filterSamples,
                           std::popcount(steady & earlier & ~(lastStep | (lastStep - 1))));
    };
    auto signAfter = [&](uint64_t earlier) {
        const uint64_t earlierInBand = inBand & earlier;
        if (earlierInBand == 0) {
            return s.sign;
        }
        const uint64_t last = bit(63 - std::countl_zero(earlierInBand));
        return (excursions & last) == 0 ? 0 : (scan.positive & last) != 0 ? 1 : -1;
    };

    IndicatorTotals t = s.totals;
    addScan(t, scan, steps, exceeding, excursions);
    for (uint64_t rest = steady; rest != 0; rest &= rest - 1) {
        const int i = std::countr_zero(rest);
        const uint64_t earlier = bit(i) - 1;
        const bool settled = countdownAfter(earlier) == 0;
        if (settled) {
            raise(t.dvspMax5, scan.deviations[i]);
        }
        if ((excursions & bit(i)) != 0) {
            const int sign = (scan.positive & bit(i)) != 0 ? 1 : -1;
            if (signAfter(earlier) != sign) {
                ++t.dvsp;
                t.dvsp5 += settled;
            }
            t.dvspi5 += settled;
        }
    }
    s.totals = t;
    s.countdown = countdownAfter(~uint64_t{0});
    s.sign = signAfter(~uint64_t{0});
    return true;
}

// A block of valid samples through the vectors; false, with nothing changed, when the block
// needs the scalar pass.
bool vectorBlock(PassState& s, const double* first, const double* second,
                 const IndicatorLimits& limits, PassVectors vectors, BlockScan& scan) {
    if (!scanBlock(first, second, s.previous, limits, vectors, scan)) {
        return false;
    }
    if (scan.inBand == ~uint64_t{0}) {
        bandBlock(s, scan, limits);
    } else if (!sparseBlock(s, scan, limits)) {
        return false;
    }
    s.previous = first[kBlock - 1];
    return true;
}

#endif

}  // namespace

void IndicatorPass::feed(const double* first, const double* second, size_t n) {
    if (n == 0) {
        return;
    }
    PassState& s = state_;
    if (!started_) {
        s.previous = first[0];
        started_ = true;
    }
    size_t i = 0;
#ifdef TREND_INDICATOR_SSE2
    if (vectors_ != PassVectors::None) {
        BlockScan scan;
        for (; n - i >= kBlock; i += kBlock) {
            if (!vectorBlock(s, first + i, second + i, limits_, vectors_, scan)) {
                scalarPoints(s, first + i, second + i, kBlock, limits_);
            }
        }
    }
#endif
    scalarPoints(s, first + i, second + i, n - i, limits_);
}

IndicatorTotals RunIndicatorPass(std::span<const double> first, std::span<const double> second,
                                 const IndicatorLimits& limits, PassVectors vectors) {
    IndicatorPass pass(limits, vectors);
    pass.feed(first.data(), second.data(), first.size());
    return pass.totals();
}

}  // namespace trend
