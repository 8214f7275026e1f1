// The compact columns against plain doubles. The input is a list of steps; each step's first
// byte says what it does:
//   0-127    append the number read from the text up to the next ';' (its length when it is
//            no number), as the reader would have read it;
//   128-191  append the next 8 bytes as the bits of a double;
//   192-223  append a row to the data set at the time of the next 6 bytes in milliseconds,
//            earlier rows included, values from the numbers appended so far, a null point
//            when the step byte is odd;
//   224-239  take the column back to a length read from the next 2 bytes;
//   240-255  merge the data set's earlier rows.
// A column of each codec and the data set must give back every value and time with the bits of
// the plain copy, and the data set its rows in time order, earlier rows after those of the
// same time.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "CompactColumn.h"
#include "FuzzScratch.h"
#include "Mydatetimeunit.h"
#include "NumberText.h"
#include "TrendDataSet.h"

namespace {

struct PlainRow {
    double time;
    double value;
    bool isNull;
};

void append(trend::CompactColumn& column, double value) {
    column.append(value);
    if (column.openBlockFull()) {
        column.sealOpenBlock();
    }
}

void compare(const trend::CompactColumn& column, const std::vector<double>& plain,
             const char* what) {
    if (column.size() != plain.size()) {
        trendfuzz::Fail(std::string(what) + ": another length");
    }
    std::vector<double> read(plain.size());
    column.read(0, read.size(), read.data());
    for (size_t j = 0; j < plain.size(); ++j) {
        const uint64_t want = std::bit_cast<uint64_t>(plain[j]);
        if (std::bit_cast<uint64_t>(column.at(j)) != want ||
            std::bit_cast<uint64_t>(read[j]) != want) {
            trendfuzz::Fail(std::string(what) + ": value " + std::to_string(j) + " differs");
        }
    }
}

// Earlier rows go after every row of the same time, in the order they were added.
void mergePlain(std::vector<PlainRow>& rows, std::vector<PlainRow>& pending) {
    std::stable_sort(pending.begin(), pending.end(),
                     [](const PlainRow& a, const PlainRow& b) { return a.time < b.time; });
    for (const PlainRow& row : pending) {
        const auto at = std::upper_bound(rows.begin(), rows.end(), row.time,
                                         [](double t, const PlainRow& r) { return t < r.time; });
        rows.insert(at, row);
    }
    pending.clear();
}

void compare(const trend::TrendDataSet& data, const std::vector<PlainRow>& rows) {
    if (data.Count() != rows.size() || data.Series(0).Count() != rows.size()) {
        trendfuzz::Fail("the data set has another length");
    }
    for (size_t j = 0; j < rows.size(); ++j) {
        const trend::TrendSeries& series = data.Series(0);
        if (std::bit_cast<uint64_t>(data.XValue(j)) != std::bit_cast<uint64_t>(rows[j].time) ||
            std::bit_cast<uint64_t>(series.YValue(j)) != std::bit_cast<uint64_t>(rows[j].value) ||
            series.IsNull(j) != rows[j].isNull) {
            trendfuzz::Fail("row " + std::to_string(j) + " of the data set differs");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    trend::CompactColumn decimal(trend::ColumnCodec::Decimal);
    trend::CompactColumn times(trend::ColumnCodec::Milliseconds);
    std::vector<double> plain;
    trend::TrendDataSet set;
    std::vector<PlainRow> rows;
    std::vector<PlainRow> pending;
    size_t at = 0;
    while (at < size) {
        const uint8_t step = data[at++];
        if (step < 128) {
            const uint8_t* end =
                static_cast<const uint8_t*>(std::memchr(data + at, ';', size - at));
            const size_t length =
                end != nullptr ? static_cast<size_t>(end - (data + at)) : size - at;
            const std::string text(reinterpret_cast<const char*>(data + at), length);
            at += length + (end != nullptr ? 1 : 0);
            const std::optional<double> value =
                trend::TryStrToFloat(text, trend::RegionalSettings::cLocale());
            const double v = value ? *value : static_cast<double>(length);
            append(decimal, v);
            append(times, v);
            plain.push_back(v);
        } else if (step < 192) {
            if (size - at < 8) {
                break;
            }
            uint64_t bits = 0;
            std::memcpy(&bits, data + at, 8);
            at += 8;
            const double v = std::bit_cast<double>(bits);
            append(decimal, v);
            append(times, v);
            plain.push_back(v);
        } else if (step < 224) {
            if (size - at < 6) {
                break;
            }
            int64_t ms = 0;
            for (int k = 0; k < 6; ++k) {
                ms = ms << 8 | data[at++];
            }
            const double x = trend::FromMilliseconds(ms % (int64_t{1} << 42) + 3600000000000LL);
            const double v = plain.empty() ? 0.0 : plain[rows.size() % plain.size()];
            const bool isNull = (step & 1) != 0;
            const std::vector<double> values{v};
            const std::vector<uint8_t> nulls{static_cast<uint8_t>(isNull)};
            const bool earlier = set.Count() > 0 && x < set.MaxXValue();
            set.AddRow(x, values, nulls);
            (earlier ? pending : rows).push_back({x, v, isNull});
        } else if (step < 240) {
            if (size - at < 2) {
                break;
            }
            const size_t keep = (size_t{data[at]} << 8 | data[at + 1]) % (plain.size() + 1);
            at += 2;
            decimal.truncate(keep);
            times.truncate(keep);
            plain.resize(keep);
        } else {
            set.commitPending();
            mergePlain(rows, pending);
            compare(set, rows);
        }
    }
    compare(decimal, plain, "decimal column");
    compare(times, plain, "time column");
    const trend::CompactColumn copy = decimal.prefix(decimal.sealedBlocks() / 2);
    compare(copy,
            std::vector<double>(plain.begin(),
                                plain.begin() + static_cast<std::ptrdiff_t>(copy.size())),
            "copied blocks");
    set.commitPending();
    mergePlain(rows, pending);
    compare(set, rows);
    return 0;
}
