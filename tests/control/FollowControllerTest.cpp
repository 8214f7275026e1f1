/*
 * Tests FollowController on files that grow, are cut short, vanish or are followed by the next
 * day's file. Each test reads a file with RunLoadClick as if it were opened from the desktop,
 * switches following on, changes the file, and checks the FollowStep of one look(0) and what the
 * view state shows. FollowARecorderTest writes through RecorderSimulator, so a file can end
 * part-way through a row. It compares the points that following built with readOnce of the
 * finished file or with a consecutive run, so following must give exactly what reading once gives.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "FileFromDesktop.h"
#include "FollowController.h"
#include "LoadClick.h"
#include "Mydatetimeunit.h"
#include "NumberText.h"
#include "RecorderSimulator.h"
#include "WorkspaceFixtures.h"

namespace {

using trend::FollowStep;
using trendtest::pointsOf;
using trendtest::RecordedDay;

// The recorder's device in the plug-in layout: a file per day folder; the window read the
// last one and follows it.
class FollowControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Every test of this fixture starts with this file already read and followed;
        // FollowARecorderTest replaces this with its own file.
        today = tree.trendFile("DEV/2026-01-10/DEV_Trend_a.csv", "2026/01/10 00:00:00", 3);
        readAndFollow(today);
    }

    // "ReadFile" on path, opened in the browser as from the desktop, then follow switched on.
    trend::LoadClickOutcome readAndFollow(const std::string& path) {
        // nullopt means the desktop open succeeded and the browser selected path, which
        // RunLoadClick then reads.
        EXPECT_EQ(trend::OpenFileFromDesktop(browser, path), std::nullopt);
        trend::LoadClickOutcome outcome =
            trend::RunLoadClick(state, reader, browser, {}, {}, regional);
        // Following is switched on only after the read, so the first look compares against the
        // file as it was read.
        follow.setOn(true);
        return outcome;
    }

    void append(const std::string& path, const std::string& bytes) {
        // The temporary stream is flushed and closed at the end of the statement, so the bytes are
        // on disk before the next look.
        std::ofstream(path, std::ios::binary | std::ios::app) << bytes;
    }

    // What a consecutive run from first gives.
    std::vector<std::vector<double>> consecutiveRun(const std::string& first) {
        // Uses its own browser, state and reader, so the reference run shares nothing with the
        // followed view.
        trend::FolderBrowser walk;
        trend::TrendViewState run;
        trend::TrendFileReader runReader(run.data);
        EXPECT_EQ(trend::OpenFileFromDesktop(walk, first), std::nullopt);
        trend::LoadClickHooks hooks;
        // Returning true makes the click go on through the files after first, as a consecutive run
        // does.
        hooks.consecutive = [] { return true; };
        EXPECT_FALSE(trend::RunLoadClick(run, runReader, walk, {}, hooks, regional).error);
        return pointsOf(run.data);
    }

    trendtest::FolderTree tree;
    std::string today;
    trend::RegionalSettings regional = trend::RegionalSettings::cLocale();
    trend::FolderBrowser browser;
    trend::TrendViewState state;
    trend::TrendFileReader reader{state.data};
    trend::FollowController follow{state, reader, browser, regional};
};

TEST_F(FollowControllerTest, NothingIsReadWhileOffAndBeforeAFileWasReadItSaysSo) {
    follow.setOn(false);
    // Off is reported before anything is looked at.
    EXPECT_EQ(follow.look(0).step, FollowStep::Off);
    trend::TrendViewState fresh;
    trend::TrendFileReader unread(fresh.data);
    // A reader that has never read a file gives NothingToFollow, which does not count as a stop.
    trend::FollowController idle(fresh, unread, browser, regional);
    idle.setOn(true);
    const trend::FollowResult result = idle.look(0);
    EXPECT_EQ(result.step, FollowStep::NothingToFollow);
    EXPECT_FALSE(result.stopped);
    EXPECT_EQ(result.reason, "nothing to follow yet");
    EXPECT_EQ(result.detail, "nothing to follow yet: the file read next is followed");
}

TEST_F(FollowControllerTest, AppendedRowsAreShownAndAHalfLineWaits) {
    EXPECT_EQ(follow.look(0).step, FollowStep::Unchanged);
    // The 00:03:00 row ends in a line end and the 00:04:00 row does not, so only the first is
    // shown: 4 points, with the time axis ending at 00:03:00.
    append(today, "2026/01/10 00:03:00,3\r\n2026/01/10 00:04:00,4");
    const trend::FollowResult result = follow.look(0);
    EXPECT_EQ(result.step, FollowStep::Appended);
    EXPECT_EQ(result.followed, today);
    EXPECT_FALSE(result.stopped);
    EXPECT_EQ(result.reason, "");
    EXPECT_EQ(state.pointCountText, "4");
    EXPECT_DOUBLE_EQ(state.timeAxis.Maximum, trend::ParseDateTimeText("2026/01/10 00:03:00"));
    EXPECT_EQ(follow.last().step, FollowStep::Appended);
}

TEST_F(FollowControllerTest, AFileCutShortIsReadAgainFromItsStart) {
    // The same path is rewritten with two rows from 06:00; the look sees the change and reads the
    // file from its start, leaving only the new rows.
    tree.trendFile("DEV/2026-01-10/DEV_Trend_a.csv", "2026/01/10 06:00:00", 2);
    EXPECT_EQ(follow.look(0).step, FollowStep::ReadAgain);
    EXPECT_EQ(state.pointCountText, "2");
    EXPECT_DOUBLE_EQ(state.data.MinXValue(), trend::ParseDateTimeText("2026/01/10 06:00:00"));
}

TEST_F(FollowControllerTest, TheRecordersNextFileIsAddedAndTheBrowserMovesOnToIt) {
    // A copy kept to show that a look that finds no next file leaves the folder and the list
    // untouched.
    const trend::FolderBrowser before = browser;
    EXPECT_EQ(follow.look(0).step, FollowStep::Unchanged);
    EXPECT_EQ(browser.FDataFolder, before.FDataFolder) << "no next file: the browser stays";
    EXPECT_EQ(browser.entryList.Items(), before.entryList.Items());

    const std::string tomorrow =
        tree.trendFile("DEV/2026-01-11/DEV_Trend_b.csv", "2026/01/11 00:00:00", 2);
    const trend::FollowResult result = follow.look(0);
    EXPECT_EQ(result.step, FollowStep::NextFile);
    EXPECT_EQ(result.lookedAt, today);
    EXPECT_EQ(result.followed, tomorrow);
    EXPECT_EQ(state.pointCountText, "5");
    EXPECT_EQ(browser.FDataFolder, tree.path("DEV/2026-01-11"));
    EXPECT_EQ(browser.SelectedFilePath(), tomorrow);
    EXPECT_EQ(browser.rootBox.Text, before.rootBox.Text) << "the data root is not the walk's";
}

// A recorder writing through 4096-byte blocks, whose file ends in a row still being written
// when it is read: "...,55,6" on its way to "...,55,67.5", or in its date.
class FollowARecorderTest : public FollowControllerTest {
protected:
    // Left empty: each test starts its own file with startInTheRow instead of the fixture's
    // finished file.
    void SetUp() override {}

    // Writes the header, rows whole, then the next row up to the first byte of its field
    // number field (0: the date); reads the file and follows it.
    trend::LoadClickOutcome startInTheRow(long rows, int field) {
        recorder.startFile(tree.folder("DEV/2026-01-10") + "/DEV_Trend_20260110.csv");
        recorder.write(day.nextLines(4 + rows));
        halfRow = day.peekLine();
        // cut starts past the first byte and each pass moves it past the next comma, so for field
        // 3 it lands on the first byte of the third value. One byte more is written for a value
        // field; for the date, 6 more bytes give the row's first 7.
        size_t cut = 1;
        for (int f = 0; f < field; ++f) {
            cut = halfRow.find(',', cut) + 1;
        }
        recorder.write(day.next(cut + (field > 0 ? 1 : 6)));
        recorder.flush();
        return readAndFollow(recorder.path());
    }

    // Copies every value of one series, in point order.
    std::vector<double> valuesOf(size_t series) const {
        std::vector<double> values(state.data.Series(series).Count());
        state.data.Series(series).readValues(0, values.size(), values.data());
        return values;
    }

    // Rows 60 seconds apart: with five rows, the last is at 00:04:00.
    RecordedDay day{"DEV", "2026/01/10 00:00:00", 60};
    trendtest::RecorderSimulator recorder;
    std::string halfRow;  // the row whole, as it will be
};

TEST_F(FollowARecorderTest, AHalfRowReadAsARowIsReplacedByTheCompletedRow) {
    // A cut in the third value still parses, so the read succeeds and shows the half row as a
    // sixth point.
    ASSERT_FALSE(startInTheRow(5, 3).error) << "the half row reads as a row";
    const double halfValue = valuesOf(2).back();
    EXPECT_EQ(state.pointCountText, "6");
    // Following never shows it: the first look takes it back.
    EXPECT_EQ(follow.look(0).step, FollowStep::Appended);
    EXPECT_EQ(state.pointCountText, "5");
    // Builds the file as it would be with only the five whole rows, so that the taken-back state
    // can be compared with reading that file once.
    std::string fiveRows = day.header();
    for (long r = 0; r < 5; ++r) {
        fiveRows += day.row(r);
    }
    EXPECT_EQ(pointsOf(state.data), trendtest::readOnce(tree.file("five.csv", fiveRows)));
    EXPECT_EQ(follow.look(0).step, FollowStep::Unchanged) << "the half line waits";
    // The completed half row and two more rows, giving 8 points.
    recorder.write(day.nextLines(3));
    recorder.flush();
    EXPECT_EQ(follow.look(0).step, FollowStep::Appended);
    EXPECT_EQ(state.pointCountText, "8");
    EXPECT_EQ(pointsOf(state.data), trendtest::readOnce(recorder.path()));
    const std::vector<double> mv = valuesOf(2);
    EXPECT_NE(mv[5], halfValue) << "the completed value, not the half one";
    EXPECT_EQ(std::count(mv.begin(), mv.end(), halfValue), 0) << "the half value is not kept";
    EXPECT_EQ(state.valueGrid.Cells[5], "  " + trend::FormatG(mv[7])) << "the last MV";
}

TEST_F(FollowARecorderTest, AReadThatFailedOnAHalfLineIsFollowedFromItsLastCompleteLine) {
    // A cut in the date leaves a last line that cannot be a row, so the read reports an error, yet
    // the five complete rows stay and following starts after them.
    const trend::LoadClickOutcome outcome = startInTheRow(5, 0);
    ASSERT_TRUE(outcome.error) << "\"ReadFile\" reports the half line";
    const trend::FollowResult first = follow.look(0);
    EXPECT_EQ(first.step, FollowStep::Appended);
    EXPECT_EQ(first.reason, "");
    EXPECT_EQ(state.pointCountText, "5");
    EXPECT_EQ(state.lastTimeText, " 2026/01/10 00:04:00.000");
    // While the half line stays as it is, looks remain Unchanged instead of trying the failed line
    // again each time.
    for (int look = 0; look < 3; ++look) {
        EXPECT_EQ(follow.look(0).step, FollowStep::Unchanged) << "not read again at every look";
    }
    recorder.write(day.nextLines(2));
    recorder.flush();
    EXPECT_EQ(follow.look(0).step, FollowStep::Appended);
    EXPECT_EQ(pointsOf(state.data), trendtest::readOnce(recorder.path()));
}

// The recorder creates the next day's file empty and writes its header a moment later, split
// in a two-byte character; its first two rows lie an hour apart, a hole that only the day
// before's sample interval makes a gap.
TEST_F(FollowARecorderTest, AnEmptyNextFileIsWaitedForAndAddedAsAConsecutiveRunAddsIt) {
    // 20 whole rows and a half row; the next line completes the half row, so the day is whole
    // before the next file appears.
    ASSERT_FALSE(startInTheRow(20, 3).error);
    recorder.write(day.nextLines(1));
    recorder.flush();
    const std::string dayOne = recorder.path();
    EXPECT_EQ(follow.look(0).step, FollowStep::Appended);
    const std::vector<std::string> title = state.chartTitle;
    const std::string points = state.pointCountText;

    RecordedDay next("DEV", "2026/01/11 00:00:00", 60, 3, 0);
    recorder.startFile(tree.folder("DEV/2026-01-11") + "/DEV_Trend_20260111.csv");
    const std::string header = next.header();
    // Three writes: nothing, then the header up to and including the first byte of a two-byte
    // character, then all of the header but its last byte. Each look must wait and leave the day
    // before shown as it was.
    for (const std::string& part : {std::string(), next.next(header.find('\xc3') + 1),
                                    next.next(header.size() - 1 - next.taken())}) {
        recorder.write(part);
        recorder.flush();
        const trend::FollowResult result = follow.look(0);
        EXPECT_EQ(result.step, FollowStep::WaitingForHeader) << next.taken();
        EXPECT_EQ(result.reason, "no header yet");
        EXPECT_EQ(result.file, recorder.path());
        EXPECT_FALSE(result.stopped);
        EXPECT_EQ(result.followed, dayOne);
        EXPECT_EQ(state.pointCountText, points) << "the day before stays";
        EXPECT_EQ(state.chartTitle, title);
        EXPECT_EQ(browser.FDataFolder, tree.path("DEV/2026-01-10"));
    }
    // The header's last byte and 30 rows, plus 7 bytes of the next row, which the look leaves for
    // later.
    recorder.write(next.nextLines(1 + 30));  // the header's end, then rows
    recorder.write(next.next(7));
    recorder.flush();
    const trend::FollowResult result = follow.look(0);
    EXPECT_EQ(result.step, FollowStep::NextFile);
    EXPECT_EQ(result.followed, recorder.path());
    EXPECT_EQ(result.reason, "");
    EXPECT_EQ(browser.FDataFolder, tree.path("DEV/2026-01-11"));
    recorder.write(next.nextLines(1));
    recorder.flush();
    EXPECT_EQ(follow.look(0).step, FollowStep::Appended);
    // Once the half row is complete, following both days must equal one consecutive run from the
    // first day.
    EXPECT_EQ(pointsOf(state.data), consecutiveRun(dayOne));

    // The recorder rewrites its file: the days before it stay.
    recorder.replace(next.header() + next.row(0) + next.row(1) + next.row(2));
    // ReadAgain rereads only the replaced file, so the day before still begins the data.
    EXPECT_EQ(follow.look(0).step, FollowStep::ReadAgain);
    EXPECT_EQ(pointsOf(state.data), consecutiveRun(dayOne));
    EXPECT_EQ(state.data.MinXValue(), trend::ParseDateTimeText("2026/01/10 00:00:00"));
}

// A stop gives the reason in a few words and whole, and names the file; what was read stays.
TEST_F(FollowARecorderTest, AStopSaysWhyAndNamesTheFile) {
    struct Case {
        const char* name;
        std::function<void(trendtest::RecorderSimulator&)> happen;
        std::string reason;
        std::string detail;
    };
    const Case cases[] = {
        {"a row that cannot be read",
         [](trendtest::RecorderSimulator& r) {
             r.write("2026/01/10 00:05:00,x,1,2\r\n");
             r.flush();
         },
         "'x' is not a number", "line 10: 'x' is not a number in '2026/01/10 00:05:00,x,1,2'"},
        {"a run of a gigabyte without a line end",
         [](trendtest::RecorderSimulator& r) { r.appendHole(uint64_t{1} << 30); },
         "no line end in 64 MiB", "line 10: no line end in 64 MiB; this is not a trend file"},
        {"the file deleted",
         [](trendtest::RecorderSimulator& r) { std::filesystem::remove(r.path()); },
         "the file is gone", "the file is gone"},
        {"a folder in its place",
         [](trendtest::RecorderSimulator& r) {
             // A folder at the path is reported apart from a removed file.
             std::filesystem::remove(r.path());
             std::filesystem::create_directory(r.path());
         },
         "it is a folder now", "it is a folder now"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts a fresh file of four whole rows and a half row, then completes it so
        // that it holds 5 points before it is broken; the stop must keep those 5.
        ASSERT_EQ(startInTheRow(4, 3).error, nullptr);
        recorder.write(day.nextLines(1));
        recorder.flush();
        EXPECT_EQ(follow.look(0).step, FollowStep::Appended);
        c.happen(recorder);
        const trend::FollowResult result = follow.look(0);
        EXPECT_TRUE(result.stopped);
        EXPECT_EQ(result.reason, c.reason);
        EXPECT_EQ(result.detail, c.detail);
        EXPECT_EQ(result.file, recorder.path());
        EXPECT_EQ(state.pointCountText, "5");
        // Switching off, resetting day and removing the path let the next case start the same file
        // from its first row.
        follow.setOn(false);
        day = RecordedDay("DEV", "2026/01/10 00:00:00", 60);
        std::filesystem::remove_all(recorder.path());
    }
}

}  // namespace
