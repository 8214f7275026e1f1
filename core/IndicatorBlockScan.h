#pragma once

// The vector scan of the indicator pass, written once over the width of a vector. Private to
// IndicatorPass.cpp and IndicatorBlockScanAvx.cpp: each instantiates it with lanes of its own,
// the second in a file compiled for AVX. Nothing here may be an inline function with external
// linkage (the AVX file would give the linker an AVX copy of it to pick for everyone), so the
// scan is a template over lane types that both files keep in an anonymous namespace.

#include <cstddef>
#include <cstdint>

#include "IndicatorPass.h"

namespace trend {

// A block of points, one bit each in the masks of BlockScan (bit i = point i of the block).
constexpr size_t kScanBlock = 64;
// A first-series value of exactly this marks a sample that is not valid.
constexpr double kInvalidSample = 200.0;

// What the vectors find in a block of valid samples.
struct BlockScan {
    uint64_t inBand = 0;
    uint64_t steps = 0;                         // more than the threshold from the previous value
    uint64_t exceeding = 0;                     // absolute deviation above the threshold
    uint64_t positive = 0;                      // deviation above 0
    double dvMax = 0.0;                         // over the in-band samples
    double spdvMax = 0.0;                       // over the in-band samples
    double dvspMax = 0.0;                       // over the steady samples
    alignas(32) double deviations[kScanBlock];  // absolute deviations
};

// Scans the block first[0 .. 63], second[0 .. 63] four points per vector; false as soon as a
// point is invalid. Call it only where the processor has AVX.
bool ScanBlockAvx(const double* first, const double* second, double previousValue,
                  const IndicatorLimits& limits, BlockScan& scan);

// The scan Lanes::kWidth points per vector. Lanes provides the vector type V and load, store,
// broadcast, allSet (every bit set), shiftIn (x, then the points from p on), the ordered
// comparisons lt and gt, ne (true also for NaN), bitAnd, bitAndNot (first operand negated), sub,
// magnitude (sign bit cleared), max (the second operand when either is NaN), bits (one bit per
// lane, lane 0 lowest) and largest (over the lanes, a NaN lane never chosen). False as soon as a
// point is invalid, checked every 16 points.
template <class Lanes>
bool ScanBlockWith(const double* first, const double* second, double previousValue,
                   const IndicatorLimits& limits, BlockScan& scan) {
    using V = typename Lanes::V;
    constexpr size_t kWidth = Lanes::kWidth;
    constexpr unsigned kAllLanes = (1u << kWidth) - 1;
    const V lower = Lanes::broadcast(limits.lower);
    const V upper = Lanes::broadcast(limits.upper);
    const V invalid = Lanes::broadcast(kInvalidSample);
    const V threshold = Lanes::broadcast(limits.threshold);
    const V zero = Lanes::broadcast(0.0);
    V valid = Lanes::allSet();
    V dvMax = zero, spdvMax = zero, dvspMax = zero;
    uint64_t inBand = 0, steps = 0, exceeding = 0, positive = 0;
    V previous = Lanes::shiftIn(previousValue, first);
    for (size_t k = 0; k < kScanBlock; k += kWidth) {
        const V a = Lanes::load(first + k);
        const V b = Lanes::load(second + k);
        if (k != 0) {
            previous = Lanes::load(first + k - 1);
        }
        const V notInvalid = Lanes::ne(a, invalid);
        const V inside =
            Lanes::bitAnd(Lanes::bitAnd(Lanes::lt(lower, a), Lanes::lt(a, upper)), notInvalid);
        valid = Lanes::bitAnd(valid, notInvalid);
        const V d = Lanes::sub(b, a);
        const V deviation = Lanes::magnitude(d);
        const V step = Lanes::magnitude(Lanes::sub(a, previous));
        const V isStep = Lanes::gt(step, threshold);
        dvMax = Lanes::max(Lanes::bitAnd(deviation, inside), dvMax);
        spdvMax = Lanes::max(Lanes::bitAnd(step, inside), spdvMax);
        dvspMax = Lanes::max(Lanes::bitAnd(deviation, Lanes::bitAndNot(isStep, inside)), dvspMax);
        Lanes::store(scan.deviations + k, deviation);
        inBand |= uint64_t{Lanes::bits(inside)} << k;
        steps |= uint64_t{Lanes::bits(isStep)} << k;
        exceeding |= uint64_t{Lanes::bits(Lanes::gt(deviation, threshold))} << k;
        positive |= uint64_t{Lanes::bits(Lanes::gt(d, zero))} << k;
        if ((k + kWidth) % 16 == 0 && Lanes::bits(valid) != kAllLanes) {
            return false;
        }
    }
    scan.inBand = inBand;
    scan.steps = steps;
    scan.exceeding = exceeding;
    scan.positive = positive;
    scan.dvMax = Lanes::largest(dvMax);
    scan.spdvMax = Lanes::largest(spdvMax);
    scan.dvspMax = Lanes::largest(dvspMax);
    return true;
}

}  // namespace trend
