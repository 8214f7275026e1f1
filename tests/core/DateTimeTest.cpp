/*
 * Checks the date-time helpers that work on day-count doubles. ParseDateTimeText reads fields at
 * fixed character positions and throws ConversionError quoting the text when a field is out of
 * range. ToMilliseconds, SplitMilliseconds and FromMilliseconds convert values exactly in both
 * directions. IncSecond and SecondSpan do second arithmetic without drift. FormatDateTime follows
 * pattern letters, quotes and regional separators. DateTimeToStr and the time-zone text are
 * checked last.
 */
#include <gtest/gtest.h>

#include "Mydatetimeunit.h"
#include "TrendErrors.h"

using namespace trend;

namespace {

struct ParseCase {
    const char* name;
    const char* text;
    double expected;
};

TEST(ParseDateTimeText, ReadsFieldsAtFixedPositions) {
    const double day = 44270.0;  // 2021/03/15
    const ParseCase cases[] = {
        {"plain", "2021/03/15 08:15:00", day + 8.25 / 24},
        {"milliseconds", "2021/03/15 08:15:00.250", day + (8.25 * 3600000 + 250) / 86400000},
        {"oneDigitMillisecondIsFive", "2021/03/15 08:15:00.5",
         day + (8.25 * 3600000 + 5) / 86400000},
        {"separatorsNotExamined", "2021-03-15T08:15:00", day + 8.25 / 24},
        {"dateOnlyIsMidnight", "2021/03/15", day},
        {"emptyIsFirstOf1900", "", 2.0},
        {"noLeadingZerosShiftsFields", "2021/3/15 8:15:00",
         // month "3/" and day "5 " are not whole numbers; hour ":1", minute "00" (cut short)
         static_cast<double>(EncodeDate(2021, 1, 1)) + 0.0},
        {"lastTimeOfDay", "2021/03/15 23:59:59.999", day + 86399999.0 / 86400000},
        {"leapDay2000", "2000/02/29 00:00:00", static_cast<double>(EncodeDate(2000, 2, 29))},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(ParseDateTimeText(c.text), c.expected) << c.name;
    }
}

TEST(ParseDateTimeText, RejectsFieldsOutOfRange) {
    // Each text has one bad field: month 13, April 31, February 29 in 1900 (not a leap year), hour
    // 24, minute 60, second 60, year 0, and month -1.
    const char* cases[] = {"2021/13/15 08:15:00", "2021/04/31 00:00:00", "1900/02/29 00:00:00",
                           "2021/03/15 24:00:00", "2021/03/15 08:60:00", "2021/03/15 08:15:60",
                           "0000/01/01 00:00:00", "2021/-1/15 00:00:00"};
    for (const char* text : cases) {
        EXPECT_THROW(ParseDateTimeText(text), ConversionError) << text;
    }
    // The message must quote the whole text that failed.
    try {
        ParseDateTimeText("2021/13/15 08:15:00");
    } catch (const ConversionError& error) {
        EXPECT_NE(std::string(error.what()).find("2021/13/15 08:15:00"), std::string::npos);
    }
}

struct MillisecondCase {
    const char* text;
    long long day;
    long long millisecondOfDay;
};

// The day is rounded down, not toward zero. For example, 1899/12/29 06:00 is -64800000 ms, which
// splits into day -1 and 21600000 ms (6 hours).
TEST(Milliseconds, SplitIntoADayRoundedDownAndTheTimeOfDay) {
    const MillisecondCase cases[] = {
        {"2021/03/15 08:15:00.250", 44270, 29700250},
        {"2021/03/15 23:59:59.999", 44270, 86399999},
        {"1899/12/30 00:00:00", 0, 0},
        {"1899/12/29 06:00:00", -1, 21600000},
        {"1899/12/29 23:59:59.999", -1, 86399999},
        {"0001/01/01 00:00:00.001", -693593, 1},
    };
    for (const auto& c : cases) {
        const double value = ParseDateTimeText(c.text);
        const long long ms = ToMilliseconds(value);
        const DayMilliseconds split = SplitMilliseconds(ms);
        EXPECT_EQ(split.day, c.day) << c.text;
        EXPECT_EQ(split.millisecondOfDay, c.millisecondOfDay) << c.text;
        // Bit for bit the value the text gives, not merely close to it.
        EXPECT_EQ(FromMilliseconds(ms), value) << c.text;
    }
}

// Checks every 997th millisecond of a day, for one day after and one day before day 0.
TEST(Milliseconds, EveryTimeOfDayRoundTripsExactly) {
    for (const long long day : {44270LL, -2LL}) {
        for (long long ms = 0; ms < kMillisecondsPerDay; ms += 997) {
            // DecodeDateTime supplies only the date parts here; the time fields are set from ms
            // below.
            DateTimeParts parts = DecodeDateTime(static_cast<double>(day));
            parts.hour = static_cast<int>(ms / 3600000);
            parts.minute = static_cast<int>(ms / 60000 % 60);
            parts.second = static_cast<int>(ms / 1000 % 60);
            parts.millisecond = static_cast<int>(ms % 1000);
            // For example, day 44270 with ms 0 gives 44270 * 86400000.
            const long long whole = day * kMillisecondsPerDay + ms;
            const double value = FromMilliseconds(whole);
            // Rebuilding from parts must give the very same double as FromMilliseconds.
            ASSERT_EQ(value, EncodeDateTime(parts)) << day << " " << ms;
            ASSERT_EQ(ToMilliseconds(value), whole) << day << " " << ms;
        }
    }
}

// Adding -60 s must land exactly on 08:14:00.000; ".zzz" would show any leftover fraction.
TEST(DateTimeArithmetic, AddsWholeSecondsExactly) {
    const double t = ParseDateTimeText("2021/03/15 08:15:00");
    EXPECT_EQ(FormatDateTime("yyyy/mm/dd hh:nn:ss.zzz", IncSecond(t, -60)),
              "2021/03/15 08:14:00.000");
    // Adding a second past 23:59:59 carries into the next date.
    EXPECT_EQ(FormatDateTime("yyyy/mm/dd hh:nn:ss",
                             IncSecond(ParseDateTimeText("2021/03/15 23:59:59"), 1)),
              "2021/03/16 00:00:00");
    EXPECT_EQ(ToMilliseconds(IncSecond(t, 1)) - ToMilliseconds(t), 1000);
}

TEST(DateTimeArithmetic, SpanOfRowsAMinuteApartIsExactlySixtySeconds) {
    // Times whose double representations give 59.99999 or 60.00001 s when subtracted directly.
    double previous = ParseDateTimeText("2021/03/15 08:00:00");
    for (int minute = 1; minute < 600; ++minute) {
        // Each time is computed from the fixed start rather than from previous, so no rounding
        // error builds up across iterations.
        const double current = IncSecond(ParseDateTimeText("2021/03/15 08:00:00"), minute * 60);
        ASSERT_EQ(SecondSpan(current, previous), 60.0) << minute;
        // SecondSpan gives the same positive span in either argument order.
        ASSERT_EQ(SecondSpan(previous, current), 60.0) << minute;
        previous = current;
    }
}

struct FormatCase {
    const char* pattern;
    const char* expected;
};

TEST(FormatDateTime, FollowsThePatternRules) {
    const double t = ParseDateTimeText("2021/03/05 08:05:09.007");
    // Quoted text is copied as is. The upper-case pattern gives the same fields, with MM after HH
    // read as minutes. An unclosed quote ("'.csv") copies the rest literally. Single letters print
    // without leading zeros.
    const FormatCase cases[] = {
        {"yyyy'/'mm'/'dd HH':'MM':'SS", "2021/03/05 08:05:09"},
        {"hh:nn'm'", "08:05m"},
        {" yyyy'/'mm'/'dd hh':'nn':'ss'.'zzz", " 2021/03/05 08:05:09.007"},
        {"'SumTrend_'yyyymmdd'_'hhnnss-", "SumTrend_20210305_080509-"},
        {"yyyymmdd'.csv", "20210305.csv"},
        {"mm/dd hh:nn", "03/05 08:05"},
        {"hh:nn:ss", "08:05:09"},
        {"nn:ss", "05:09"},
        {"m/d h:n:s z", "3/5 8:5:9 7"},
        {"yy", "21"},
        {"yyyy", "2021"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatDateTime(c.pattern, t), c.expected) << c.pattern;
    }
}

TEST(FormatDateTime, UsesRegionalSeparatorsOutsideQuotes) {
    RegionalSettings german;
    german.dateSeparator = ".";
    german.timeSeparator = "-";
    const double t = ParseDateTimeText("2021/03/05 08:05:09");
    // Outside quotes, "/" and ":" become the regional date and time separators.
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy hh:nn:ss", t, german), "05.03.2021 08-05-09");
    // Inside quotes, "/" and ":" stay as written.
    EXPECT_EQ(FormatDateTime("dd'/'mm hh':'nn", t, german), "05/03 08:05");
}

TEST(FormatDateTime, RoundsToTheNearestMillisecond) {
    // 0.6 ms past 23:59:59.999 rounds up to the next day's midnight, changing the date as well.
    const double t = ParseDateTimeText("2021/03/15 23:59:59.999") + 0.6 / 86400000;
    EXPECT_EQ(FormatDateTime("yyyy/mm/dd hh:nn:ss.zzz", t), "2021/03/16 00:00:00.000");
}

TEST(DateTimeToStr, DropsMidnightAndTheDateBelowOne) {
    const RegionalSettings c = RegionalSettings::cLocale();
    EXPECT_EQ(DateTimeToStr(ParseDateTimeText("2021/03/15 08:15:00"), c), "2021/03/15 08:15:00");
    EXPECT_EQ(DateTimeToStr(ParseDateTimeText("2021/03/15 00:00:00"), c), "2021/03/15");
    // A value below one has no date part, so 0.25 (a quarter of a day) prints as the time alone.
    EXPECT_EQ(DateTimeToStr(0.25, c), "06:00:00");
}

struct ZoneCase {
    long bias;
    const char* begins;
};

TEST(TimeZoneText, WritesHoursAndMinutesEastOfUtc) {
    // The bias is in minutes west of UTC, so the sign flips: -540 gives +9.0 and -330 gives +5.30.
    // Whole hours print as ".0", and leftover minutes print as they are after the dot.
    const ZoneCase cases[] = {{-540, "UTC +9.0 "},  {0, "UTC +0.0 "},    {300, "UTC -5.0 "},
                              {-330, "UTC +5.30 "}, {210, "UTC -3.30 "}, {-345, "UTC +5.45 "}};
    for (const auto& c : cases) {
        EXPECT_EQ(TimeZoneTextFor(c.bias, "Zone"),
                  std::string(c.begins) + "Zone Ignore Day Light Saving")
            << c.bias;
    }
}

// The zone comes from TZ. The test ends with TZ set to "UTC", not to its earlier value.
TEST(TimeZoneText, ReadsTheProcessZone) {
    ::setenv("TZ", "JST-9", 1);
    EXPECT_EQ(TimeZoneText(), "UTC +9.0 JST Ignore Day Light Saving");
    ::setenv("TZ", "EST5EDT", 1);
    EXPECT_EQ(TimeZoneText(), "UTC -5.0 EST Ignore Day Light Saving");
    ::setenv("TZ", "UTC", 1);
}

}  // namespace
