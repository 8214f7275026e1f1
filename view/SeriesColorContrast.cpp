/*
 * Computes WCAG luminance and contrast on white for 0x00BBGGRR colours. A series colour below
 * kLeastSeriesContrast is darkened by scaling all three components by the same factor.
 */
#include "SeriesColorContrast.h"

#include <cmath>

namespace trend {
namespace {

double linear(unsigned component) {
    const double c = component / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

unsigned red(TColor color) {
    return color & 0xFFu;
}
unsigned green(TColor color) {
    return (color >> 8) & 0xFFu;
}
unsigned blue(TColor color) {
    return (color >> 16) & 0xFFu;
}

TColor scaled(TColor color, double factor) {
    auto part = [factor](unsigned component) {
        return static_cast<TColor>(std::floor(component * factor));
    };
    // Factors up to 1 keep each part within its byte, so the shifted parts don't overlap.
    return part(red(color)) | part(green(color)) << 8 | part(blue(color)) << 16;
}

}  // namespace

double RelativeLuminance(TColor color) {
    return 0.2126 * linear(red(color)) + 0.7152 * linear(green(color)) +
           0.0722 * linear(blue(color));
}

double ContrastOnWhite(TColor color) {
    return 1.05 / (RelativeLuminance(color) + 0.05);
}

TColor ShownSeriesColor(TColor color) {
    // Drops the high byte, so only the three components are measured and returned.
    color &= 0xFFFFFFu;
    if (ContrastOnWhite(color) >= kLeastSeriesContrast) {
        return color;
    }
    // The largest scale of the three components that reaches the contrast: the lightest
    // colour of the same hue that stands out enough.
    double enough = 0.0;
    // Bisection over the scale factor. Scale 0 is black, with contrast 21, so enough always meets
    // the contrast and tooLight never does. After 40 halvings the two lie within 2^-40 of each
    // other.
    double tooLight = 1.0;
    for (int i = 0; i < 40; ++i) {
        const double middle = (enough + tooLight) / 2;
        (ContrastOnWhite(scaled(color, middle)) >= kLeastSeriesContrast ? enough : tooLight) =
            middle;
    }
    return scaled(color, enough);
}

}  // namespace trend
