/*
 * Tests the reader's row rules, mainly through LoaderHarness over named fixture files. Generated
 * files cover long lines, splitter mode across a run, folders, the fast and general parsing roads,
 * a comma decimal separator, read errors and files of many chunks. valuesOf, nullsOf and timesOf
 * flatten a series or data set into plain vectors. SeriesRead, with defaulted equality and
 * PrintTo, lets gtest compare and print a whole series at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "Mydatetimeunit.h"
#include "PlatformPath.h"
#include "TrendErrors.h"
#include "TrendFileFixtures.h"

using namespace trend;
using namespace trendtest;

namespace {

// readValues copies Count values from index 0, null points' stored values included.
std::vector<double> valuesOf(const TrendSeries& s) {
    std::vector<double> values(s.Count());
    s.readValues(0, values.size(), values.data());
    return values;
}

std::vector<uint32_t> nullsOf(const TrendSeries& s) {
    std::vector<uint32_t> nulls;
    // The walk starts at 0 and resumes after each hit until nextNull returns kNone.
    for (size_t j = s.nextNull(0); j != NullBits::kNone; j = s.nextNull(j + 1)) {
        nulls.push_back(static_cast<uint32_t>(j));
    }
    return nulls;
}

std::vector<std::string> timesOf(const TrendDataSet& data) {
    std::vector<std::string> out;
    for (double t : data.times()) {
        // Only the time of day is kept, so dates and milliseconds never take part in these
        // comparisons.
        out.push_back(FormatDateTime("hh:nn:ss", t));
    }
    return out;
}

struct SeriesRead {
    std::string title;
    std::vector<double> values;
    std::vector<uint32_t> nulls;  // indices of the null points

    // The defaulted equality compares title, values and null indices member by member.
    bool operator==(const SeriesRead&) const = default;
};

// gtest picks up this PrintTo overload, so a failing case prints the series in readable form.
void PrintTo(const SeriesRead& s, std::ostream* out) {
    *out << s.title << ":";
    for (double v : s.values) {
        *out << " " << v;
    }
    *out << "; nulls";
    for (uint32_t n : s.nulls) {
        *out << " " << n;
    }
}

// The reader's rules, one fixture each: what the data set holds after a click on "ReadFile".
// A gap point sits one second after the row before the hole and holds the column's last value;
// a null mark holds the last value read in its column (0 before the first); the sample
// interval is that of the first row pair that gives one.
TEST(TrendFileReader, RulesOverTheFixtures) {
    struct Case {
        const char* name;
        const char* file;
        int decimation;
        std::string deviceTitle;
        double sampleInterval;
        size_t rows;  // rows taken, without gap points
        std::vector<std::string> times;
        std::vector<SeriesRead> series;
    };
    // How to read a case, using the first: 8 rows give 9 times because the five-minute hole adds a
    // gap point at 08:03:01. That point is index 4; it repeats the value 4 and is listed as null.
    // The third case's hole from 08:20:00 to 08:22:10 is exactly 130 s, and it yields a gap.
    const Case cases[] = {
        {"a hole of five minutes is a gap, one of ninety seconds is not",
         "minute_rows_with_holes.csv",
         0,
         "GAP",
         60,
         8,
         {"08:00:00", "08:01:00", "08:02:00", "08:03:00", "08:03:01", "08:08:00", "08:09:00",
          "08:10:00", "08:11:30"},
         {{"PV", {1, 2, 3, 4, 4, 5, 6, 7, 8}, {4}}}},
        {"a hole of fifteen seconds in second data is a gap",
         "second_rows_with_hole.csv",
         0,
         "SEC",
         1,
         6,
         {"08:00:00", "08:00:01", "08:00:02", "08:00:03", "08:00:04", "08:00:05", "08:00:20"},
         {{"PV", {0, 1, 2, 3, 4, 4, 20}, {5}}}},
        {"decimation keeps a row a minute, compares the first with a minute before, and a gap "
         "needs 2 x 60 + 10 s",
         "ten_second_rows.csv",
         60,
         "DEC",
         60,
         7,
         {"08:15:00", "08:16:00", "08:17:00", "08:18:00", "08:19:00", "08:20:00", "08:20:01",
          "08:22:10"},
         {{"PV", {0, 60, 120, 180, 240, 300, 300, 1000}, {6}}}},
        {"N, NaN and N/A are null marks holding the column's last value",
         "null_marks.csv",
         0,
         "TAG-101",
         60,
         4,
         {"08:15:00", "08:16:00", "08:17:00", "08:18:00"},
         {{"PV", {0, 12.7, 12.9, 13.1}, {0}},
          {"SV", {50, 50, 50, 52}, {1, 2}},
          {"MV", {33, 33.4, 33.4, 34}, {2}}}},
        {"value fields beyond the columns are ignored",
         "extra_fields.csv",
         0,
         "EXTRA",
         60,
         2,
         {"08:15:00", "08:16:00"},
         {{"PV", {1, 2}, {}}}},
        {"a last line without a line break loses its last character",
         "last_line_without_line_break.csv",
         0,
         "TAG",
         60,
         2,
         {"08:19:00", "08:20:00"},
         {{"PV", {11, 12.5}, {}}}},
        {"LF line ends read as CR LF ones",
         "lf_line_ends.csv",
         0,
         "TAG",
         60,
         2,
         {"08:19:00", "08:20:00"},
         {{"PV", {11, 12.5}, {}}}},
        {"rows out of order are sorted, equal times in reading order; the step back fixes the "
         "interval at 300 s",
         "out_of_order_rows.csv",
         0,
         "ORDER",
         300,
         5,
         {"08:05:00", "08:05:00", "08:05:01", "08:10:00", "08:12:00", "08:20:00"},
         {{"PV", {2, 4, 4, 1, 3, 5}, {2}}}},
        {"quoted fields keep commas and blanks",
         "quoted_fields.csv",
         0,
         "TAG, quoted",
         0,
         1,
         {"08:15:00"},
         {{"Flow, total", {12.5}, {}}, {" T ", {3}, {}}}},
        {"a title's [R] is text: the series stays on the left axis",
         "summary_titles.csv",
         0,
         "TAG",
         120,
         2,
         {"08:15:00", "08:17:00"},
         {{"PV", {12.5, 12.75}, {}}, {"[R]SV", {100, 1.5e6}, {}}}},
        {"a file without value columns leaves no series",
         "no_value_columns.csv",
         0,
         "NONE",
         60,
         2,
         {"08:15:00", "08:16:00"},
         {}},
    };
    for (const Case& c : cases) {
        LoaderHarness h;
        // Decimation must be set on the harness before read, since read uses it for the load.
        h.decimation = c.decimation;
        const LoadResult result = h.read(c.file);
        const TrendDataSet& data = h.data;
        EXPECT_EQ(data.DeviceTitle, c.deviceTitle) << c.name;
        // value_or(0) makes a file with no interval, such as one with a single row, compare as 0.
        EXPECT_EQ(result.sampleInterval.value_or(0), c.sampleInterval) << c.name;
        EXPECT_EQ(result.rowsAccepted, c.rows) << c.name;
        EXPECT_EQ(timesOf(data), c.times) << c.name;
        std::vector<SeriesRead> series;
        for (size_t i = 0; i < data.SeriesCount(); ++i) {
            const TrendSeries& s = data.Series(i);
            series.push_back({s.Title, valuesOf(s), nullsOf(s)});
            // Every series, the "[R]" one included, must sit on the left axis.
            EXPECT_EQ(s.VertAxis, VertAxisSide::Left) << c.name;
            const auto values = valuesOf(s);
            EXPECT_EQ(s.MinYValue(), *std::min_element(values.begin(), values.end()))
                << c.name << ": a null point's stored value counts";
        }
        EXPECT_EQ(series, c.series) << c.name;
    }
}

TEST(TrendFileReader, LineLongerThanTheOldBufferIsReadWhole) {
    TempFolder folder;
    std::string row = "2021/03/15 08:15:00,1.5";
    // The row grows past 30000 bytes with extra fields. Only PV is a column, so 1.5 is the row's
    // only value.
    while (row.size() < 30000) {
        row += ",9999.999";
    }
    folder.write("long.csv",
                 crlfLines({"a", "b", "LONG", "Date Time,PV", row, "2021/03/15 08:16:00,2.5"}));
    LoaderHarness h;
    h.load(LoadMode::Read, folder.path(), "long.csv");
    EXPECT_EQ(valuesOf(h.data.Series(0)), (std::vector<double>{1.5, 2.5}));
}

TEST(TrendFileReader, SplitterModePersistsIntoTheNextFileOfARun) {
    // A read-mode file that ends after its title line leaves the splitter strict, so the next
    // file of the run splits "date time" as one field and takes the third field as column 1.
    TrendDataSet data;
    TrendFileReader reader(data);
    ListHooks hooks({JoinPath(fixtureFolder(), "three_lines_only.csv"),
                     JoinPath(fixtureFolder(), "three_columns.csv")},
                    true);
    const LoadResult result = reader.load({.mode = LoadMode::Read}, hooks);
    EXPECT_FALSE(result.error);
    EXPECT_EQ(result.filesRead, 2u);
    const TrendSeries& s = data.Series(0);
    // Index 1 is a null mark holding the last value read in its column, 50.
    EXPECT_EQ(valuesOf(s), (std::vector<double>{50, 50, 51}));
    EXPECT_TRUE(s.IsNull(1));
}

TEST(TrendFileReader, SubfolderSelectedAsAFileEndsTheRunSilently) {
    TempFolder folder;
    // Writing a file inside "sub" creates the folder, so the selection "sub" names a folder.
    folder.write("sub/placeholder.txt", "x");
    LoaderHarness h;
    // No exception is thrown: the run ends, and the folder is reported only as unopened.
    const LoadResult result = h.load(LoadMode::Read, folder.path(), "sub");
    EXPECT_EQ(result.filesRead, 0u);
    EXPECT_EQ(result.unopenedReason, "it is a folder");
}

// Values written plainly take the fast road; the same values quoted take the general one.
TEST(TrendFileReader, FastAndGeneralRoadsGiveTheSameDataSet) {
    TempFolder folder;
    std::string plain = crlfLines({"a", "b", "SAME 2021/03/15", "Date Time,A,B,C"});
    std::string quoted = plain;
    long long ms = ToMilliseconds(ParseDateTimeText("2021/03/15 00:00:00"));
    // The increment runs after ++r, so r % 997 tests the new row. Each 997th row comes 45 s after
    // the one before it, which makes gap points.
    for (int r = 0; r < 40000; ++r, ms += (r % 997 == 0 ? 45000 : 1000)) {
        const double t = FromMilliseconds(ms);
        const std::string stamp = FormatDateTime("yyyy'/'mm'/'dd hh':'nn':'ss'.'zzz", t);
        const std::string a = std::to_string(r * 0.001);
        const std::string b = r % 301 == 0 ? "N" : std::to_string(-r * 1.5e-7);
        // An exponent form and a leading plus sign must parse alike on both roads.
        const std::string c = r % 7 == 0 ? "1.5E+06" : "+12";
        plain += stamp + "," + a + "," + b + "," + c + "\r\n";
        // In the quoted copy the time and A are quoted, while B and C stay plain.
        quoted += stamp.substr(0, 10) + " \"" + stamp.substr(11) + "\",\"" + a + "\"," + b + "," +
                  c + "\r\n";
    }
    folder.write("plain.csv", plain);
    folder.write("quoted.csv", quoted);
    LoaderHarness fast;
    LoaderHarness general;
    fast.load(LoadMode::Read, folder.path(), "plain.csv");
    general.load(LoadMode::Read, folder.path(), "quoted.csv");
    ASSERT_EQ(fast.data.Count(), general.data.Count());
    EXPECT_GT(fast.data.Count(), 40000u) << "gap points included";
    // Times are compared exactly, gap points included, after the counts were asserted equal.
    EXPECT_TRUE(std::equal(fast.data.times().begin(), fast.data.times().end(),
                           general.data.times().begin()));
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(valuesOf(fast.data.Series(i)), valuesOf(general.data.Series(i)));
        EXPECT_EQ(nullsOf(fast.data.Series(i)), nullsOf(general.data.Series(i)));
    }
}

TEST(TrendFileReader, CommaSeparatorLocaleSplitsFieldsAsTheGeneralRoadDoes) {
    TempFolder folder;
    folder.write("comma.csv",
                 crlfLines({"a", "b", "COMMA", "Date Time,PV,SV", "2026/02/02 00:00:00,61,50,47,12",
                            "2026/02/02 00:01:00,N,\"1,5\""}));
    RegionalSettings comma;
    comma.decimalSeparator = ',';
    TrendDataSet data;
    TrendFileReader reader(data, comma);
    SingleFileHooks hooks(JoinPath(folder.path(), "comma.csv"));
    // rethrowError turns a failed load into an exception, which fails the test.
    reader.load({.mode = LoadMode::Read}, hooks).rethrowError();
    EXPECT_EQ(valuesOf(data.Series(0)), (std::vector<double>{61, 61}));
    EXPECT_EQ(valuesOf(data.Series(1)), (std::vector<double>{50, 1.5}));
}

TEST(TrendFileReader, ReadErrorIsReportedNotTakenForTheEndOfTheFile) {
    // Reading this process's memory file from its start fails with an input/output error.
    if (!std::filesystem::exists("/proc/self/mem")) {
        GTEST_SKIP() << "no /proc/self/mem here";
    }
    LoaderHarness h;
    try {
        // The folder is /proc/self and the file name is "mem", passed separately as the harness
        // expects.
        h.load(LoadMode::Read, "/proc/self", "mem");
        ADD_FAILURE() << "the failed read passed as a file";
    } catch (const TrendReadError& error) {
        // The error must come from the failed read, rather than the load ending as if the file
        // were short.
        EXPECT_NE(std::string(error.what()).find("reading stopped"), std::string::npos)
            << error.what();
    }
}

// Notes the rows the loader tells after each part of a file.
class RowsTold : public LoadObserver {
public:
    void rowsRead(size_t rows) override { told.push_back(rows); }
    std::vector<size_t> told;
};

// Several chunks of the reader's buffer, each parsed on both cores: every row must come out
// in its place, including the lines cut by a chunk boundary.
TEST(TrendFileReader, FileOfManyChunksKeepsEveryRowInPlace) {
    TempFolder folder;
    constexpr int kRows = 250000;
    std::string text = crlfLines({"a", "b", "BIG 2021/03/15", "Date Time,A,B"});
    // 64 bytes per row is ample for the longest row here, so the text is not reallocated while it
    // grows.
    text.reserve(static_cast<size_t>(kRows) * 64);
    long long ms = ToMilliseconds(ParseDateTimeText("2021/03/15 00:00:00"));
    for (int r = 0; r < kRows; ++r, ms += 1000) {
        const double t = FromMilliseconds(ms);
        // B is "N" in rows 17, 5017, 10017 and so on.
        text += FormatDateTime("yyyy'/'mm'/'dd hh':'nn':'ss", t) + "," + std::to_string(r) +
                (r % 5000 == 17 ? ",N" : "," + std::to_string(r % 977) + ".5") + "\r\n";
    }
    folder.write("big.csv", text);
    TrendDataSet data;
    TrendFileReader reader(data);
    SingleFileHooks hooks(JoinPath(folder.path(), "big.csv"));
    RowsTold progress;
    const LoadResult result = reader.load({.mode = LoadMode::Read}, hooks, &progress);
    ASSERT_FALSE(result.error);
    ASSERT_EQ(result.rowsAccepted, static_cast<size_t>(kRows));
    ASSERT_EQ(data.Count(), static_cast<size_t>(kRows));
    const long long first = ToMilliseconds(ParseDateTimeText("2021/03/15 00:00:00"));
    for (int r = 0; r < kRows; ++r) {
        // Rows are exactly one second apart, with no hole or step back, so point r sits at first +
        // 1000 r ms.
        ASSERT_EQ(ToMilliseconds(data.XValue(static_cast<size_t>(r))), first + 1000LL * r) << r;
        ASSERT_EQ(data.Series(0).YValue(static_cast<size_t>(r)), r) << r;
        const bool null = r % 5000 == 17;
        ASSERT_EQ(data.Series(1).IsNull(static_cast<size_t>(r)), null) << r;
        // A null point holds the previous row's B, (r - 1) % 977 + 0.5; for r = 17 that is 16.5.
        const double expected = null ? (r - 1) % 977 + 0.5 : r % 977 + 0.5;
        ASSERT_EQ(data.Series(1).YValue(static_cast<size_t>(r)), expected) << r;
    }
    // The rows read so far are told after every part of the file, to show progress.
    EXPECT_GT(progress.told.size(), 1u);
    // Counts never go down, and the last one equals every row of the file.
    EXPECT_TRUE(std::is_sorted(progress.told.begin(), progress.told.end()));
    EXPECT_EQ(progress.told.back(), static_cast<size_t>(kRows));
}

}  // namespace
