#include <gtest/gtest.h>

#include <fstream>

#include "FileFromDesktop.h"
#include "FollowController.h"
#include "LoadClick.h"
#include "Mydatetimeunit.h"
#include "WorkspaceFixtures.h"

namespace {

using trend::FollowStep;

// The recorder's device in the plug-in layout: a file per day folder; the window read the
// last one and follows it.
class FollowControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        today = tree.trendFile("DEV/2026-01-10/DEV_Trend_a.csv", "2026/01/10 00:00:00", 3);
        ASSERT_EQ(trend::OpenFileFromDesktop(browser, today), std::nullopt);
        const auto outcome = trend::RunLoadClick(state, reader, browser, {}, {}, regional);
        ASSERT_FALSE(outcome.error);
        follow.setOn(true);
    }

    void append(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary | std::ios::app) << bytes;
    }

    trendtest::FolderTree tree;
    std::string today;
    trend::RegionalSettings regional = trend::RegionalSettings::cLocale();
    trend::FolderBrowser browser;
    trend::TrendViewState state;
    trend::TrendFileReader reader{state.data};
    trend::FollowController follow{state, reader, browser, regional};
};

TEST_F(FollowControllerTest, NothingIsReadWhileOffOrBeforeAFileWasRead) {
    follow.setOn(false);
    EXPECT_EQ(follow.look(0).step, FollowStep::Off);
    trend::TrendViewState fresh;
    trend::TrendFileReader unread(fresh.data);
    trend::FollowController idle(fresh, unread, browser, regional);
    idle.setOn(true);
    EXPECT_EQ(idle.look(0).step, FollowStep::NothingToFollow);
}

TEST_F(FollowControllerTest, AppendedRowsAreShownAndAHalfLineWaits) {
    EXPECT_EQ(follow.look(0).step, FollowStep::Unchanged);
    append(today, "2026/01/10 00:03:00,3\r\n2026/01/10 00:04:00,4");
    const trend::FollowResult result = follow.look(0);
    EXPECT_EQ(result.step, FollowStep::Appended);
    EXPECT_EQ(result.followed, today);
    EXPECT_FALSE(result.stopped());
    EXPECT_EQ(state.pointCountText, "4");
    EXPECT_DOUBLE_EQ(state.timeAxis.Maximum, trend::ParseDateTimeText("2026/01/10 00:03:00"));
    EXPECT_EQ(follow.last().step, FollowStep::Appended);
}

TEST_F(FollowControllerTest, AFileCutShortIsReadAgainFromItsStart) {
    tree.trendFile("DEV/2026-01-10/DEV_Trend_a.csv", "2026/01/10 06:00:00", 2);
    EXPECT_EQ(follow.look(0).step, FollowStep::ReadAgain);
    EXPECT_EQ(state.pointCountText, "2");
    EXPECT_DOUBLE_EQ(state.data.MinXValue(), trend::ParseDateTimeText("2026/01/10 06:00:00"));
}

TEST_F(FollowControllerTest, TheRecordersNextFileIsAddedAndTheBrowserMovesOnToIt) {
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

TEST_F(FollowControllerTest, ARowThatCannotBeReadStopsFollowingAfterShowingTheRowsBeforeIt) {
    append(today, "2026/01/10 00:03:00,3\r\n2026/01/10 00:04:00,x\r\n");
    const trend::FollowResult result = follow.look(0);
    EXPECT_TRUE(result.stopped());
    EXPECT_EQ(result.stopText.rfind("follow stopped: ", 0), 0u) << result.stopText;
    EXPECT_NE(result.stopText.find("line 9"), std::string::npos) << result.stopText;
    EXPECT_EQ(state.pointCountText, "4");
}

}  // namespace
