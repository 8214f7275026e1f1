#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "CodePage.h"
#include "PlatformPath.h"
#include "ScopedEnvironment.h"
#include "SummaryWriter.h"
#include "TextCodec.h"
#include "TrendErrors.h"
#include "TrendFileFixtures.h"

using namespace trend;
using namespace trendtest;

namespace {

const std::string kJapaneseTitle = "流量表示FT-101";
const std::vector<std::string> kJapaneseColumns = {"圧力kPa", "温度°C", "ポンプ回転数", "ﾌﾛｰ"};
const std::string kWesternTitle = "Débit-TT7€";
const std::vector<std::string> kWesternColumns = {"Température °C", "Débit µm³/h", "Coût €"};

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Line number (from 1) of a file's bytes, without its line end.
std::string lineOf(const std::string& bytes, int number) {
    size_t start = 0;
    for (int i = 1; i < number; ++i) {
        start = bytes.find('\n', start) + 1;
    }
    const size_t end = bytes.find("\r\n", start);
    return bytes.substr(start, end - start);
}

// The title and the column titles of a file's lines 3 and 4, as bytes.
struct HeaderBytes {
    std::string title;
    std::string columns;  // after the time column's title and its comma
};
HeaderBytes headerBytes(const std::string& bytes) {
    const std::string title = lineOf(bytes, 3);
    const std::string columns = lineOf(bytes, 4);
    return {title.substr(0, title.find(' ')), columns.substr(columns.find(',') + 1)};
}

struct Loaded {
    std::string title;
    std::vector<std::string> columns;
};
Loaded load(TrendDataSet& data, const std::string& path, const TextCodec& codec) {
    TrendFileReader reader(data, RegionalSettings::cLocale(), codec);
    SingleFileHooks hooks(path);
    reader.load({}, hooks).rethrowError();
    Loaded loaded{data.DeviceTitle, {}};
    for (size_t i = 0; i < data.SeriesCount(); ++i) {
        loaded.columns.push_back(data.Series(i).Title);
    }
    return loaded;
}

// The summary of data written in codec to a file of folder, and its bytes.
std::string writeSummary(const TempFolder& folder, const TrendDataSet& data,
                         const TextCodec& codec) {
    const std::string path = JoinPath(folder.path(), "Summary_Trend.csv");
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) {
        throw std::runtime_error("cannot write " + path);
    }
    WriteSummary(out, data, "UTC +9.0 JST Ignore Day Light Saving", codec);
    std::fclose(out);
    return path;
}

// The code page as chosen by a language (LANG), TRENDVIEWER_CODEPAGE and --codepage.
TextCodec chosenCodec(const char* lang, const char* variable, const char* option) {
    const ScopedEnvironment environment({{"LC_ALL", nullptr},
                                         {"LC_CTYPE", nullptr},
                                         {"LANG", lang},
                                         {kCodePageVariable, variable}});
    return TextCodec::of(
        ChooseCodePage(option ? std::optional<std::string_view>(option) : std::nullopt));
}

const char* const kShiftJis = "japanese_titles_shift_jis.csv";
const char* const kUtf8 = "japanese_titles_utf8.csv";
const char* const kWestern = "western_titles_windows1252.csv";

// Read a trend file, save its summary, read the summary back: the names stay, and the summary
// holds them in the code page's bytes. Under a Japanese and a Western language, with
// TRENDVIEWER_CODEPAGE and with the option.
TEST(CodePageRoundTrip, ReadSaveTheSummaryAndReadItBack) {
    const Loaded japanese{kJapaneseTitle, kJapaneseColumns};
    const Loaded western{kWesternTitle, kWesternColumns};
    const struct {
        const char* name;
        const char* lang;
        const char* variable;  // TRENDVIEWER_CODEPAGE
        const char* option;    // --codepage
        const char* fixture;
        const Loaded& names;
        const char* savedLike;  // the fixture whose title bytes the summary holds
    } cases[] = {
        {"ShiftJisInJapanese", "ja_JP.UTF-8", nullptr, nullptr, kShiftJis, japanese, kShiftJis},
        {"Utf8InJapanese", "ja_JP.UTF-8", nullptr, nullptr, kUtf8, japanese, kShiftJis},
        {"ShiftJisWithTheOption", "en_US.UTF-8", nullptr, "932", kShiftJis, japanese, kShiftJis},
        {"ShiftJisWithTheVariable", "en_US.UTF-8", "932", nullptr, kShiftJis, japanese, kShiftJis},
        {"Utf8AsCodePage", "ja_JP.UTF-8", nullptr, "utf-8", kUtf8, japanese, kUtf8},
        {"WesternInGerman", "de_DE.UTF-8", nullptr, nullptr, kWestern, western, kWestern},
        {"WesternWithTheOption", "ja_JP.UTF-8", nullptr, "1252", kWestern, western, kWestern},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TextCodec codec = chosenCodec(c.lang, c.variable, c.option);
        TrendDataSet data;
        const Loaded read = load(data, JoinPath(fixtureFolder(), c.fixture), codec);
        EXPECT_EQ(read.title, c.names.title);
        EXPECT_EQ(read.columns, c.names.columns);

        TempFolder folder;
        const std::string summary = writeSummary(folder, data, codec);
        const HeaderBytes saved = headerBytes(fileBytes(summary));
        const HeaderBytes expected = headerBytes(fileBytes(JoinPath(fixtureFolder(), c.savedLike)));
        EXPECT_EQ(saved.title, expected.title);
        EXPECT_EQ(saved.columns, expected.columns);

        TrendDataSet again;
        const Loaded back = load(again, summary, codec);
        EXPECT_EQ(back.title, c.names.title);
        EXPECT_EQ(back.columns, c.names.columns);
    }
}

// Japanese names in the Western code page: each character it lacks is written as "?", and so
// the summary reads back.
TEST(CodePageRoundTrip, JapaneseNamesSavedInWindows1252BecomeQuestionMarks) {
    const TextCodec codec = chosenCodec("en_US.UTF-8", nullptr, nullptr);
    TrendDataSet data;
    load(data, JoinPath(fixtureFolder(), kUtf8), codec);
    TempFolder folder;
    const std::string summary = writeSummary(folder, data, codec);
    const HeaderBytes saved = headerBytes(fileBytes(summary));
    EXPECT_EQ(saved.title, "????FT-101");
    EXPECT_EQ(saved.columns,
              "??kPa,??\xb0"
              "C,??????,???");
    TrendDataSet again;
    const Loaded back = load(again, summary, codec);
    EXPECT_EQ(back.title, "????FT-101");
    EXPECT_EQ(back.columns, (std::vector<std::string>{"??kPa", "??°C", "??????", "???"}));
}

// A Shift-JIS file read in the Western code page shows other letters, but its summary keeps
// every byte of the names, so that it reads back right in 932.
TEST(CodePageRoundTrip, AShiftJisFileSavedInWindows1252KeepsItsBytes) {
    const TextCodec codec = chosenCodec("de_DE.UTF-8", nullptr, nullptr);
    TrendDataSet data;
    const Loaded read = load(data, JoinPath(fixtureFolder(), kShiftJis), codec);
    EXPECT_NE(read.title, kJapaneseTitle);
    TempFolder folder;
    const std::string summary = writeSummary(folder, data, codec);
    const HeaderBytes expected = headerBytes(fileBytes(JoinPath(fixtureFolder(), kShiftJis)));
    EXPECT_EQ(headerBytes(fileBytes(summary)).title, expected.title);
    EXPECT_EQ(headerBytes(fileBytes(summary)).columns, expected.columns);
    TrendDataSet again;
    const Loaded back = load(again, summary, TextCodec::of(CodePage::ShiftJis));
    EXPECT_EQ(back.title, kJapaneseTitle);
    EXPECT_EQ(back.columns, kJapaneseColumns);
}

// Read in 932, a title whose second bytes are backslashes (表 is 0x95 0x5C) names its summary
// folder; read as single bytes it held a path delimiter.
TEST(CodePageRoundTrip, AShiftJisTitleWithABackslashByteNamesItsSummaryFolder) {
    TrendDataSet data;
    load(data, JoinPath(fixtureFolder(), kShiftJis), TextCodec::of(CodePage::ShiftJis));
    TempFolder folder;
    const std::string summaryFolder = JoinPath(folder.path(), "RaDuvav");
    CreateFolder(summaryFolder);
    const auto location = SummaryLocationFor(data, summaryFolder);
    ASSERT_TRUE(location);
    EXPECT_EQ(location->deviceFolder, JoinPath(summaryFolder, kJapaneseTitle));
    EXPECT_EQ(location->fileName, kJapaneseTitle + "SumTrend_20210315_081500-20210315.csv");
    SaveSummaryFile(data, *location, "UTC +9.0 JST", TextCodec::of(CodePage::ShiftJis));
    EXPECT_EQ(
        headerBytes(fileBytes(location->fullPath)).title,
        headerBytes(fileBytes(JoinPath(fixtureFolder(), "japanese_titles_shift_jis.csv"))).title);
}

// A field that makes a row fail is shown in the message in its own letters.
TEST(CodePageRoundTrip, AFailingShiftJisFieldIsNamedInItsLetters) {
    TempFolder folder;
    const std::string bytes = fileBytes(JoinPath(fixtureFolder(), kShiftJis)) +
                              "2021/03/15 08:18:00,\x95\x73\x96\xbe,1,2,3\r\n";  // 不明
    const std::string path = folder.write("Bad_Trend.csv", bytes);
    TrendDataSet data;
    TrendFileReader reader(data, RegionalSettings::cLocale(), TextCodec::of(CodePage::ShiftJis));
    SingleFileHooks hooks(path);
    const LoadResult result = reader.load({}, hooks);
    try {
        result.rethrowError();
        ADD_FAILURE() << "loaded without an error";
    } catch (const TrendReadError& error) {
        EXPECT_NE(std::string(error.what()).find("line 8: '不明' is not a number"),
                  std::string::npos)
            << error.what();
    }
}

}  // namespace
