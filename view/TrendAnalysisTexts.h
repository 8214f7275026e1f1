#pragma once

#include <array>
#include <string>

#include "Regional.h"
#include "TrendAnalysisModel.h"

namespace trend {

// The texts of the trend analysis window: its four parameter fields, read into the analysis's
// parameters, and its grid, which shows the indicators.

// Column 0 of the analysis grid, rows 0 to 16.
inline constexpr std::array<const char*, kIndicatorCount + 1> kAnalysisGridTitles = {
    "Tag",    "TSample", "VSample",  "VS/TS(%)",  "SPDVI",   "DVI",   "DVSP",    "DVSPI",   "DVSP5",
    "DVSPI5", "SPR(%)",  "DVSPR(%)", "DVSP5R(%)", "SPDVMAX", "DVMAX", "DVSPMAX", "DVSPMAX5"};

// The texts of the window's four edit fields.
struct AnalysisParameterTexts {
    std::string thresholdText;  // Threshold
    std::string upperText;      // Upper
    std::string lowerText;      // Lower
    std::string filterText;     // Filter(s), a number of samples

    // "0.5", "100.0", "0.5" and "5", written with the regional decimal separator so that the
    // window opens under every regional setting.
    static AnalysisParameterTexts atCreation(const RegionalSettings& regional);
};

// Reads Threshold, Upper, Lower and Filter(s) in this order into parameters. A Threshold,
// Upper or Lower text that is not a number raises ConversionError; the parameters read before
// it keep their new values. Filter(s) text that is no 32-bit whole number counts as 0.
void ReadAnalysisParameters(const AnalysisParameterTexts& texts, const RegionalSettings& regional,
                            AnalysisParameters& parameters);

// Grid column 1, rows 1 to 16: integers as "%d", doubles as "%.2f" with a point.
std::array<std::string, kIndicatorCount> IndicatorTexts(const TrendIndicators& indicators);

}  // namespace trend
