// Compiled with AVX enabled (core/CMakeLists.txt): only ScanBlockAvx may leave this file, and it
// is called only where the processor has AVX.

#include <immintrin.h>

#include "IndicatorBlockScan.h"

namespace trend {
namespace {

// The four-lane AVX operations that ScanBlockWith is written against; the SSE2 set in the pass has
// the same members with two lanes.
struct AvxLanes {
    using V = __m256d;
    static constexpr size_t kWidth = 4;
    static V load(const double* p) { return _mm256_loadu_pd(p); }
    // This is an aligned store, so p must be on a 32-byte boundary, unlike the pointer given to
    // load.
    static void store(double* p, V v) { _mm256_store_pd(p, v); }
    static V broadcast(double x) { return _mm256_set1_pd(x); }
    // Lane 0 takes x and lanes 1 to 3 take p[0] to p[2], so each lane holds the value one place
    // before the same lane of load(p).
    static V shiftIn(double x, const double* p) { return _mm256_set_pd(p[2], p[1], p[0], x); }
    static V allSet() { return _mm256_castsi256_pd(_mm256_set1_epi64x(-1)); }
    static V lt(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_LT_OQ); }
    static V gt(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_GT_OQ); }
    // The compare is unordered, so a NaN lane compares unequal, whereas lt and gt give false for
    // NaN.
    static V ne(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_NEQ_UQ); }
    static V bitAnd(V a, V b) { return _mm256_and_pd(a, b); }
    static V bitAndNot(V a, V b) { return _mm256_andnot_pd(a, b); }
    static V sub(V a, V b) { return _mm256_sub_pd(a, b); }
    static V magnitude(V a) {
        // Clearing the sign bit gives the absolute value, as fabs does.
        return _mm256_and_pd(a, _mm256_castsi256_pd(_mm256_set1_epi64x(0x7fffffffffffffff)));
    }
    static V max(V a, V b) { return _mm256_max_pd(a, b); }
    static unsigned bits(V mask) { return static_cast<unsigned>(_mm256_movemask_pd(mask)); }
    static double largest(V v) {
        const __m128d half = _mm_max_pd(_mm256_castpd256_pd128(v), _mm256_extractf128_pd(v, 1));
        const double low = _mm_cvtsd_f64(half);
        const double high = _mm_cvtsd_f64(_mm_unpackhi_pd(half, half));
        return high > low ? high : low;
    }
};

}  // namespace

bool ScanBlockAvx(const double* first, const double* second, double previousValue,
                  const IndicatorLimits& limits, BlockScan& scan) {
    return ScanBlockWith<AvxLanes>(first, second, previousValue, limits, scan);
}

}  // namespace trend
