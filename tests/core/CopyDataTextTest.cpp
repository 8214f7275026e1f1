/*
 * Checks CopyDataText, which writes a TrendDataSet as tab-separated text with CRLF line ends. The
 * output is a "Date Time" header with the series titles, then one line for each row whose
 * first-series point is not null. Times and numbers are formatted with the RegionalSettings passed
 * in. An optional [first, end) row range limits the rows but always keeps the header.
 */
#include <gtest/gtest.h>

#include "CopyDataText.h"
#include "Mydatetimeunit.h"

#include <tuple>

using namespace trend;

namespace {

TEST(CopyDataText, WritesOneLinePerPointThatIsNotNullInTheFirstSeries) {
    TrendDataSet data;
    data.Series(0).Title = "A";
    auto b = std::make_shared<TrendSeries>();
    b->Title = "[R]B";
    data.AddSeries(b);
    const double day = ParseDateTimeText("2021/03/15");
    const std::vector<uint8_t> none{0, 0};
    data.AddRow(day, std::vector<double>{42.125, 1}, none);
    data.AddRow(day + 0.5, std::vector<double>{42.125, 2}, std::vector<uint8_t>{1, 0});
    // The last argument flags null points. The row at 12:00 is dropped because its first point is
    // null. The row at 18:00 is kept although its second point is null. A midnight time prints as
    // the date alone, and 1e20 prints as "1E20".
    data.AddRow(day + 0.75, std::vector<double>{1e20, 3}, std::vector<uint8_t>{0, 1});
    EXPECT_EQ(CopyDataText(data, RegionalSettings::cLocale()),
              "Date Time\tA\t[R]B\r\n"
              "2021/03/15\t42.125\t1\r\n"
              "2021/03/15 18:00:00\t1E20\t3\r\n");
}

TEST(CopyDataText, BeforeTheFirstLoadHoldsTheHeaderOnly) {
    TrendDataSet data;
    // A new data set already holds one untitled series, giving a tab and an empty title. With no
    // series at all, only "Date Time" remains.
    EXPECT_EQ(CopyDataText(data, RegionalSettings::cLocale()), "Date Time\t\r\n");
    data.RemoveAllSeries();
    EXPECT_EQ(CopyDataText(data, RegionalSettings::cLocale()), "Date Time\r\n");
}

TEST(CopyDataText, UsesTheRegionalTexts) {
    RegionalSettings german;
    german.decimalSeparator = ',';
    german.dateSeparator = ".";
    german.shortDateFormat = "dd/mm/yyyy";
    TrendDataSet data;
    data.AddRow(ParseDateTimeText("2021/03/15 08:15:00"), std::vector<double>{12.5},
                std::vector<uint8_t>{0});
    // The date follows shortDateFormat with "." replacing "/", and the decimal separator becomes
    // ",".
    EXPECT_EQ(CopyDataText(data, german), "Date Time\t\r\n15.03.2021 08:15:00\t12,5\r\n");
}

TEST(CopyDataText, ARowRangeKeepsTheHeaderAndLeavesOutNullPoints) {
    TrendDataSet data;
    data.Series(0).Title = "A";
    const double day = ParseDateTimeText("2021/03/15");
    for (int hour = 0; hour < 6; ++hour) {
        data.AddRow(day + hour / 24.0, std::vector<double>{double(hour)},
                    std::vector<uint8_t>{hour == 3});
    }
    const RegionalSettings c = RegionalSettings::cLocale();
    // An end past the row count (99) stops at the sixth row. A range holding only the null row 3,
    // or one with first after end, gives the header alone.
    const std::tuple<size_t, size_t, const char*> cases[] = {
        {2, 5, "2021/03/15 02:00:00\t2\r\n2021/03/15 04:00:00\t4\r\n"},
        {4, 99, "2021/03/15 04:00:00\t4\r\n2021/03/15 05:00:00\t5\r\n"},
        {3, 4, ""},
        {5, 2, ""},
        {0, 1, "2021/03/15\t0\r\n"},
    };
    for (auto [first, end, rows] : cases) {
        EXPECT_EQ(CopyDataText(data, c, first, end), std::string("Date Time\tA\r\n") + rows)
            << first << ".." << end;
    }
    // The full range 0..6 gives the same text as calling with no range.
    EXPECT_EQ(CopyDataText(data, c, 0, 6), CopyDataText(data, c));
}

}  // namespace
