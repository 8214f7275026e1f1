// ParseDateTimeText: a valid date-time reads back the same after formatting.
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzScratch.h"
#include "Mydatetimeunit.h"
#include "TrendErrors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    trend::TDateTime value = 0.0;
    // Only a ConversionError means the text is no date-time; any other exception leaves the
    // function, and libFuzzer reports it as a crash.
    try {
        value = trend::ParseDateTimeText(text);
    } catch (const trend::ConversionError&) {
        return 0;
    }
    // The format keeps milliseconds, so the round trip is compared in whole milliseconds and not
    // by the exact double.
    const std::string shown = trend::FormatDateTime("yyyy'/'mm'/'dd hh':'nn':'ss'.'zzz", value);
    const trend::TDateTime again = trend::ParseDateTimeText(shown);
    if (trend::ToMilliseconds(again) != trend::ToMilliseconds(value)) {
        trendfuzz::Fail("'" + shown + "' reads back as another time");
    }
    const trend::TDateTime later = trend::IncSecond(value, 1);
    // Requires exactly 1.0, with no rounding slack.
    if (trend::SecondSpan(later, value) != 1.0) {
        trendfuzz::Fail("one second later is not one second away from " + shown);
    }
    return 0;
}
