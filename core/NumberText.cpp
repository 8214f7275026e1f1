/*
 * Converts between text and numbers using a regional decimal separator. Parsing first rewrites the
 * text into a buffer with a point separator and reads it with std::from_chars, using strtod to
 * tell underflow from overflow. Whole numbers are read digit by digit with an overflow guard.
 * Formatting takes the shortest round-trip digits from to_chars, or 15 significant digits when
 * those are more or the value is subnormal, and lays them out in plain or E form.
 */
#include "NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "TrendErrors.h"

namespace trend {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Checks the shape and writes the text with a point separator into buffer; false if not a number.
bool normaliseNumber(std::string_view text, char separator, std::string& buffer) {
    buffer.clear();
    size_t i = 0;
    // A leading '+' is dropped from the buffer, since only '-' needs to reach from_chars.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') {
            buffer += '-';
        }
        ++i;
    }
    size_t mantissaDigits = 0;
    while (i < text.size() && isDigit(text[i])) {
        buffer += text[i++];
        ++mantissaDigits;
    }
    if (i < text.size() && text[i] == separator) {
        buffer += '.';
        ++i;
        while (i < text.size() && isDigit(text[i])) {
            buffer += text[i++];
            ++mantissaDigits;
        }
    }
    // A digit is needed on at least one side of the separator: "5." and ".5" pass, while "." alone
    // or an empty text fails.
    if (mantissaDigits == 0) {
        return false;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        buffer += 'e';
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            buffer += text[i++];
        }
        size_t exponentDigits = 0;
        while (i < text.size() && isDigit(text[i])) {
            buffer += text[i++];
            ++exponentDigits;
        }
        if (exponentDigits == 0) {
            return false;
        }
    }
    // Any character left over, a blank included, means the text is not a number.
    return i == text.size();
}

}  // namespace

std::optional<double> TryStrToFloat(std::string_view text, const RegionalSettings& regional) {
    // The buffer is reused by later calls on the same thread to spare an allocation each time;
    // each thread has its own.
    thread_local std::string buffer;
    if (!normaliseNumber(text, regional.decimalSeparator, buffer)) {
        return std::nullopt;
    }
    double value = 0;
    const char* first = buffer.data();
    const char* last = first + buffer.size();
    auto [end, ec] = std::from_chars(first, last, value);
    if (ec == std::errc::result_out_of_range) {
        // Underflow reads as zero; overflow is not a number this program can hold.
        double probe = std::strtod(buffer.c_str(), nullptr);
        // strtod gives zero or a tiny value on underflow and plus or minus HUGE_VAL on overflow,
        // so a magnitude below 1 means underflow. The sign is kept in the zero that is returned.
        if (probe == 0.0 || (probe > -1.0 && probe < 1.0)) {
            return buffer[0] == '-' ? -0.0 : 0.0;
        }
        return std::nullopt;
    }
    if (ec != std::errc() || end != last) {
        return std::nullopt;
    }
    return value;
}

double StrToFloat(std::string_view text, const RegionalSettings& regional) {
    if (auto value = TryStrToFloat(text, regional)) {
        return *value;
    }
    throw ConversionError("'" + ShownText(text) + "' is not a valid floating point value");
}

std::optional<long long> TryStrToInt64(std::string_view text) {
    size_t i = 0;
    // Only spaces are skipped, not tabs or other blanks, and nothing may follow the digits.
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // A text holding only blanks or a sign has no digits and is refused.
    if (i == text.size()) {
        return std::nullopt;
    }
    long long value = 0;
    for (; i < text.size(); ++i) {
        if (!isDigit(text[i])) {
            return std::nullopt;
        }
        // Before each digit the value must be at most (max - 9) / 10, so value * 10 + 9 cannot
        // overflow.
        if (value > (std::numeric_limits<long long>::max() - 9) / 10) {
            return std::nullopt;
        }
        value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

int StrToIntDef(std::string_view text, int fallback) {
    auto value = TryStrToInt64(text);
    // The 64-bit result is range-checked so that text beyond int's range gives fallback rather
    // than a wrapped number.
    if (!value || *value < std::numeric_limits<int>::min() ||
        *value > std::numeric_limits<int>::max()) {
        return fallback;
    }
    return static_cast<int>(*value);
}

namespace {
int clampToInt32(double x) {
    // x == x is false only for NaN.
    if (!(x == x)) {
        return 0;
    }
    // int's limits convert to double exactly, so these comparisons catch every value at or beyond
    // them before the cast.
    if (x >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (x <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(x);
}
}  // namespace

int TruncToInt32(double x) {
    return clampToInt32(std::trunc(x));
}
int RoundToInt32(double x) {
    return clampToInt32(std::round(x));
}

void AppendFloatToStr(std::string& out, double value, const RegionalSettings& regional) {
    // -0.0 also compares equal to 0.0, so it is written as "0" with no sign.
    if (value == 0.0) {
        out += '0';
        return;
    }
    // The digits of the value rounded to 15 significant digits. Where the shortest text that
    // reads back as the value has at most 15 digits, those are the same digits (the value lies
    // closer to them than half a step of the 15th digit), and that text is quicker to make.
    char buffer[48];
    std::to_chars_result written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const char* last = written.ptr;
    // to_chars writes the scientific form, such as "-1.25e+03"; the digits before 'e' are gathered
    // without the sign and the point.
    const char* ePos = std::find(static_cast<const char*>(buffer), last, 'e');
    const bool negative = buffer[0] == '-';
    char digits[20];
    size_t count = 0;
    for (const char* c = buffer + (negative ? 1 : 0); c < ePos && count < sizeof digits; ++c) {
        if (isDigit(*c)) {
            digits[count++] = *c;
        }
    }
    // A subnormal value has fewer significant bits, so its shortest text can be a worse
    // 15-digit text than the rounded one.
    if (written.ec != std::errc() || count > 15 || !std::isnormal(value)) {
        // A precision of 14 digits after the point gives 15 significant digits in scientific form.
        written =
            std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
        last = written.ptr;
        ePos = std::find(static_cast<const char*>(buffer), last, 'e');
        count = 0;
        for (const char* c = buffer + (negative ? 1 : 0); c < ePos && count < sizeof digits; ++c) {
            if (isDigit(*c)) {
                digits[count++] = *c;
            }
        }
    }
    // Drops the zeros from the end of the digits; for example, 1.50000000000000e+00 leaves the
    // digits "15".
    while (count > 1 && digits[count - 1] == '0') {
        --count;
    }
    int exponent = 0;
    // The exponent follows 'e' with a '+' or '-'; the '+' is skipped because from_chars does not
    // accept it.
    std::from_chars(ePos + (ePos[1] == '+' ? 2 : 1), last, exponent);
    if (negative) {
        out += '-';
    }
    // Plain form is used for exponents -5 to 14. For example, 1234.5 has digits 12345 and exponent
    // 3, so whole is 4 and the text is "1234" followed by the separator and "5".
    if (exponent >= -5 && exponent <= 14) {
        // For example, 0.00012 has exponent -4: "0", the separator, three zeros and then "12".
        if (exponent < 0) {
            out += '0';
            out += regional.decimalSeparator;
            out.append(static_cast<size_t>(-exponent - 1), '0');
            out.append(digits, count);
        } else {
            const size_t whole = static_cast<size_t>(exponent) + 1;
            // With no digits after the point, zeros fill out the whole part; for example, 1.2e5
            // has digits 12 and whole 6, giving "120000".
            if (count <= whole) {
                out.append(digits, count);
                out.append(whole - count, '0');
            } else {
                out.append(digits, whole);
                out += regional.decimalSeparator;
                out.append(digits + whole, count - whole);
            }
        }
        return;
    }
    // E form puts one digit before the separator; for example, 1.5e-7 gives "1.5E-7", and 2e20
    // gives "2E20".
    out += digits[0];
    if (count > 1) {
        out += regional.decimalSeparator;
        out.append(digits + 1, count - 1);
    }
    out += 'E';
    if (exponent < 0) {
        out += '-';
    }
    // The exponent is written without a '+' sign or leading zeros.
    out += std::to_string(exponent < 0 ? -exponent : exponent);
}

std::string FloatToStr(double value, const RegionalSettings& regional) {
    std::string out;
    AppendFloatToStr(out, value, regional);
    return out;
}

void AppendG(std::string& out, double value) {
    char buffer[32];
    // General format with precision 6 gives the same text as "%g" in the C locale.
    auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    // If to_chars fails, snprintf with "%g" writes the text instead.
    if (ec != std::errc()) {
        int n = std::snprintf(buffer, sizeof buffer, "%g", value);
        out.append(buffer, static_cast<size_t>(n));
        return;
    }
    out.append(buffer, end);
}

std::string FormatG(double value) {
    std::string out;
    AppendG(out, value);
    return out;
}

}  // namespace trend
