/*
 * Converts between TDateTime values, calendar parts and text, always by way of whole milliseconds.
 * Dates become a day count from 1970-01-01 in daysFromCivil and civilFromDays, moved by
 * kEpochOffset to the 1899-12-30 origin. EncodeDateTime and DecodeDateTime carry every conversion;
 * parsing and formatting sit on them, and bad parts raise ConversionError.
 */
#include "Mydatetimeunit.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "NumberText.h"
#include "TrendErrors.h"

namespace trend {
namespace {

constexpr int kDaysInMonth[2][12] = {{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
                                     {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}};

// Days from 1 January of year 1 (day 1) to the date, proleptic Gregorian.
long long daysFromCivil(long long y, unsigned m, unsigned d) {
    // The year is counted from March, so January and February belong to the year before and the
    // leap day falls last. For 1970-01-01 this gives doy 306 and doe 135080, and 4*146097 + 135080
    // - 719468 = 0.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;  // days from 1970-01-01
}

void civilFromDays(long long z, int& year, int& month, int& day) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // This takes out the leap days before dividing by 365, so the last day of a 4-, 100- or
    // 400-year cycle stays in its own year.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long y = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(y + (month <= 2));
}

// 1899-12-30 is 25569 days before 1970-01-01, so this is -25569 and EncodeDate(1970, 1, 1) gives
// 25569.
const long long kEpochOffset = daysFromCivil(1899, 12, 30);

// The fixed-position field from..to (1-based, inclusive) as a 16-bit unsigned number.
unsigned fieldValue(std::string_view text, size_t from, size_t to, unsigned fallback) {
    // A text that ends before the field takes the fallback; one that ends inside it reads only the
    // characters present.
    if (text.size() < from) {
        return fallback;
    }
    std::string_view field = text.substr(from - 1, to - from + 1);
    auto value = TryStrToInt64(field);
    if (!value) {
        return fallback;
    }
    // Only the low 16 bits are kept: -1 becomes 65535 and 65537 becomes 1, and the range checks of
    // EncodeDateTime then judge the result.
    return static_cast<uint16_t>(static_cast<unsigned long long>(*value));
}

std::string twoDigits(int value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d", value);
    return buffer;
}

}  // namespace

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

long long EncodeDate(int year, int month, int day) {
    // The leap row of kDaysInMonth allows 29 February only in leap years, so 1900-02-29 fails and
    // 2000-02-29 passes.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > kDaysInMonth[IsLeapYear(year) ? 1 : 0][month - 1]) {
        char buffer[96];
        std::snprintf(buffer, sizeof buffer, "invalid date: year %d, month %d, day %d", year, month,
                      day);
        throw ConversionError(buffer);
    }
    return daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) -
           kEpochOffset;
}

TDateTime EncodeDateTime(const DateTimeParts& p) {
    const long long date = EncodeDate(p.year, p.month, p.day);
    if (p.hour < 0 || p.hour > 23 || p.minute < 0 || p.minute > 59 || p.second < 0 ||
        p.second > 59 || p.millisecond < 0 || p.millisecond > 999) {
        char buffer[112];
        std::snprintf(buffer, sizeof buffer,
                      "invalid time: hour %d, minute %d, second %d, millisecond %d", p.hour,
                      p.minute, p.second, p.millisecond);
        throw ConversionError(buffer);
    }
    const long long time =
        p.hour * 3600000LL + p.minute * 60000LL + p.second * 1000LL + p.millisecond;
    return FromMilliseconds(DayMilliseconds{date, time});
}

DateTimeParts DecodeDateTime(TDateTime value) {
    // Rounding first and splitting with floor keeps the time of day non-negative: -0.25 gives day
    // -1 and millisecond 64800000, that is 29 December 1899 at 18:00.
    const DayMilliseconds split = SplitMilliseconds(ToMilliseconds(value));
    const long long msOfDay = split.millisecondOfDay;
    DateTimeParts parts;
    civilFromDays(split.day + kEpochOffset, parts.year, parts.month, parts.day);
    parts.hour = static_cast<int>(msOfDay / 3600000);
    parts.minute = static_cast<int>(msOfDay / 60000 % 60);
    parts.second = static_cast<int>(msOfDay / 1000 % 60);
    parts.millisecond = static_cast<int>(msOfDay % 1000);
    return parts;
}

TDateTime ParseDateTimeText(std::string_view text) {
    DateTimeParts parts;
    // Only the digit positions are read, so any character may stand between fields:
    // "2024-05-06T07:08:09" parses, with millisecond 0.
    parts.year = static_cast<int>(fieldValue(text, 1, 4, 1900));
    parts.month = static_cast<int>(fieldValue(text, 6, 7, 1));
    parts.day = static_cast<int>(fieldValue(text, 9, 10, 1));
    parts.hour = static_cast<int>(fieldValue(text, 12, 13, 0));
    parts.minute = static_cast<int>(fieldValue(text, 15, 16, 0));
    parts.second = static_cast<int>(fieldValue(text, 18, 19, 0));
    parts.millisecond = static_cast<int>(fieldValue(text, 21, 23, 0));
    try {
        return EncodeDateTime(parts);
    } catch (const ConversionError& error) {
        throw ConversionError("'" + ShownText(text) + "' is not a valid date and time (" +
                              error.what() + ")");
    }
}

TDateTime IncSecond(TDateTime value, long long seconds) {
    return FromMilliseconds(ToMilliseconds(value) + seconds * 1000);
}

double SecondSpan(TDateTime a, TDateTime b) {
    long long difference = ToMilliseconds(a) - ToMilliseconds(b);
    if (difference < 0) {
        difference = -difference;
    }
    return static_cast<double>(difference) / 1000.0;
}

std::string FormatDateTime(std::string_view pattern, TDateTime value,
                           const RegionalSettings& regional) {
    const DateTimeParts p = DecodeDateTime(value);
    std::string out;
    // Only field letters set this, so separators, literals and quoted text leave it: in "hh:mm"
    // and "hh mm" m is the minute, and in "hh dd mm" it is the month.
    char lastToken = 0;
    size_t i = 0;
    // Consumes up to most copies of letter in either case (| 0x20 folds ASCII capitals) and
    // advances i; "yyyyy" reads as a four-digit year, then a two-digit one.
    auto count = [&](char letter, size_t most) {
        size_t n = 0;
        while (i + n < pattern.size() && n < most && (pattern[i + n] | 0x20) == letter) {
            ++n;
        }
        i += n;
        return n;
    };
    while (i < pattern.size()) {
        const char c = pattern[i];
        const char lower = static_cast<char>(c | 0x20);
        // The quoted text is copied without its quotes; an unclosed quote takes the rest of the
        // pattern and ends the loop.
        if (c == '\'' || c == '"') {
            size_t close = pattern.find(c, i + 1);
            if (close == std::string_view::npos) {
                close = pattern.size();
            }
            out.append(pattern.substr(i + 1, close - i - 1));
            i = close + 1;
            continue;
        }
        if (c == '/') {
            out += regional.dateSeparator;
            ++i;
            continue;
        }
        if (c == ':') {
            out += regional.timeSeparator;
            ++i;
            continue;
        }
        switch (lower) {
            case 'y': {
                size_t n = count('y', 4);
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "%04d", p.year);
                // One or two letters give the last two digits, and three or four give the year
                // padded to four digits.
                out += n <= 2 ? twoDigits(p.year % 100) : std::string(buffer);
                lastToken = 'y';
                break;
            }
            case 'm': {
                size_t n = count('m', 2);
                int v = lastToken == 'h' ? p.minute : p.month;
                out += n == 1 ? std::to_string(v) : twoDigits(v);
                lastToken = 'm';
                break;
            }
            case 'd': {
                size_t n = count('d', 2);
                out += n == 1 ? std::to_string(p.day) : twoDigits(p.day);
                lastToken = 'd';
                break;
            }
            case 'h': {
                size_t n = count('h', 2);
                out += n == 1 ? std::to_string(p.hour) : twoDigits(p.hour);
                lastToken = 'h';
                break;
            }
            case 'n': {
                size_t n = count('n', 2);
                out += n == 1 ? std::to_string(p.minute) : twoDigits(p.minute);
                lastToken = 'n';
                break;
            }
            case 's': {
                size_t n = count('s', 2);
                out += n == 1 ? std::to_string(p.second) : twoDigits(p.second);
                lastToken = 's';
                break;
            }
            case 'z': {
                size_t n = count('z', 3);
                char buffer[8];
                // z and zz print the millisecond without padding, while zzz pads it to three
                // digits: 5 ms gives 5 or 005.
                std::snprintf(buffer, sizeof buffer, n < 3 ? "%d" : "%03d", p.millisecond);
                out += buffer;
                lastToken = 'z';
                break;
            }
            default:
                out += c;
                ++i;
                break;
        }
    }
    return out;
}

std::string DateTimeToStr(TDateTime value, const RegionalSettings& regional) {
    const DateTimeParts p = DecodeDateTime(value);
    // Milliseconds are not part of this test, so 00:00:00.500 still shows the date alone.
    const bool midnight = p.hour == 0 && p.minute == 0 && p.second == 0;
    if (value < 1.0) {
        return FormatDateTime(regional.longTimeFormat, value, regional);
    }
    std::string text = FormatDateTime(regional.shortDateFormat, value, regional);
    if (!midnight) {
        text += ' ';
        text += FormatDateTime(regional.longTimeFormat, value, regional);
    }
    return text;
}

std::string TimeZoneTextFor(long biasMinutes, const std::string& standardName) {
    // Integer division truncates toward zero, so hours takes the sign and minutes the remainder:
    // bias -330 gives "UTC +5.30", 210 gives "UTC -3.30", and -540 gives "UTC +9.0".
    const long hours = biasMinutes / -60;
    long minutes = biasMinutes + 60 * hours;
    if (minutes < 0) {
        minutes = -minutes;
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "UTC %+ld.%ld ", hours, minutes);
    return buffer + standardName + " Ignore Day Light Saving";
}

std::string TimeZoneText() {
    // tzset reads the zone; POSIX timezone is seconds west of UTC, the same sign as the bias.
    tzset();
    return TimeZoneTextFor(timezone / 60, tzname[0] != nullptr ? tzname[0] : "");
}

}  // namespace trend
