#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "PlatformPath.h"
#include "TrendErrors.h"
#include "TrendFileFixtures.h"

using namespace trend;
using namespace trendtest;

namespace {

// Notes every event of a load, in order.
class EventLog : public LoadObserver {
public:
    void loadStarted(int decimation, long long rowLimit) override {
        events.push_back("started " + std::to_string(decimation) + " " + std::to_string(rowLimit));
    }
    void deviceTitleRead(const std::string& title, LoadMode) override {
        events.push_back("title " + title);
    }
    void columnTitlesRead(const std::vector<std::string>& titles) override {
        std::string line = "columns";
        for (const auto& t : titles) {
            line += " " + t;
        }
        events.push_back(line);
    }
    void sampleIntervalFound(double seconds) override {
        events.push_back("interval " + std::to_string(static_cast<int>(seconds)));
    }
    void fileLoaded(const FileLoaded& file) override {
        events.push_back(std::string("file") + (file.sameFileAsLastRead ? " again" : ""));
    }
    void advanced() override { events.push_back("advanced"); }
    void rowsRead(size_t rows) override { events.push_back("rows " + std::to_string(rows)); }

    std::vector<std::string> events;
};

TEST(TrendFileReader, LoadReportsWhatHappenedInOrder) {
    TrendDataSet data;
    TrendFileReader reader(data);
    EventLog log;
    SingleFileHooks hooks(JoinPath(fixtureFolder(), "three_columns.csv"));
    for (int round = 0; round < 2; ++round) {
        log.events.clear();
        const LoadResult result = reader.load({"abc", "", LoadMode::Read}, hooks, &log);
        EXPECT_FALSE(result.error);
        EXPECT_EQ(result.filesRead, 1u);
        EXPECT_EQ(result.rowsAccepted, 3u);
        EXPECT_EQ(result.decimationSeconds, 0) << "no whole number counts as 0";
        EXPECT_EQ(result.rowLimit, 100000);
        EXPECT_EQ(result.sampleInterval, 60.0);
        EXPECT_EQ(result.deviceTitle, "TAG-101");
        // The first row is compared with itself: the interval is 0 until the second row.
        EXPECT_EQ(log.events,
                  (std::vector<std::string>{"started 0 100000", "title TAG-101", "columns PV SV MV",
                                            "interval 0", "interval 60", "rows 3",
                                            round == 0 ? "file" : "file again"}));
    }
    EXPECT_EQ(reader.lastReadFile(), UpperCase(JoinPath(fixtureFolder(), "three_columns.csv")));
}

TEST(TrendFileReader, FailureIsReturnedWithTheRowsBeforeItKept) {
    TrendDataSet data;
    TrendFileReader reader(data);
    EventLog log;
    SingleFileHooks hooks(JoinPath(fixtureFolder(), "value_not_a_number.csv"));
    const LoadResult result = reader.load({"0", "100000", LoadMode::Read}, hooks, &log);
    ASSERT_TRUE(result.error);
    EXPECT_THROW(result.rethrowError(), TrendReadError);
    EXPECT_EQ(result.filesRead, 0u);
    EXPECT_EQ(result.rowsAccepted, 2u);
    EXPECT_EQ(data.Series(0).Count(), 2u);
    EXPECT_EQ(log.events.back(), "interval 60") << "no file is reported as loaded";
    EXPECT_EQ(reader.lastReadFile(), "") << "a failed file is not the file read last";
}

TEST(TrendFileReader, NothingSelectedReadsNothing) {
    TrendDataSet data;
    TrendFileReader reader(data);
    SingleFileHooks none(std::nullopt);
    const LoadResult result = reader.load({"0", "100000", LoadMode::Read}, none);
    EXPECT_FALSE(result.error);
    EXPECT_EQ(result.filesRead, 0u);
    EXPECT_FALSE(result.sampleInterval);
    EXPECT_FALSE(result.deviceTitle);
}

}  // namespace

namespace {

std::vector<std::vector<double>> columnsOf(const TrendDataSet& data) {
    std::vector<std::vector<double>> columns{
        std::vector<double>(data.times().begin(), data.times().end())};
    for (size_t i = 0; i < data.SeriesCount(); ++i) {
        const TrendSeries& series = data.Series(i);
        std::vector<double> values(series.Count());
        series.readValues(0, values.size(), values.data());
        columns.push_back(values);
        std::vector<double> nulls;
        for (size_t j = series.nextNull(0); j != NullBits::kNone; j = series.nextNull(j + 1)) {
            nulls.push_back(static_cast<double>(j));
        }
        columns.push_back(nulls);
    }
    return columns;
}

// A file that grows in steps, one of which ends in the middle of a line and one in the middle
// of a two-byte character, read on as it grows: the data set equals reading the whole file once,
// gap points, decimation and null marks included.
TEST(TrendFileReader, FollowingAGrowingFileEqualsReadingItOnce) {
    const std::string header = crlfLines({"a", "b", "GROW 2021/03/15", "Date Time,PV,SV"});
    std::string rows;
    for (int i = 0; i < 40; ++i) {
        const int minute = i < 20 ? i : i + 30;  // a hole of half an hour
        char line[96];
        std::snprintf(line, sizeof line, "2021/03/15 %02d:%02d:00,%d.5,%s\r\n", 8 + minute / 60,
                      minute % 60, i, i % 7 == 3 ? "N" : "12");
        rows += line;
    }
    rows += "2021/03/15 10:00:00,1,\xc3\xa9\r\n";  // a two-byte character: no number
    for (const std::string decimation : {"0", "120"}) {
        TempFolder folder;
        const std::string whole = header + rows;
        const std::string path = folder.write("grow.csv", whole);
        TrendDataSet once;
        TrendFileReader onceReader(once);
        SingleFileHooks onceHooks(path);
        const LoadResult all = onceReader.load({decimation, "100000", LoadMode::Read}, onceHooks);
        ASSERT_TRUE(all.error) << "the last line holds no number";

        const size_t steps[] = {header.size() + 100, header.size() + 101, header.size() + 900,
                                whole.size() - 3, whole.size()};
        const size_t twoRows = whole.find('\n', whole.find('\n', header.size()) + 1) + 1;
        folder.write("grow.csv", whole.substr(0, twoRows));
        TrendDataSet followed;
        TrendFileReader reader(followed);
        SingleFileHooks hooks(path);
        ASSERT_FALSE(reader.load({decimation, "100000", LoadMode::Read}, hooks).error);
        LoadResult last;
        for (size_t size : steps) {
            std::ofstream(path, std::ios::binary | std::ios::trunc) << whole.substr(0, size);
            LoadResult round;
            const FollowOutcome outcome = reader.readAppended(nullptr, round);
            if (outcome == FollowOutcome::ReadAgain) {
                round = reader.load({decimation, "100000", LoadMode::Read}, hooks);
            }
            if (round.error) {
                last = round;
                break;
            }
        }
        ASSERT_TRUE(last.error) << "the bad last line is met when it is complete";
        EXPECT_EQ(columnsOf(followed), columnsOf(once)) << "decimation " << decimation;
    }
}

TEST(TrendFileReader, AFileReplacedOrCutShortIsReadAgain) {
    TempFolder folder;
    const std::string text = crlfLines({"a", "b", "T 2021/03/15", "Date Time,PV",
                                        "2021/03/15 08:00:00,1", "2021/03/15 08:01:00,2"});
    const std::string path = folder.write("f.csv", text);
    TrendDataSet data;
    TrendFileReader reader(data);
    SingleFileHooks hooks(path);
    ASSERT_FALSE(reader.load({"0", "100000", LoadMode::Read}, hooks).error);
    LoadResult round;
    EXPECT_EQ(reader.readAppended(nullptr, round), FollowOutcome::Unchanged);
    std::ofstream(path, std::ios::binary | std::ios::app) << "2021/03/15 08:02:0";
    EXPECT_EQ(reader.readAppended(nullptr, round), FollowOutcome::Unchanged) << "half a line";
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        << text.substr(0, text.rfind('\n', text.size() - 3) + 1);  // the last row taken back
    EXPECT_EQ(reader.readAppended(nullptr, round), FollowOutcome::ReadAgain);
    ASSERT_FALSE(reader.load({"0", "100000", LoadMode::Read}, hooks).error);
    // A new file put in its place, as a recorder that rewrites its file does.
    std::filesystem::rename(folder.write("f.new", text + text.substr(text.rfind("2021"))), path);
    EXPECT_EQ(reader.readAppended(nullptr, round), FollowOutcome::ReadAgain);
}

}  // namespace
