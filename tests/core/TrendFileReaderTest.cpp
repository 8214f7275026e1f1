#include <gtest/gtest.h>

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
                                            "interval 0", "interval 60",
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
