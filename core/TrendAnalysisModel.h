#pragma once

#include <cstddef>
#include <cstdint>

#include "TrendDataSet.h"

namespace trend {

// The sixteen indicators of the first two series, in the order of the analysis grid's rows
// 1 to 16. All zero until the first computation; kept between computations.
struct TrendIndicators {
    int32_t TSample = 0;    // valid samples (first-series value not 200.0)
    int32_t VSample = 0;    // in-band samples
    double VSTS = 0.0;      // VSample / TSample, percent
    int32_t SPDVI = 0;      // step samples
    int32_t DVI = 0;        // in-band samples whose absolute deviation exceeds the threshold
    int32_t DVSP = 0;       // deviation episodes
    int32_t DVSPI = 0;      // steady samples whose absolute deviation exceeds the threshold
    int32_t DVSP5 = 0;      // episodes that begin with the settling countdown at 0
    int32_t DVSPI5 = 0;     // DVSPI counted with the settling countdown at 0
    double SPR = 0.0;       // SPDVI / VSample, percent
    double DVSPR = 0.0;     // DVSP / VSample, percent
    double DVSP5R = 0.0;    // DVSP5 / VSample, percent
    double SPDVMAX = 0.0;   // largest step of an in-band sample
    double DVMAX = 0.0;     // largest absolute deviation of an in-band sample
    double DVSPMAX = 0.0;   // largest absolute deviation of a steady sample
    double DVSPMAX5 = 0.0;  // the same, with the settling countdown at 0
};

inline constexpr size_t kIndicatorCount = 16;

// The parameters as the computation uses them. The working band is
// FLowerLimit < value < FUpperLimit.
struct AnalysisParameters {
    double FThreshold = 0.0;
    double FUpperLimit = 0.0;  // Upper - Threshold
    double FLowerLimit = 0.0;  // Lower + Threshold
    int32_t FFilterSamples = 0;
};

// The analysis behind the trend analysis window: the indicators of the data set's series 0
// and 1 for the parameters set.
class TrendAnalysisModel {
public:
    // The parameters the next computation uses.
    AnalysisParameters& parameters() { return parameters_; }
    const AnalysisParameters& parameters() const { return parameters_; }

    // One pass over the points of series 0 and 1, read in place. Nothing changes when series 0
    // has no points. A missing series 1 (while series 0 has points), or one with fewer points
    // than series 0, raises ListIndexError before anything changes. The rates and maxima keep
    // their values when no sample lies in the band, and everything but the two counts keeps
    // its value when no sample is valid.
    void ComputeIndicators(const TrendDataSet& data);

    const TrendIndicators& indicators() const { return indicators_; }

private:
    AnalysisParameters parameters_;
    TrendIndicators indicators_;
};

}  // namespace trend
