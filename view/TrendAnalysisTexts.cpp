/*
 * Turns the analysis window's edit texts into analysis parameters, and the computed indicators
 * into the texts of grid column 1. The default field texts are written with a point and then given
 * the regional separator. Indicator doubles go through std::to_chars, which writes a point
 * whatever the locale.
 */
#include "TrendAnalysisTexts.h"

#include <charconv>

#include "NumberText.h"

namespace trend {
namespace {

// Replaces every point, not only the first. The defaults passed in hold one point each.
std::string withSeparator(std::string text, char separator) {
    for (char& c : text) {
        if (c == '.') {
            c = separator;
        }
    }
    return text;
}

std::string fixedTwo(double value) {
    char buffer[400];  // "%.2f" of the largest double needs 312 characters
    auto [last, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    // If the conversion fails, the cell gets an empty text instead of an exception.
    return ec == std::errc() ? std::string(buffer, last) : std::string();
}

}  // namespace

AnalysisParameterTexts AnalysisParameterTexts::atCreation(const RegionalSettings& regional) {
    const char separator = regional.decimalSeparator;
    return {withSeparator("0.5", separator), withSeparator("100.0", separator),
            withSeparator("0.5", separator), "5"};
}

void ReadAnalysisParameters(const AnalysisParameterTexts& texts, const RegionalSettings& regional,
                            AnalysisParameters& parameters) {
    parameters.FThreshold = StrToFloat(texts.thresholdText, regional);
    // Upper is stored as the typed Upper less Threshold, and Lower as Threshold plus the typed
    // Lower. With the defaults 0.5, 100.0 and 0.5 this gives 99.5 and 1.0.
    parameters.FUpperLimit = StrToFloat(texts.upperText, regional) - parameters.FThreshold;
    parameters.FLowerLimit = parameters.FThreshold + StrToFloat(texts.lowerText, regional);
    // Unlike the three fields above, Filter(s) never raises: a text that does not convert falls
    // back to 0.
    parameters.FFilterSamples = StrToIntDef(texts.filterText, 0);
}

std::array<std::string, kIndicatorCount> IndicatorTexts(const TrendIndicators& r) {
    auto count = [](int32_t value) { return std::to_string(value); };
    return {count(r.TSample),    count(r.VSample),  fixedTwo(r.VSTS),    count(r.SPDVI),
            count(r.DVI),        count(r.DVSP),     count(r.DVSPI),      count(r.DVSP5),
            count(r.DVSPI5),     fixedTwo(r.SPR),   fixedTwo(r.DVSPR),   fixedTwo(r.DVSP5R),
            fixedTwo(r.SPDVMAX), fixedTwo(r.DVMAX), fixedTwo(r.DVSPMAX), fixedTwo(r.DVSPMAX5)};
}

}  // namespace trend
