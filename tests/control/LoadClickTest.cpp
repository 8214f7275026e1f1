/*
 * Drives RunLoadClick against a folder tree the fixture builds, and checks what one click leaves
 * in the view state, the folder browser and the outcome it returns. SetUp walks the browser down
 * to the first file, so each test starts with DEV_Trend_a.csv selected. click then runs one load
 * with the fixture's hooks, which tests replace to make a run consecutive or to watch its
 * refreshes.
 */
#include <gtest/gtest.h>

#include "ChartNavigation.h"
#include "LoadClick.h"
#include "Mydatetimeunit.h"
#include "TrendErrors.h"
#include "ViewHistory.h"
#include "WorkspaceFixtures.h"

namespace {

using trend::LoadMode;

// The window's models for one click, over a device in the plug-in layout whose second day
// folder holds a subfolder, listed after its file.
class LoadClickTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each file holds three rows, so a consecutive run over a, b and c shows 9 points.
        tree.trendFile("DEV/2026-01-10/DEV_Trend_a.csv", "2026/01/10 00:00:00", 3);
        tree.trendFile("DEV/2026-01-10/DEV_Trend_b.csv", "2026/01/10 12:00:00", 3);
        tree.folder("DEV/2026-01-11/notes");
        tree.trendFile("DEV/2026-01-11/DEV_Trend_c.csv", "2026/01/11 00:00:00", 3);
        browser.rootBox.Text = tree.root();
        browser.listDevicesOfRootText();
        // The order matters: each open lists the selected entry's contents into entryList, so
        // index 0 first picks the day folder 2026-01-10 and then, once that is opened, file a.
        browser.deviceList.setItemIndex(0);
        browser.openSelectedDevice();
        browser.entryList.setItemIndex(0);
        browser.openSelectedFolder();
        browser.entryList.setItemIndex(0);
    }

    // Reads from the browser's selected file, in Read mode unless a test asks for Add.
    trend::LoadClickOutcome click(LoadMode mode = LoadMode::Read) {
        return trend::RunLoadClick(state, reader, browser, {0, trend::kDefaultRowLimit, mode},
                                   hooks, trend::RegionalSettings::cLocale());
    }

    trendtest::FolderTree tree;
    trend::FolderBrowser browser;
    trend::TrendViewState state;
    // The reader fills state.data, so state is declared first and is built before reader takes
    // that reference.
    trend::TrendFileReader reader{state.data};
    trend::LoadClickHooks hooks;
};

TEST_F(LoadClickTest, OneFileIsReadAndShownAndTheNextFileSelected) {
    const trend::LoadClickOutcome outcome = click();
    EXPECT_FALSE(outcome.error);
    EXPECT_EQ(outcome.result.filesRead, 1u);
    EXPECT_EQ(state.pointCountText, "3");
    // After a read the selection moves on to the next file, ready for the next click.
    EXPECT_EQ(browser.entryList.Selected(), "DEV_Trend_b.csv");
    // Without a consecutive run there is no stopping place to report.
    EXPECT_TRUE(outcome.endedAtText.empty());
}

TEST_F(LoadClickTest, AReadStartsANewViewHistoryAndAnAddedFileKeepsIt) {
    // NoteViewChange records the view before the zoom changes it, so each zoom leaves one step to
    // go back to.
    auto zoom = [this] {
        trend::NoteViewChange(state);
        trend::WheelZoom(state, trend::ZoomAxis::Time, state.timeAxis.Minimum, 1);
    };
    click();
    zoom();
    browser.entryList.setItemIndex(1);
    click(LoadMode::Add);
    // Add kept the history, so the zoom made before it can still be undone.
    EXPECT_TRUE(trend::StepViewBack(state));
    zoom();
    click();
    // The second Read started the history afresh: it holds just one view, with nothing before it.
    EXPECT_FALSE(trend::StepViewBack(state));
    EXPECT_EQ(state.viewHistory.size(), 1u);
}

TEST_F(LoadClickTest, ARunThatMeetsAFolderSaysWhereAndWhyItEnded) {
    std::vector<size_t> refreshedAtFiles;
    std::vector<double> windowEnds;
    hooks.consecutive = [] { return true; };
    // An interval of 0 refreshes after each file, which the expected 1, 2, 3 relies on.
    hooks.refreshInterval = [] { return 0; };
    hooks.refreshWindow = [&](const trend::RunProgress& progress) {
        refreshedAtFiles.push_back(progress.filesRead);
        windowEnds.push_back(state.timeAxis.Maximum);  // drawn with the rows read so far
    };
    const trend::LoadClickOutcome outcome = click();
    EXPECT_FALSE(outcome.error);
    EXPECT_EQ(outcome.result.filesRead, 3u);
    EXPECT_EQ(refreshedAtFiles, (std::vector<size_t>{1, 2, 3}));
    ASSERT_EQ(windowEnds.size(), 3u);
    // After two files the window ends at b's last row, 12:02:00, since c has not been read yet.
    EXPECT_DOUBLE_EQ(windowEnds[1], trend::ParseDateTimeText("2026/01/10 12:02:00"));
    // Files a, b and c are read, then the folder notes, listed after c, stops the run; the text
    // names it briefly and the detail by full path.
    EXPECT_EQ(outcome.endedAtText, "run ended at notes: it is a folder");
    EXPECT_EQ(outcome.endedAtDetail,
              "run ended at " + tree.path("DEV/2026-01-11/notes") + ": it is a folder");
    // Three rows from each of the three files.
    EXPECT_EQ(state.pointCountText, "9");
}

TEST_F(LoadClickTest, AnErrorIsCarriedAndWhatWasReadBeforeItStaysShown) {
    // File b gets a header and two rows, the second holding the non-number x, so the read fails at
    // b's second row.
    tree.file("DEV/2026-01-10/DEV_Trend_b.csv",
              trendtest::crlfLines({"a", "b", "DEV 2026/01/10", "Date Time,PV",
                                    "2026/01/10 12:00:00,1", "2026/01/10 12:01:00,x"}));
    hooks.consecutive = [] { return true; };
    const trend::LoadClickOutcome outcome = click();
    // click does not throw; the error is held in the outcome, and rethrowError raises it as a
    // TrendReadError.
    ASSERT_TRUE(outcome.error);
    EXPECT_THROW(outcome.rethrowError(), trend::TrendReadError);
    // A run that stops on an error leaves the end text empty.
    EXPECT_TRUE(outcome.endedAtText.empty());
    EXPECT_EQ(state.data.Count(), 4u) << "three rows of a, one of b";
    EXPECT_DOUBLE_EQ(state.timeAxis.Maximum, trend::ParseDateTimeText("2026/01/10 12:00:00"))
        << "the automatic time axis shows what was read";
    EXPECT_EQ(state.pointCountText, "3") << "the texts of the end of a load are not written";
}

}  // namespace
