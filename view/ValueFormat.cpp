/*
 * Writes numbers for axis labels with a small pattern of "0" digits around a point. FormatFloat
 * rounds the magnitude itself, builds the text from snprintf digits, and adds the sign last.
 * AxisTickText uses that text and only rewrites results longer than kLongestTickText in exponent
 * notation.
 */
#include "ValueFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace trend {

std::string FormatFloat(const std::string& pattern, double value,
                        const RegionalSettings& regional) {
    if (!std::isfinite(value)) {
        // NaN is the only value unequal to itself.
        return value != value ? "NAN" : (value > 0 ? "INF" : "-INF");
    }
    const size_t point = pattern.find('.');
    const std::string integerPart = pattern.substr(0, point);
    // Only '0' characters count; any other character in the pattern is ignored.
    const int minimumDigits =
        static_cast<int>(std::count(integerPart.begin(), integerPart.end(), '0'));
    int decimals = 0;
    if (point != std::string::npos) {
        const std::string fraction = pattern.substr(point + 1);
        decimals = static_cast<int>(std::count(fraction.begin(), fraction.end(), '0'));
    }
    // Halves round away from zero, as the toolkit's number patterns do.
    double magnitude = std::fabs(value);
    const double scale = std::pow(10.0, decimals);
    // For example, 2.125 with "0.00" scales to 212.5, which rounds to 213 and gives 2.13. From
    // 1e15 up, the scaled value is left to snprintf's own rounding.
    if (magnitude * scale < 1e15) {
        magnitude = std::round(magnitude * scale) / scale;
    }
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, magnitude);
    std::string digits(buffer);
    const size_t dot = digits.find('.');
    std::string whole = digits.substr(0, dot);
    const std::string fraction = dot == std::string::npos ? std::string() : digits.substr(dot + 1);
    // With no integer zeros in the pattern, a lone "0" is dropped: 0.5 with ".000" gives ".500".
    if (whole == "0" && minimumDigits == 0) {
        whole.clear();
    }
    while (static_cast<int>(whole.size()) < minimumDigits) {
        whole.insert(whole.begin(), '0');
    }
    std::string text = whole;
    if (decimals > 0) {
        text += regional.decimalSeparator;
        text += fraction;
    }
    const bool allZero = text.find_first_of("123456789") == std::string::npos;
    // The minus is written only when a nonzero digit shows, so -0.0004 with "0.00" gives "0.00",
    // not "-0.00".
    if (value < 0 && !allZero) {
        text.insert(text.begin(), '-');
    }
    return text;
}

std::string AxisTickText(const std::string& pattern, double value, double step,
                         const RegionalSettings& regional) {
    std::string fixed = FormatFloat(pattern, value, regional);
    // Non-finite values already came back short as "NAN" or "INF".
    if (fixed.size() <= kLongestTickText || !std::isfinite(value)) {
        return fixed;
    }
    if (value == 0.0) {
        return "0";
    }
    const auto decade = [](double x) {
        return static_cast<int>(std::floor(std::log10(std::fabs(x))));
    };
    // The digit count is the decade of the value less the decade of the step. 1.5e249 with step
    // 1e247 gives 2 digits, "1.50E+249". The count is clamped to 0..14, and a missing or
    // non-finite step gives 6.
    const int digits =
        step > 0.0 && std::isfinite(step) ? std::clamp(decade(value) - decade(step), 0, 14) : 6;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*E", digits, value);
    std::string text(buffer);
    // The point snprintf wrote, if any, becomes the regional separator.
    if (const size_t point = text.find('.'); point != std::string::npos) {
        text.replace(point, 1, 1, regional.decimalSeparator);
    }
    return text;
}

}  // namespace trend
