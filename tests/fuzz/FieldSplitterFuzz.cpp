// The field splitter in both modes, and the fast road through a data row against the general
// road it must agree with.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FastRowParser.h"
#include "FieldSplitter.h"
#include "FuzzScratch.h"
#include "Mydatetimeunit.h"
#include "NumberText.h"
#include "TrendErrors.h"

namespace {

// What the general road makes of a row: the time and the values, or nothing when it fails.
bool generalRoad(const std::vector<std::string>& fields, size_t series, double& time,
                 std::vector<double>& values, std::vector<uint8_t>& nulls) {
    // A row needs a date field, a time field and one field for each series.
    if (fields.size() < series + 2) {
        return false;
    }
    try {
        // Date and time are rejoined with a space and parsed as one text.
        time = trend::ParseDateTimeText(fields[0] + " " + fields[1]);
    } catch (const trend::ConversionError&) {
        return false;
    }
    const trend::RegionalSettings regional = trend::RegionalSettings::cLocale();
    for (size_t i = 0; i < series; ++i) {
        const std::string& field = fields[i + 2];
        // Any field that contains an 'N' counts as null, and its value stays 0.0 and is not
        // compared.
        nulls[i] = field.find('N') != std::string::npos;
        if (nulls[i] == 0) {
            const auto value = trend::TryStrToFloat(field, regional);
            if (!value) {
                return false;
            }
            values[i] = *value;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const uint8_t control = data[0];
    const std::string_view line(reinterpret_cast<const char*>(data + 1), size - 1);

    trend::FieldSplitter splitter;
    splitter.setMode((control & 1) != 0 ? trend::FieldSplitter::Mode::Strict
                                        : trend::FieldSplitter::Mode::Loose);
    const std::vector<std::string> fields = splitter.split(line);
    // The length-2 view puts the NUL byte in the search set, which a plain C string would cut off.
    if (splitter.mode() == trend::FieldSplitter::Mode::Strict && !line.empty() &&
        line.find_first_of(std::string_view("\"\0", 2)) == std::string_view::npos) {
        // Without quotes, strict fields are the text between the commas.
        std::string joined;
        for (size_t i = 0; i < fields.size(); ++i) {
            joined += (i == 0 ? "" : ",") + fields[i];
        }
        if (joined != line) {
            trendfuzz::Fail("strict fields do not give the line back");
        }
    }
    // Only loose mode goes on to compare the fast and general parsers.
    if (splitter.mode() == trend::FieldSplitter::Mode::Strict) {
        return 0;
    }

    // Bit 0 picked the mode and bits 5-7 give 0 to 7 series; for example, control 0x62 is loose
    // with 98 >> 5 = 3 series.
    const size_t series = control >> 5;
    double fastTime = 0.0;
    std::vector<double> fastValues(series, 0.0);
    std::vector<uint8_t> fastNulls(series, 0);
    // Uses '.' as the decimal separator, matching the C locale that generalRoad parses with.
    trend::FastRowParser parser('.');
    if (!parser.parse(line.data(), line.data() + line.size(), series, fastTime, fastValues.data(),
                      fastNulls.data())) {
        return 0;
    }
    double time = 0.0;
    std::vector<double> values(series, 0.0);
    std::vector<uint8_t> nulls(series, 0);
    // Only this direction is checked: a row that the fast parser refuses may still be taken by the
    // general one.
    if (!generalRoad(fields, series, time, values, nulls)) {
        trendfuzz::Fail("the fast road took a row the general road refuses");
    }
    // The times must match exactly, with no tolerance.
    if (time != fastTime) {
        trendfuzz::Fail("the roads read different times");
    }
    for (size_t i = 0; i < series; ++i) {
        // Null flags must match in every column; values are compared only in the columns that are
        // not null.
        if (nulls[i] != fastNulls[i] || (nulls[i] == 0 && values[i] != fastValues[i])) {
            trendfuzz::Fail("the roads read different values in column " + std::to_string(i));
        }
    }
    return 0;
}
