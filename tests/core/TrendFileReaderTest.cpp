/*
 * Tests of TrendFileReader::load and readAppended over fixture files and generated text. EventLog
 * records a load's observer calls in order, so one test can check their sequence. columnsOf and
 * bitsOf flatten a whole data set into vectors that compare exactly. Most tests read the same text
 * in two ways and compare these flattened forms: whole against followed as it grows, or one thread
 * against several. When following a file, each readAppended that answers ReadAgain must be
 * followed by a full load before reading on.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "Mydatetimeunit.h"
#include "PlatformPath.h"
#include "TrendErrors.h"
#include "TrendFileFixtures.h"

using namespace trend;
using namespace trendtest;

namespace {

// Notes every event of a load, in order.
class EventLog : public LoadObserver {
public:
    // Records decimation and row limit exactly as the reader received them, so the test shows the
    // options reached the load unchanged.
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
        // The interval is cast to int before formatting, so 60.0 is noted as "interval 60" and any
        // fraction of a second is dropped.
        events.push_back("interval " + std::to_string(static_cast<int>(seconds)));
    }
    void fileLoaded(const FileLoaded& file) override {
        // sameFileAsLastRead tells a repeated load of the same path from a first one: round 0
        // expects "file" and round 1 expects "file again".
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
    // Both rounds reuse one reader and one hooks object. Only the last event may differ, because
    // the reader remembers the file it read last.
    for (int round = 0; round < 2; ++round) {
        log.events.clear();
        // Positional options are decimation 0, row limit 5000 and mode Read, as the
        // decimationSeconds and rowLimit checks below confirm.
        const LoadResult result = reader.load({0, 5000, LoadMode::Read}, hooks, &log);
        EXPECT_FALSE(result.error);
        EXPECT_EQ(result.filesRead, 1u);
        EXPECT_EQ(result.rowsAccepted, 3u);
        EXPECT_EQ(result.decimationSeconds, 0);
        EXPECT_EQ(result.rowLimit, 5000);
        EXPECT_EQ(result.sampleInterval, 60.0);
        EXPECT_EQ(result.deviceTitle, "TAG-101");
        // The first row is compared with itself: the interval is 0 until the second row.
        EXPECT_EQ(log.events,
                  (std::vector<std::string>{"started 0 5000", "title TAG-101", "columns PV SV MV",
                                            "interval 0", "interval 60", "rows 3",
                                            round == 0 ? "file" : "file again"}));
    }
    // The reader stores the last file read in upper case, so the expected path is upper-cased
    // before comparing.
    EXPECT_EQ(reader.lastReadFile(), UpperCase(JoinPath(fixtureFolder(), "three_columns.csv")));
}

TEST(TrendFileReader, FailureIsReturnedWithTheRowsBeforeItKept) {
    TrendDataSet data;
    TrendFileReader reader(data);
    EventLog log;
    SingleFileHooks hooks(JoinPath(fixtureFolder(), "value_not_a_number.csv"));
    const LoadResult result = reader.load({.mode = LoadMode::Read}, hooks, &log);
    ASSERT_TRUE(result.error);
    // load keeps the failure inside the result instead of throwing; rethrowError raises it as a
    // TrendReadError.
    EXPECT_THROW(result.rethrowError(), TrendReadError);
    EXPECT_EQ(result.filesRead, 0u);
    EXPECT_EQ(result.rowsAccepted, 2u);
    EXPECT_EQ(data.Series(0).Count(), 2u);
    // The interval is the last event, so neither a rows count nor a file event follows a file that
    // failed.
    EXPECT_EQ(log.events.back(), "interval 60") << "no file is reported as loaded";
    EXPECT_EQ(reader.lastReadFile(), "") << "a failed file is not the file read last";
}

TEST(TrendFileReader, NothingSelectedReadsNothing) {
    TrendDataSet data;
    TrendFileReader reader(data);
    // nullopt stands for a selection with no file. The load succeeds, reads nothing, and leaves
    // the optional interval and title empty.
    SingleFileHooks none(std::nullopt);
    const LoadResult result = reader.load({.mode = LoadMode::Read}, none);
    EXPECT_FALSE(result.error);
    EXPECT_EQ(result.filesRead, 0u);
    EXPECT_FALSE(result.sampleInterval);
    EXPECT_FALSE(result.deviceTitle);
}

}  // namespace

namespace {

// The first column holds the times. Each series then adds two columns: its values, and its null
// indices stored as doubles. The null walk starts at 0 and resumes at j + 1 until nextNull returns
// kNone.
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
        // Rows 0 to 19 fall on minutes 0 to 19, and rows 20 to 39 on minutes 50 to 69. The hour is
        // 8 + minute / 60, so minute 65 prints as 09:05. A half-hour hole lies between 08:19 and
        // 08:50.
        const int minute = i < 20 ? i : i + 30;  // a hole of half an hour
        char line[96];
        // Rows 3, 10, 17, 24, 31 and 38 get "N" in SV, so null marks cross the step boundaries.
        std::snprintf(line, sizeof line, "2021/03/15 %02d:%02d:00,%d.5,%s\r\n", 8 + minute / 60,
                      minute % 60, i, i % 7 == 3 ? "N" : "12");
        rows += line;
    }
    rows += "2021/03/15 10:00:00,1,\xc3\xa9\r\n";  // a two-byte character: no number
    for (const int decimation : {0, 120}) {
        TempFolder folder;
        const std::string whole = header + rows;
        const std::string path = folder.write("grow.csv", whole);
        TrendDataSet once;
        TrendFileReader onceReader(once);
        SingleFileHooks onceHooks(path);
        const LoadResult all =
            onceReader.load({decimation, kDefaultRowLimit, LoadMode::Read}, onceHooks);
        // The reference read also stops at the last line. The followed read must end in an error
        // too and hold the same points.
        ASSERT_TRUE(all.error) << "the last line holds no number";

        // The first two steps differ by one byte, so one round sees a single new byte.
        // whole.size() - 3 stops after the first byte of the final two-byte character, leaving it
        // half-written.
        const size_t steps[] = {header.size() + 100, header.size() + 101, header.size() + 900,
                                whole.size() - 3, whole.size()};
        // The inner find locates the line break ending the first row; searching on from there
        // finds the break ending the second row. The + 1 keeps that break.
        const size_t twoRows = whole.find('\n', whole.find('\n', header.size()) + 1) + 1;
        folder.write("grow.csv", whole.substr(0, twoRows));
        TrendDataSet followed;
        TrendFileReader reader(followed);
        SingleFileHooks hooks(path);
        ASSERT_FALSE(reader.load({decimation, kDefaultRowLimit, LoadMode::Read}, hooks).error);
        LoadResult last;
        for (size_t size : steps) {
            // Rewriting in place keeps the path and every byte already read, so the file only
            // gains bytes between rounds.
            std::ofstream(path, std::ios::binary | std::ios::trunc) << whole.substr(0, size);
            LoadResult round;
            // readAppended takes no observer and fills round. On ReadAgain, round is replaced by
            // the result of a full load.
            const FollowOutcome outcome = reader.readAppended(nullptr, round);
            if (outcome == FollowOutcome::ReadAgain) {
                round = reader.load({decimation, kDefaultRowLimit, LoadMode::Read}, hooks);
            }
            // The loop stops at the first error. If no step raised one, last stays default and the
            // assertion below fails.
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
    ASSERT_FALSE(reader.load({.mode = LoadMode::Read}, hooks).error);
    LoadResult round;
    // Nothing was written since the load, so there is nothing to take.
    EXPECT_EQ(reader.readAppended(nullptr, round), FollowOutcome::Unchanged);
    std::ofstream(path, std::ios::binary | std::ios::app) << "2021/03/15 08:02:0";
    EXPECT_EQ(reader.readAppended(nullptr, round), FollowOutcome::Unchanged) << "half a line";
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        << text.substr(0, text.rfind('\n', text.size() - 3) + 1);  // the last row taken back
    EXPECT_EQ(reader.readAppended(nullptr, round), FollowOutcome::ReadAgain);
    // After ReadAgain the caller reloads in full; following then starts from the new contents.
    ASSERT_FALSE(reader.load({.mode = LoadMode::Read}, hooks).error);
    // A new file put in its place, as a recorder that rewrites its file does.
    std::filesystem::rename(folder.write("f.new", text + text.substr(text.rfind("2021"))), path);
    EXPECT_EQ(reader.readAppended(nullptr, round), FollowOutcome::ReadAgain);
}

}  // namespace

namespace {

// Every bit of a data set: times, values, null marks, and the block extents.
std::vector<uint64_t> bitsOf(const TrendDataSet& data) {
    // Each column is preceded by its length, so columns of different splits cannot line up by
    // chance. Values are compared as bit patterns, so NaN and negative zero match exactly, where a
    // comparison of doubles would not.
    std::vector<uint64_t> bits;
    for (const auto& column : columnsOf(data)) {
        bits.push_back(column.size());
        for (double v : column) {
            bits.push_back(std::bit_cast<uint64_t>(v));
        }
    }
    for (size_t i = 0; i < data.SeriesCount(); ++i) {
        // The block index extent over all points adds each series' low and high, checking that
        // every reader builds the index the same way.
        const auto e = data.BlockIndex(data.Series(i)).extent(data.Series(i), 0, data.Count());
        bits.push_back(std::bit_cast<uint64_t>(e.low));
        bits.push_back(std::bit_cast<uint64_t>(e.high));
    }
    return bits;
}

// A file of several read ranges with every row rule at work: holes (gap points), "N" values,
// quoted rows for the general road, a row before the last one, a row of 3 MiB of trailing
// blanks that spans whole ranges, rows of milliseconds and a failing row at the end. One,
// two and eight threads give the same data set, the same counts and the same error, with and
// without decimation.
TEST(TrendFileReader, OneTwoAndEightThreadsGiveTheSameDataSet) {
    std::string text = crlfLines({"a", "b", "RANGES 2021/03/15", "Date Time,PV,SV,MV"});
    long long ms = ToMilliseconds(ParseDateTimeText("2021/03/15 00:00:00"));
    for (int r = 0; r < 150000; ++r) {
        // Every 20000th row steps 60 s instead of 1 s, making a hole that yields a gap point.
        ms += r % 20000 == 19999 ? 60000 : 1000;
        std::string time = FormatDateTime("yyyy'/'mm'/'dd hh':'nn':'ss", FromMilliseconds(ms));
        // One row in every thousand carries .250 seconds, sending it through the millisecond time
        // format.
        if (r % 1000 == 500) {
            time = FormatDateTime("yyyy'/'mm'/'dd hh':'nn':'ss'.'zzz", FromMilliseconds(ms + 250));
        }
        const std::string pv =
            r % 997 == 3 ? "N" : std::to_string(r % 5000) + "." + std::to_string(r % 10);
        // The first two rows of every 4000 quote SV.
        const std::string sv = r % 4000 < 2 ? "\"24.5\"" : "24.0";
        text += time + "," + pv + "," + sv + "," + std::to_string(r * 7 % 1000) + ".125\r\n";
        if (r == 70000) {
            text += "2021/03/15 00:00:05,1,2,3\r\n";  // before the last row
        }
        if (r == 90000) {
            // This next-day row is followed by 3 MiB of blanks, more than the 1 MiB default range,
            // so the line spans whole ranges.
            text += "2021/03/16 23:00:00,1,2,3" + std::string(3 << 20, ' ') + "\r\n";
        }
    }
    // The failing file is the good text plus a row whose SV is "x".
    const std::string failing = text + "2021/03/17 01:00:00,1,x,3\r\n";
    TempFolder folder;
    const std::string good = folder.write("RangesTrend.csv", text);
    const std::string bad = folder.write("FailingTrend.csv", failing);
    for (const int decimation : {0, 5}) {
        for (const std::string& path : {good, bad}) {
            std::vector<uint64_t> first;
            std::string firstError;
            size_t firstRows = 0;
            // Ranges of 1 MiB, and of 50 KiB with lines across every range's end.
            const struct {
                unsigned threads;
                size_t rangeBytes;
            } readers[] = {{1, RowRangeReader::kRangeBytes},
                           {2, RowRangeReader::kRangeBytes},
                           {8, RowRangeReader::kRangeBytes},
                           {2, 50000}};
            // The single-thread entry comes first and becomes the reference that every later entry
            // must match.
            for (const auto [threads, rangeBytes] : readers) {
                TrendDataSet data;
                TrendFileReader reader(data);
                // Thread count and range size must be set before load; 50000-byte ranges put line
                // breaks across many range ends.
                reader.setReaderThreads(threads, rangeBytes);
                SingleFileHooks hooks(path);
                const LoadResult result =
                    reader.load({decimation, kDefaultRowLimit, LoadMode::Read}, hooks);
                std::string error;
                try {
                    result.rethrowError();
                } catch (const std::exception& e) {
                    error = e.what();
                }
                const auto bits = bitsOf(data);
                if (threads == 1) {
                    first = bits;
                    firstError = error;
                    firstRows = result.rowsAccepted;
                    // With decimation 5 about one row in five of the 150000 stays, so the count
                    // still exceeds 30000.
                    EXPECT_GT(data.Count(), 30000u);
                    EXPECT_EQ(error.empty(), path == good) << error;
                    continue;
                }
                const std::string what = path + " decimation " + std::to_string(decimation) +
                                         ", threads " + std::to_string(threads) + ", ranges of " +
                                         std::to_string(rangeBytes);
                EXPECT_EQ(result.rowsAccepted, firstRows) << what;
                EXPECT_EQ(error, firstError) << what;
                EXPECT_TRUE(bits == first) << what;
            }
            if (path == bad) {
                EXPECT_NE(firstError.find("line 150007: 'x' is not a number"), std::string::npos)
                    << firstError;
            }
        }
    }
}

}  // namespace
