/*
 * Checks WriteSummary's exact output bytes, SummaryLocationFor's naming of folders and files, and
 * SaveSummaryFile's saving through a temporary file. TempFolder provides scratch space, and
 * LoaderHarness reads a saved file back. twoSeries builds a two-row data set with a left and a
 * right series. writeToString runs WriteSummary into a real file and returns its bytes. Every
 * output line ends in CRLF.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Mydatetimeunit.h"
#include "PlatformPath.h"
#include "SummaryWriter.h"
#include "TrendErrors.h"
#include "TrendFileFixtures.h"

using namespace trend;
using namespace trendtest;

namespace {

// Copied verbatim into the second header line.
const char* kZone = "UTC +9.0 JST Ignore Day Light Saving";

// first and last become the times of the two rows; they give the dates used in the file name.
TrendDataSet twoSeries(const std::string& title, const char* first, const char* last) {
    TrendDataSet data;
    data.DeviceTitle = title;
    data.Series(0).Title = "PV";
    auto sv = std::make_shared<TrendSeries>();
    sv->Title = "[R]SV";
    sv->VertAxis = VertAxisSide::Right;
    data.AddSeries(sv);
    data.AddRow(ParseDateTimeText(first), std::vector<double>{12.5, 100},
                std::vector<uint8_t>{0, 0});
    data.AddRow(ParseDateTimeText(last), std::vector<double>{12.75, 1.5e6},
                std::vector<uint8_t>{0, 0});
    return data;
}

// WriteSummary takes a FILE*, so it writes to a real file; both ends use binary mode so the CRLF
// endings are compared unchanged.
std::string writeToString(const TrendDataSet& data) {
    TempFolder folder;
    const std::string path = folder.path() + "/out.csv";
    std::FILE* out = std::fopen(path.c_str(), "wb");
    WriteSummary(out, data, kZone);
    std::fclose(out);
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(SummaryWriter, WritesTheExactBytes) {
    TrendDataSet data;
    data.DeviceTitle = "TAG";
    data.Series(0).Title = "PV";
    auto sv = std::make_shared<TrendSeries>();
    sv->Title = "[R]SV";
    data.AddSeries(sv);
    const double t0 = ParseDateTimeText("2021/03/15 08:15:00");
    data.AddRow(t0, std::vector<double>{12.5, 100}, std::vector<uint8_t>{0, 0});
    data.AddRow(IncSecond(t0, 60), std::vector<double>{12.5, 7}, std::vector<uint8_t>{1, 0});
    data.AddRow(IncSecond(t0, 120), std::vector<double>{12.75, 1.5e6}, std::vector<uint8_t>{0, 1});
    // The row whose first series point is null is left out entirely, while the row with a null in
    // the second series is written with its stored value. The third header line carries the title
    // and the first row's time with milliseconds, and values are written as %g.
    EXPECT_EQ(writeToString(data),
              "Vantorix\r\n"
              "Trend 1.1 UTC +9.0 JST Ignore Day Light Saving\r\n"
              "TAG 2021/03/15 08:15:00.000\r\n"
              "date_time,PV,[R]SV\r\n"
              "2021/03/15 08:15:00.000,12.5,100\r\n"
              "2021/03/15 08:17:00.000,12.75,1.5e+06\r\n");
}

TEST(SummaryWriter, WritesValuesAsPercentG) {
    TrendDataSet data;
    data.DeviceTitle = "G";
    const double t0 = ParseDateTimeText("2021/03/15 08:15:00.250");
    // Three rows share one time; the milliseconds must survive into every line.
    for (double v : {0.000012345, 123456.0, 1234567.0}) {
        data.AddRow(t0, std::vector<double>{v}, std::vector<uint8_t>{0});
    }
    const std::string text = writeToString(data);
    EXPECT_NE(text.find("2021/03/15 08:15:00.250,1.2345e-05\r\n"
                        "2021/03/15 08:15:00.250,123456\r\n"
                        "2021/03/15 08:15:00.250,1.23457e+06\r\n"),
              std::string::npos)
        << text;
}

TEST(SummaryWriter, WritesTheDayBeforeTheEpochDay) {
    TrendDataSet data;
    data.DeviceTitle = "OLD";
    // With a negative time, the day must be counted backwards from the epoch day and the fraction
    // forwards, giving noon of the day before.
    data.AddRow(-1.0 + 0.5, std::vector<double>{1}, std::vector<uint8_t>{0});  // 1899/12/29 12:00
    const std::string text = writeToString(data);
    EXPECT_NE(text.find("\r\n1899/12/29 12:00:00.000,1\r\n"), std::string::npos) << text;
}

TEST(SummaryWriter, WritesOneBytePerCharacter) {
    TrendDataSet data;
    data.DeviceTitle =
        "R\xC3\xA9"
        "acteur \xE6\xB8\xA9";  // "Réacteur 温"
    data.Series(0).Title = "T\xC3\xA9";
    data.AddRow(1000.0, std::vector<double>{1}, std::vector<uint8_t>{0});
    const std::string text = writeToString(data);
    // Each character becomes one byte: the two-byte character becomes a single byte, and the
    // character with no one-byte form becomes '?'.
    EXPECT_NE(text.find("R\xE9"
                        "acteur ? "),
              std::string::npos);
    EXPECT_NE(text.find("date_time,T\xE9\r\n"), std::string::npos);
}

struct NamingCase {
    const char* title;
    const char* first;
    const char* last;
    const char* yearFolder;
    const char* fileName;
};

TEST(SummaryWriter, NamesFoldersAndFileAfterTitleAndRange) {
    // The name is the title, "SumTrend_", the first time and the last date. The year folder
    // follows the first point, so the range that ends in 2022 still goes under 2021, and spaces in
    // the title are kept.
    const NamingCase cases[] = {
        {"TAG", "2021/03/15 08:15:00", "2021/03/22 17:00:00", "2021",
         "TAGSumTrend_20210315_081500-20210322.csv"},
        {"TAG 1", "2021/03/15 08:15:00", "2021/03/15 09:00:00", "2021",
         "TAG 1SumTrend_20210315_081500-20210315.csv"},
        {"NY", "2021/12/31 23:00:00", "2022/01/01 01:00:00", "2021",
         "NYSumTrend_20211231_230000-20220101.csv"},
    };
    for (const auto& c : cases) {
        const auto location =
            SummaryLocationFor(twoSeries(c.title, c.first, c.last), "/opt/tv/RaDuvav");
        // ASSERT ends the case before an empty optional would be dereferenced.
        ASSERT_TRUE(location);
        const std::string device = JoinPath("/opt/tv/RaDuvav", c.title);
        EXPECT_EQ(location->deviceFolder, device);
        EXPECT_EQ(location->yearFolder, JoinPath(device, c.yearFolder));
        EXPECT_EQ(location->fileName, c.fileName);
        EXPECT_EQ(location->fullPath, JoinPath(JoinPath(device, c.yearFolder), c.fileName));
    }
}

TEST(SummaryWriter, NothingLoadedGivesNoLocation) {
    TrendDataSet data;
    // A fresh set holds only its empty design series, so it has no range to name a file after; a
    // set with no series at all has none either.
    EXPECT_FALSE(SummaryLocationFor(data, "/opt/tv/RaDuvav"));
    data.RemoveAllSeries();
    EXPECT_FALSE(SummaryLocationFor(data, "/opt/tv/RaDuvav"));
}

TEST(SummaryWriter, RefusesTitlesThatLeaveTheSummaryFolder) {
    // Titles that are empty, are dot names or contain either kind of separator must throw
    // WriteError instead of giving a path outside the summary folder.
    for (const char* title : {"", ".", "..", "../etc", "a/b", "a\\b"}) {
        EXPECT_THROW(
            SummaryLocationFor(twoSeries(title, "2021/03/15", "2021/03/16"), "/opt/tv/RaDuvav"),
            WriteError)
            << title;
    }
}

TEST(SummaryWriter, SavesThroughATemporaryFileAndReadsBackTheSame) {
    TempFolder folder;
    const TrendDataSet data = twoSeries("TAG", "2021/03/15 08:15:00", "2021/03/15 08:17:00");
    auto location = SummaryLocationFor(data, JoinPath(folder.path(), "RaDuvav"));
    ASSERT_TRUE(location);
    // Only the summary folder is made here; the device and year folders below it are left for
    // SaveSummaryFile to make.
    ASSERT_TRUE(CreateFolder(JoinPath(folder.path(), "RaDuvav")));
    SaveSummaryFile(data, *location, kZone);
    SaveSummaryFile(data, *location, kZone);  // the same path again is overwritten
    std::vector<std::string> entries;
    for (const auto& entry : std::filesystem::directory_iterator(location->yearFolder)) {
        entries.push_back(entry.path().filename().string());
    }
    // After two saves to the same path, the folder must hold exactly the one named file.
    EXPECT_EQ(entries, std::vector<std::string>{location->fileName}) << "no temporary is left";

    LoaderHarness h;
    h.load(LoadMode::Read, location->yearFolder, location->fileName);
    EXPECT_EQ(h.data.DeviceTitle, "TAG");
    EXPECT_EQ(h.data.Series(1).Title, "[R]SV");
    EXPECT_EQ(h.data.Series(1).YValue(1), 1.5e6);
}

TEST(SummaryWriter, ReportsAFileThatCannotBeCreated) {
    TempFolder folder;
    const TrendDataSet data = twoSeries("TAG", "2021/03/15 08:15:00", "2021/03/15 08:17:00");
    // The summary folder is missing, so neither folder can be made.
    auto location = SummaryLocationFor(data, JoinPath(folder.path(), "missing"));
    // SummaryLocationFor only builds paths, so it gives a location even though the folder is
    // missing; the failure must come from the save.
    EXPECT_THROW(SaveSummaryFile(data, *location, kZone), WriteError);
}

// Written to a full device of the test's own, never to the system's /dev/full.
TEST(SummaryWriter, ReportsAWriteThatFails) {
    TempFolder folder;
    const std::string device = folder.path() + "/full";
    // Making a device node usually needs privileges, so the case is skipped where mknod fails.
    if (::mknod(device.c_str(), S_IFCHR | 0600, makedev(1, 7)) != 0) {
        GTEST_SKIP() << "no device node can be made here";
    }
    std::FILE* full = std::fopen(device.c_str(), "wb");
    ASSERT_NE(full, nullptr);
    // The file opens fine, so the failure must show up while writing and be reported as
    // WriteError.
    EXPECT_THROW(WriteSummary(full, twoSeries("T", "2021/03/15", "2021/03/16"), kZone), WriteError);
    std::fclose(full);
}

}  // namespace
