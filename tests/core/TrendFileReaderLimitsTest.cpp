// The reader against hostile input: huge and wide lines, files that are no files, and texts
// that must not reach a message raw.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "PlatformPath.h"
#include "TrendErrors.h"
#include "TrendFileFixtures.h"

using namespace trend;
using namespace trendtest;

namespace {

const std::string kHeader =
    crlfLines({"Vantorix", "Trend 1.1", "TAG-101 2021/03/15 08:15:00", "Date Time,PV,SV"});
const std::string kRows =
    crlfLines({"2021/03/15 08:15:00,1,2", "2021/03/15 08:16:00,3,4", "2021/03/15 08:17:00,5,6"});

// The error a load of path raises; fails the test when it raises none.
std::string loadError(LoaderHarness& h, const std::string& path, int tag = 0) {
    try {
        h.load(tag == 1 ? LoadMode::Add : LoadMode::Read, ParentPath(path),
               LastPathComponent(path));
    } catch (const TrendReadError& error) {
        EXPECT_EQ(error.file(), path);
        return error.what();
    }
    ADD_FAILURE() << path << " loaded without an error";
    return {};
}

TEST(TrendFileReaderLimits, ATitleLineOfTwoHundredThousandColumnsLoadsInWellUnderASecond) {
    TempFolder folder;
    constexpr size_t kColumns = 200000;
    std::string titles = "Date Time";
    std::string row = "2021/03/15 08:15:00";
    for (size_t i = 0; i < kColumns; ++i) {
        titles += ",C" + std::to_string(i);
        row += ",1";
    }
    const std::string path =
        folder.write("WideTrend.csv", crlfLines({"Vantorix", "Trend 1.1", "TAG-101", titles, row}));
    LoaderHarness h;
    const auto start = std::chrono::steady_clock::now();
    h.load(LoadMode::Read, folder.path(), "WideTrend.csv");
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_EQ(h.data.SeriesCount(), kColumns);
    EXPECT_EQ(h.data.Series(kColumns - 1).Title, "C199999");
    EXPECT_EQ(h.data.Series(kColumns - 1).Count(), 1u);
    // Linear work takes a fraction of a second even under the sanitizers; quadratic took minutes.
    EXPECT_LT(seconds, 5.0);
}

TEST(TrendFileReaderLimits, AWideHeaderFollowedByShortLinesReportsTheShortLine) {
    TempFolder folder;
    std::string titles = "Date Time";
    for (int i = 0; i < 60000; ++i) {
        titles += ",C" + std::to_string(i);
    }
    std::string text = crlfLines({"Vantorix", "Trend 1.1", "TAG-101", titles});
    for (int i = 0; i < 100000; ++i) {
        text += "2021/03/15 08:15:00,1\r\n";
    }
    const std::string path = folder.write("WideTrend.csv", text);
    LoaderHarness h;
    const std::string error = loadError(h, path);
    EXPECT_NE(error.find("line 5: the row has 3 fields, the date, the time and 60000 values"),
              std::string::npos)
        << error;
}

// A file that is mostly a hole: its zeros form one endless line after the rows. The row
// reservation sized from the file size cannot be had for the larger one; both load their rows
// and stop at the long line.
TEST(TrendFileReaderLimits, ALineBeyondTheLimitIsAnErrorAndTheRowsBeforeItStay) {
    const struct {
        const char* name;
        off_t size;
    } cases[] = {
        {"EightyMebibytes", off_t{80} << 20},
        {"OneTebibyte", off_t{1} << 40},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        const std::string path = folder.write("HoleTrend.csv", kHeader + kRows);
        if (::truncate(path.c_str(), c.size) != 0) {
            GTEST_SKIP() << "no sparse file of " << c.size << " bytes here";
        }
        LoaderHarness h;
        const std::string error = loadError(h, path);
        EXPECT_NE(error.find("line 8: the line is longer than 64 MiB"), std::string::npos)
            << c.name << ": " << error;
        EXPECT_EQ(h.data.Series(0).Count(), 3u) << c.name;
    }
}

TEST(TrendFileReaderLimits, OnlyRegularFilesAreReadAnythingElseCannotBeOpened) {
    TempFolder folder;
    const std::string fifo = folder.path() + "/FifoTrend.csv";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string deviceLink = folder.path() + "/ZeroTrend.csv";
    std::filesystem::create_symlink("/dev/zero", deviceLink);
    std::filesystem::create_directory(folder.path() + "/FolderTrend.csv");
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {
        {"FifoTrend.csv", "not a regular file"},  // no writer: opening it must not wait
        {"ZeroTrend.csv", "not a regular file"},
        {"FolderTrend.csv", "it is a folder"},
        {"MissingTrend.csv", "No such file or directory"},
    };
    for (const auto& c : cases) {
        LoaderHarness h;
        const LoadResult progress = h.loadKeepingError(LoadMode::Read, folder.path(), c.name);
        EXPECT_EQ(progress.filesRead, 0u) << c.name;
        EXPECT_EQ(progress.unopenedFile, JoinPath(folder.path(), c.name));
        EXPECT_EQ(progress.unopenedReason, c.reason) << c.name;
    }
}

TEST(TrendFileReaderLimits, APipeMetInAConsecutiveRunEndsTheRunAndIsNamed) {
    TempFolder folder;
    const std::string first = folder.write("ATrend.csv", kHeader + kRows);
    const std::string fifo = folder.path() + "/BTrend.csv";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string third = folder.write("CTrend.csv", kHeader + kRows);
    trend::TrendDataSet data;
    trend::TrendFileReader reader(data);
    ListHooks hooks({first, fifo, third}, true);
    const LoadResult progress = reader.load({.mode = LoadMode::Read}, hooks);
    EXPECT_EQ(progress.filesRead, 1u);
    EXPECT_EQ(progress.unopenedFile, fifo);
    EXPECT_EQ(progress.unopenedReason, "not a regular file");
    EXPECT_EQ(data.Count(), 3u);
}

TEST(TrendFileReaderLimits, FileTextsInMessagesAreEscapedAndCut) {
    const std::string longField(1 << 20, '7');
    std::string longUtf8;
    for (int i = 0; i < 250; ++i) {
        longUtf8 += "\xE6\xB8\xAC";  // one character of three bytes
    }
    const struct {
        const char* name;
        std::string row;
        std::vector<std::string> shown;
        std::string notShown;
    } cases[] = {
        {"TerminalEscape",
         "2021/03/15 08:18:00,\"\x1b[2J\x07\",1\r\n",
         {"'\\x1b[2J\\x07'"},
         "\x1b"},
        {"CarriageReturn", "2021/03/15 08:18:00,1\rX,1\r\n", {"\\x0dX"}, "\rX"},
        {"NulByte", std::string("2021/03/15 08:18:00,1,x\0tail\r\n", 30), {"x\\x00tail"}, ""},
        {"MegabyteField", "2021/03/15 08:18:00,1," + longField + "x\r\n", {"777..."}, ""},
        {"CutBetweenCharacters",
         "2021/03/15 08:18:00,1,\"" + longUtf8 + "\"\r\n",
         {"\xE6\xB8\xAC..."},
         ""},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        const std::string path = folder.write("Trend.csv", kHeader + kRows + c.row);
        TrendDataSet data;
        TrendFileReader reader(data, RegionalSettings::cLocale(), TextCodec::utf8());
        SingleFileHooks hooks(path);
        std::string error;
        try {
            reader.load({.mode = LoadMode::Read}, hooks).rethrowError();
            ADD_FAILURE() << c.name << " loaded without an error";
        } catch (const TrendReadError& e) {
            error = e.what();
        }
        EXPECT_NE(error.find(path + " line 8: "), std::string::npos) << c.name << ": " << error;
        for (const std::string& text : c.shown) {
            EXPECT_NE(error.find(text), std::string::npos) << c.name << ": " << error;
        }
        if (!c.notShown.empty()) {
            EXPECT_EQ(error.find(c.notShown), std::string::npos) << c.name;
        }
        EXPECT_LT(error.size(), 2000u) << c.name << ": two texts of 200 characters at most";
    }
}

TEST(TrendFileReaderLimits, AFileNameWithControlCharactersIsShownEscaped) {
    TempFolder folder;
    const std::string path = folder.write("Bad\x1b]0;x\x07Trend.csv", kHeader + "2021/13/01\r\n");
    LoaderHarness h;
    const std::string error = loadError(h, path);
    EXPECT_NE(error.find("Bad\\x1b]0;x\\x07Trend.csv line 5"), std::string::npos) << error;
    EXPECT_EQ(error.find('\x1b'), std::string::npos);
}

#if !defined(__SANITIZE_ADDRESS__)
// Reads folder/ATrend.csv, then, with room for what is there and a little more but not for a
// line buffer of 32 MiB, adds folder/BTrend.csv; prints the error and the rows left.
[[noreturn]] void addUnderAMemoryLimit(const std::string& folder) {
    LoaderHarness h;
    h.load(LoadMode::Read, folder, "ATrend.csv");
    std::ifstream status("/proc/self/statm");
    size_t pages = 0;
    status >> pages;
    const rlim_t limit = pages * static_cast<size_t>(::sysconf(_SC_PAGESIZE)) + (24 << 20);
    const rlimit bound{limit, limit};
    ::setrlimit(RLIMIT_AS, &bound);
    try {
        h.load(LoadMode::Add, folder, "BTrend.csv");
    } catch (const TrendReadError& error) {
        std::fprintf(stderr, "%s; %zu rows\n", error.what(), h.data.Count());
        std::_Exit(0);
    }
    std::_Exit(1);
}
#endif

// Memory runs out while the second file's endless line is read: the error names that file,
// and the rows of the first file stay. An address-space limit cannot be used under
// AddressSanitizer, which reserves far more address space than it uses.
TEST(TrendFileReaderLimits, RunningOutOfMemoryNamesTheFileAndKeepsTheRowsBefore) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "an address-space limit does not work under AddressSanitizer";
#else
    TempFolder folder;
    folder.write("ATrend.csv", kHeader + kRows);
    const std::string hole = folder.write("BTrend.csv", kHeader);
    ASSERT_EQ(::truncate(hole.c_str(), off_t{60} << 20), 0);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(addUnderAMemoryLimit(folder.path()), ::testing::ExitedWithCode(0),
                "BTrend.csv line 5: not enough memory.*; 3 rows");
#endif
}

}  // namespace
