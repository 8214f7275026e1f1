// The number conversions: the fast road's number check against the general conversion, and
// the general number text reads back as the same number.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "FastRowParser.h"
#include "FuzzScratch.h"
#include "NumberText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    trend::RegionalSettings regional = trend::RegionalSettings::cLocale();
    // Only the lowest bit of the first byte is used: odd bytes read the rest of the input with a
    // comma as the decimal separator, even bytes with a point.
    regional.decimalSeparator = (data[0] & 1) != 0 ? ',' : '.';
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    const auto general = trend::TryStrToFloat(text, regional);
    double fast = 0.0;
    trend::FastRowParser parser(regional.decimalSeparator);
    // The fast road may turn a text down. Only a text it accepts is checked, and the general
    // conversion must then accept it too and give the very same double.
    if (parser.parseNumber(text.data(), text.data() + text.size(), fast)) {
        if (!general || *general != fast) {
            trendfuzz::Fail("the fast road reads '" + std::string(text) + "' differently");
        }
    }
    // Only finite results go through the round trip: FloatToStr text must read back as some
    // number. The value read back is not compared.
    if (general && std::isfinite(*general)) {
        const std::string shown = trend::FloatToStr(*general, regional);
        const auto again = trend::TryStrToFloat(shown, regional);
        if (!again) {
            trendfuzz::Fail("'" + shown + "' from FloatToStr is not a number");
        }
        trend::FormatG(*general);
    }
    // These calls run only so that the fuzzer drives them; their results are not checked.
    trend::StrToIntDef(text, 0);
    trend::TryStrToInt64(text);
    if (general) {
        trend::TruncToInt32(*general);
        trend::RoundToInt32(*general);
    }
    return 0;
}
