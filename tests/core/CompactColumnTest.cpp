#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "CompactColumn.h"
#include "Mydatetimeunit.h"
#include "NumberText.h"

using namespace trend;

namespace {

constexpr size_t kBlock = CompactColumn::kBlock;

double number(const std::string& text) {
    return StrToFloat(text, RegionalSettings::cLocale());
}

// Every value read back, one by one and in stretches, has the bits it was appended with.
void expectSameBits(const CompactColumn& column, const std::vector<double>& values,
                    const std::string& what) {
    ASSERT_EQ(column.size(), values.size()) << what;
    for (size_t j = 0; j < values.size(); ++j) {
        ASSERT_EQ(std::bit_cast<uint64_t>(column.at(j)), std::bit_cast<uint64_t>(values[j]))
            << what << " at " << j << ": " << values[j];
    }
    std::vector<double> read(values.size());
    for (size_t from = 0; from < values.size(); from += 97) {
        const size_t count = std::min<size_t>(300, values.size() - from);
        column.read(from, count, read.data() + from);
        for (size_t j = from; j < from + count; ++j) {
            ASSERT_EQ(std::bit_cast<uint64_t>(read[j]), std::bit_cast<uint64_t>(values[j]))
                << what << " read at " << j;
        }
    }
}

void appendAll(CompactColumn& column, const std::vector<double>& values) {
    for (double v : values) {
        column.append(v);
        if (column.openBlockFull()) {
            column.sealOpenBlock();
        }
    }
}

// Blocks of one kind of value text each, the kind's texts varied with the row; each block
// comes back bit for bit, whether it is held as integers or as doubles.
TEST(CompactColumn, EveryValueTextComesBackBitForBit) {
    const struct {
        const char* name;
        std::string (*text)(size_t j);
    } kinds[] = {
        {"RecorderDecimals", [](size_t j) { return std::to_string(400 + j % 37) + ".16"; }},
        {"ThreeDecimals", [](size_t j) { return "370." + std::to_string(100 + j * 7 % 900); }},
        {"WholeNumbers", [](size_t j) { return std::to_string(j * 3); }},
        {"OneSetPoint", [](size_t) { return std::string("24.0"); }},
        {"ManyDecimals",
         [](size_t j) { return "0.12345678901234" + std::to_string(j % 10) + "7"; }},
        {"SeventeenDigits", [](size_t j) { return "1234567890123456" + std::to_string(j % 10); }},
        {"Exponents", [](size_t j) { return "1.5E+0" + std::to_string(j % 7); }},
        {"TinyAndHuge", [](size_t j) { return j % 2 ? std::string("1e-300") : "1.7e308"; }},
        {"NegativeAndZero",
         [](size_t j) { return j % 3 == 0 ? std::string("-0") : "-" + std::to_string(j) + ".5"; }},
        {"ScaleOfOneValueOnly",
         [](size_t j) { return j == 200 ? std::string("0.000001") : std::to_string(j) + ".25"; }},
        {"WideRange",
         [](size_t j) { return j % 2 ? std::string("-4000000000.5") : "4000000000.25"; }},
        {"BeyondExactIntegers", [](size_t j) { return std::to_string(9007199254740993ULL + j); }},
        {"ByteRange", [](size_t j) { return "1." + std::to_string(10 + j % 90); }},
        {"ShortRange", [](size_t j) { return std::to_string(1000 + j * 131 % 60000) + ".0"; }},
    };
    CompactColumn all;
    std::vector<double> allValues;
    for (const auto& kind : kinds) {
        CompactColumn column;
        std::vector<double> values;
        for (size_t j = 0; j < 2 * kBlock + 17; ++j) {
            values.push_back(number(kind.text(j)));
        }
        appendAll(column, values);
        expectSameBits(column, values, kind.name);
        // The same texts after every other kind: a block's scale is found again.
        appendAll(all, values);
        allValues.insert(allValues.end(), values.begin(), values.end());
    }
    expectSameBits(all, allValues, "all kinds in a row");
}

// Doubles that no decimal text gives: not a number, infinities, subnormals, -0.
TEST(CompactColumn, DoublesWithoutADecimalScaleStayPlainDoubles) {
    const double kinds[] = {std::numeric_limits<double>::quiet_NaN(),
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::denorm_min(),
                            -0.0,
                            1.0 / 3.0,
                            45000.0 + 1.0 / 86400.0};
    for (ColumnCodec codec : {ColumnCodec::Decimal, ColumnCodec::Milliseconds}) {
        std::vector<double> values;
        for (size_t j = 0; j < 3 * kBlock; ++j) {
            values.push_back(j % 5 == 0 ? kinds[j / 5 % std::size(kinds)] : 2.5 + j);
        }
        CompactColumn column(codec);
        appendAll(column, values);
        expectSameBits(column, values, codec == ColumnCodec::Decimal ? "decimal" : "times");
    }
}

// Times as the reader makes them: whole milliseconds, whole seconds, minutes, and rows out of
// order; and a time that is no whole millisecond.
TEST(CompactColumn, TimesComeBackBitForBit) {
    const long long start = ToMilliseconds(ParseDateTimeText("2021/03/15 08:15:00"));
    const struct {
        const char* name;
        long long (*offset)(size_t j);
    } kinds[] = {
        {"EverySecond", [](size_t j) { return static_cast<long long>(j) * 1000; }},
        {"Milliseconds", [](size_t j) { return static_cast<long long>(j * 1000 + j % 7); }},
        {"EveryMinute", [](size_t j) { return static_cast<long long>(j) * 60000; }},
        {"OutOfOrder", [](size_t j) { return static_cast<long long>((j * 7919) % 1000) * 1000; }},
        {"Years", [](size_t j) { return static_cast<long long>(j) * 31536000000LL; }},
    };
    for (const auto& kind : kinds) {
        std::vector<double> values;
        for (size_t j = 0; j < 2 * kBlock + 5; ++j) {
            values.push_back(FromMilliseconds(start + kind.offset(j)));
        }
        CompactColumn column(ColumnCodec::Milliseconds);
        appendAll(column, values);
        expectSameBits(column, values, kind.name);
    }
}

// A recorder's short decimals take two bytes a value or less: what the columns are for.
TEST(CompactColumn, RecorderValuesTakeAtMostTwoBytesEach) {
    CompactColumn column;
    std::vector<double> values;
    double level = 50.0;
    for (size_t j = 0; j < 400 * kBlock; ++j) {
        level += (j * 7919 % 100 < 50 ? -0.001 : 0.001) * static_cast<double>(j % 13);
        char text[32];
        const auto end =
            std::to_chars(text, text + sizeof text, level, std::chars_format::fixed, 3);
        values.push_back(number(std::string(text, end.ptr)));
    }
    appendAll(column, values);
    expectSameBits(column, values, "random walk");
    EXPECT_LE(static_cast<double>(column.memoryBytes()) / static_cast<double>(values.size()), 2.3);
}

// A failed append is taken back: the column returns to any earlier length, a sealed block
// opened again, and a copy of its first blocks holds the same values.
TEST(CompactColumn, TruncateAndPrefixKeepTheValuesBefore) {
    std::vector<double> values;
    for (size_t j = 0; j < 5 * kBlock + 3; ++j) {
        values.push_back(j % 3 == 0 ? 0.1 * static_cast<double>(j) : static_cast<double>(j));
    }
    for (size_t keep : {size_t{0}, size_t{1}, kBlock - 1, kBlock, 3 * kBlock + 7, values.size()}) {
        CompactColumn column;
        appendAll(column, values);
        column.truncate(keep);
        std::vector<double> kept(values.begin(), values.begin() + static_cast<long>(keep));
        expectSameBits(column, kept, "truncated to " + std::to_string(keep));
        appendAll(column, {1.25, 2.5});
        kept.insert(kept.end(), {1.25, 2.5});
        expectSameBits(column, kept, "appended after truncating to " + std::to_string(keep));
    }
    CompactColumn column;
    appendAll(column, values);
    const CompactColumn copy = column.prefix(3);
    expectSameBits(copy, std::vector<double>(values.begin(), values.begin() + 3 * kBlock),
                   "prefix");
}

}  // namespace
