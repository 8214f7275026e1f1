/*
 * Tests consecutive reading: a click reads the selected trend file and, while consecutive mode
 * holds, goes on to the next file in its folder and across day, month and year folders. The run
 * stops at the device's end, at the row limit, on Escape or when the mode is cleared. The fixture
 * builds a generated folder tree and opens a file through the FolderBrowser as a user would. It
 * clicks by calling the reader's load with BrowserRunHooks wrapping RunControlHooks, whose
 * callbacks read the fixture's fields live. RunControl tests check the refresh schedule and the
 * row limit directly.
 */
#include <gtest/gtest.h>

#include "FolderBrowser.h"
#include "Mydatetimeunit.h"
#include "RunControl.h"
#include "TrendErrors.h"
#include "TrendFileReader.h"
#include "WorkspaceFixtures.h"

namespace {

using Names = std::vector<std::string>;

// The browser, the reader and the run control of one window, over a generated data root.
class ConsecutiveRunTest : public ::testing::Test {
protected:
    // Opens the device, walks down the folders and selects the file.
    void open(const std::string& device, const Names& folders, const std::string& file) {
        browser.rootBox.Text = tree.root();
        // Lists the devices under the root, then opens the named device and each folder in turn by
        // selecting it.
        browser.listDevicesOfRootText();
        browser.deviceList.setItemIndex(browser.deviceList.IndexOf(device));
        browser.openSelectedDevice();
        for (const std::string& folder : folders) {
            browser.entryList.setItemIndex(browser.entryList.IndexOf(folder));
            browser.openSelectedFolder();
        }
        browser.entryList.setItemIndex(browser.entryList.IndexOf(file));
        ASSERT_GE(browser.entryList.ItemIndex(), 0) << file;
    }

    // A click on "ReadFile"; the run control reads consecutive mode and the interval live.
    trend::LoadResult click() {
        trend::RunControlHooks hooks;
        // The hooks read the fixture's fields at each call, so refreshWindow can clear consecutive
        // in the middle of a run.
        hooks.consecutive = [this] { return consecutive; };
        // The query counter starts at 1, so Escape is pressed only at query escapeAtQuery, and
        // never when that is 0.
        hooks.escapePressed = [this] { return ++escapeQueries == escapeAtQuery; };
        hooks.refreshWindow = [this] {
            ++refreshes;
            if (clearConsecutiveAtRefresh) {
                consecutive = false;
            }
        };
        hooks.refreshInterval = [this] { return decimationSeconds; };
        trend::BrowserRunHooks run(browser, hooks);
        trend::LoadResult result =
            reader.load({decimationSeconds, rowLimit, trend::LoadMode::Read}, run);
        // An error caught during the load is raised here, so a test sees it as an exception.
        result.rethrowError();
        return result;
    }

    std::string lastTime() const {
        // Quoted parts are literal and nn is minutes, giving for example "2026/01/13 12:02".
        return trend::FormatDateTime("yyyy'/'mm'/'dd hh':'nn", data.MaxXValue());
    }
    std::string firstTime() const {
        return trend::FormatDateTime("yyyy'/'mm'/'dd hh':'nn", data.MinXValue());
    }

    trendtest::FolderTree tree;
    trend::FolderBrowser browser;
    trend::TrendDataSet data;
    trend::TrendFileReader reader{data};
    bool consecutive = true;
    bool clearConsecutiveAtRefresh = false;
    int escapeQueries = 0;
    int escapeAtQuery = 0;  // 0: never pressed
    int refreshes = 0;
    int decimationSeconds = 0;  // also the files read between two refreshes
    long long rowLimit = trend::kDefaultRowLimit;
};

// Plug-in layout: day folders side by side, two of them empty in different ways.
class PlugInRunTest : public ConsecutiveRunTest {
protected:
    void SetUp() override {
        // trendFile writes the given number of rows a minute apart from the start time, so each
        // file here spans three minutes, such as 12:00..12:02.
        tree.trendFile("TIC/2026-01-10/T_Trend_a.csv", "2026/01/10 00:00:00", 3);
        tree.trendFile("TIC/2026-01-10/T_Trend_b.csv", "2026/01/10 12:00:00", 3);
        tree.folder("TIC/2026-01-11");                      // empty
        tree.file("TIC/2026-01-12/readme.txt", "no data");  // neither trend files nor folders
        tree.trendFile("TIC/2026-01-13/T_Trend_c.csv", "2026/01/13 00:00:00", 3);
        tree.trendFile("TIC/2026-01-13/T_Trend_d.csv", "2026/01/13 12:00:00", 3);
    }
};

TEST_F(PlugInRunTest, RunGoesAcrossFoldersPassingOverEmptyOnesAndStopsAtTheLastFile) {
    open("TIC", {"2026-01-10"}, "T_Trend_a.csv");
    const trend::LoadResult progress = click();
    // a, b, c and d are read at 3 rows each; the two folders without trend files are passed over.
    EXPECT_EQ(progress.filesRead, 4u);
    EXPECT_EQ(progress.rowsAccepted, 12u);
    EXPECT_EQ(firstTime(), "2026/01/10 00:00");
    EXPECT_EQ(lastTime(), "2026/01/13 12:02");
    EXPECT_EQ(browser.FDataFolder, tree.path("TIC/2026-01-13"));
    EXPECT_EQ(browser.entryList.Selected(), "T_Trend_d.csv");
    EXPECT_EQ(browser.folderTrail.Count(), 2);  // the trail is left alone
    EXPECT_TRUE(browser.pluginLayout);
}

TEST_F(PlugInRunTest, WithoutConsecutiveModeOneFileIsReadAndTheNextSelected) {
    consecutive = false;
    open("TIC", {"2026-01-10"}, "T_Trend_b.csv");
    // Reading b selects c in the next day folder holding trend files, two folders further on.
    EXPECT_EQ(click().filesRead, 1u);
    EXPECT_EQ(browser.FDataFolder, tree.path("TIC/2026-01-13"));
    EXPECT_EQ(browser.entryList.Selected(), "T_Trend_c.csv");
    EXPECT_EQ(click().filesRead, 1u);
    EXPECT_EQ(browser.entryList.Selected(), "T_Trend_d.csv");
    // c's three rows end at 00:02.
    EXPECT_EQ(lastTime(), "2026/01/13 00:02");
}

// Each click lists the folders afresh: a day folder the recorder began after the previous
// click is walked into.
TEST_F(PlugInRunTest, ClickSeesADayFolderAddedSinceThePreviousClick) {
    consecutive = false;
    open("TIC", {"2026-01-10"}, "T_Trend_b.csv");
    EXPECT_EQ(click().filesRead, 1u);  // lists the day folders to go on to 2026-01-13
    EXPECT_EQ(browser.entryList.Selected(), "T_Trend_c.csv");
    // This folder appears after the first click and before the clicks reach it.
    tree.trendFile("TIC/2026-01-14/T_Trend_e.csv", "2026/01/14 00:00:00", 3);
    EXPECT_EQ(click().filesRead, 1u);
    EXPECT_EQ(browser.entryList.Selected(), "T_Trend_d.csv");
    EXPECT_EQ(click().filesRead, 1u);
    EXPECT_EQ(browser.FDataFolder, tree.path("TIC/2026-01-14"));
    EXPECT_EQ(browser.entryList.Selected(), "T_Trend_e.csv");
}

TEST_F(PlugInRunTest, RunEndsWhenTheRowLimitIsReachedAfterAFile) {
    rowLimit = 5;
    open("TIC", {"2026-01-10"}, "T_Trend_a.csv");
    const trend::LoadResult progress = click();
    // After a, 3 rows are below 5; after b, 6 reach the limit. Whole files are read, so the count
    // goes past 5.
    EXPECT_EQ(progress.filesRead, 2u);
    EXPECT_EQ(progress.rowsAccepted, 6u);
    EXPECT_EQ(progress.rowLimit, 5);
    EXPECT_EQ(browser.entryList.Selected(), "T_Trend_c.csv");
}

TEST_F(PlugInRunTest, EscapeEndsTheRunAfterTheFileAndItsPointsStay) {
    escapeAtQuery = 2;
    open("TIC", {"2026-01-10"}, "T_Trend_a.csv");
    // Escape is asked once per file: the second query, after b, ends the run, and b's rows stay.
    EXPECT_EQ(click().filesRead, 2u);
    EXPECT_EQ(data.Count(), 6u);
}

TEST_F(PlugInRunTest, ClearingConsecutiveModeWhileTheWindowRefreshesEndsAfterTheNextFile) {
    clearConsecutiveAtRefresh = true;
    open("TIC", {"2026-01-10"}, "T_Trend_a.csv");
    EXPECT_EQ(click().filesRead, 2u);
    // The window refreshes after the first file; clearing the mode there ends the run after b.
    EXPECT_EQ(refreshes, 1);
}

TEST_F(ConsecutiveRunTest, FoldersWhoseNamesDifferOnlyInCaseAreEachReadOnce) {
    tree.trendFile("DEV/A/D_Trend_1.csv", "2026/01/01 00:00:00", 1);
    tree.trendFile("DEV/a/D_Trend_2.csv", "2026/01/02 00:00:00", 1);
    rowLimit = 10;  // ends a run that went round in circles
    open("DEV", {"A"}, "D_Trend_1.csv");
    // A and a are each read once, and the run ends in a.
    EXPECT_EQ(click().filesRead, 2u);
    EXPECT_EQ(browser.FDataFolder, tree.path("DEV/a"));
}

TEST(RunControl, WindowIsRefreshedAfterTheFirstFileThenEveryIntervalPlusOneFiles) {
    struct Case {
        int interval;                  // files between two refreshes, as the window gives it
        std::vector<int> refreshedAt;  // queries 1..12 after which the window was refreshed
    };
    // With interval n the window refreshes after query 1 and then every n + 1 queries: 4 gives 1,
    // 6 and 11. An interval of 0 or below refreshes after every query.
    const Case cases[] = {
        {0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {4, {1, 6, 11}},
        {1, {1, 3, 5, 7, 9, 11}},
        {-3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
    };
    for (const Case& c : cases) {
        int query = 0;
        std::vector<int> refreshedAt;
        // Hooks in order: consecutive, Escape (left null here), refresh and interval.
        trend::RunControl control({[] { return true; }, nullptr,
                                   [&] { refreshedAt.push_back(query); },
                                   [&] { return c.interval; }});
        trend::RunProgress progress;
        progress.rowLimit = 100000;
        for (query = 1; query <= 12; ++query) {
            EXPECT_TRUE(control.continueRun(progress));
        }
        EXPECT_EQ(refreshedAt, c.refreshedAt) << c.interval;
    }
}

TEST(RunControl, RowLimitCountsRowsOverAllFilesOfTheClick) {
    trend::RunControl control({[] { return true; }, nullptr, nullptr, nullptr});
    trend::RunProgress progress;
    progress.rowLimit = 1000;
    progress.rowsAccepted = 600;
    // 600 of 1000 rows lets the run go on; 1200 ends it.
    EXPECT_TRUE(control.continueRun(progress));
    progress.rowsAccepted = 1200;
    EXPECT_FALSE(control.continueRun(progress));
}

// DIAGDATA layout: month folders in year folders.
class DiagDataRunTest : public ConsecutiveRunTest {
protected:
    void day(const std::string& month, int dayOfMonth, int rows = 2) {
        // Month "2020/11" and day 29 make the date "2020/11/29" and the file
        // FT/DIAGDATA/2020/11/FT_Trend_20201129.csv, whose rows start at midnight.
        const std::string date =
            month + "/" + (dayOfMonth < 10 ? "0" : "") + std::to_string(dayOfMonth);
        std::string name = date;
        // std::erase removes every slash for the file name.
        std::erase(name, '/');
        tree.trendFile("FT/DIAGDATA/" + month + "/FT_Trend_" + name + ".csv", date + " 00:00:00",
                       rows);
    }
};

TEST_F(DiagDataRunTest, RunGoesAcrossMonthsAndYearsAndEndsWithTheTrailCut) {
    day("2020/11", 29);
    day("2020/11", 30);
    day("2020/12", 1);
    tree.folder("FT/DIAGDATA/2021/01");  // an empty month
    day("2021/02", 1);
    day("2021/02", 2);
    open("FT", {"2020", "11"}, "FT_Trend_20201129.csv");
    EXPECT_EQ(browser.folderTrail.Count(), 3);

    const trend::LoadResult progress = click();
    // The five day files are read, and the empty 2021/01 is passed over.
    EXPECT_EQ(progress.filesRead, 5u);
    EXPECT_EQ(firstTime(), "2020/11/29 00:00");
    // The last file's two rows end at 00:01.
    EXPECT_EQ(lastTime(), "2021/02/02 00:01");
    // The end of the device: the trail lost its last two entries, the years are listed.
    EXPECT_EQ(browser.folderTrail.Items(), (Names{tree.path("FT/DIAGDATA")}));
    EXPECT_EQ(browser.entryList.Items(), (Names{"2020", "2021"}));
    EXPECT_EQ(browser.entryList.ItemIndex(), -1);
    EXPECT_EQ(browser.FDataFolder, tree.path("FT/DIAGDATA"));
    EXPECT_FALSE(browser.pluginLayout);
}

TEST_F(DiagDataRunTest, YearFolderWithoutMonthsIsPassedOver) {
    day("2020/12", 31);
    tree.file("FT/DIAGDATA/2021/notes.txt", "no months this year");
    tree.folder("FT/DIAGDATA/2022");
    day("2023/01", 1);
    open("FT", {"2020", "12"}, "FT_Trend_20201231.csv");
    // 2021, holding only notes.txt, and the empty 2022 are passed over, so only 2020/12/31 and
    // 2023/01/01 are read.
    EXPECT_EQ(click().filesRead, 2u);
    EXPECT_EQ(lastTime(), "2023/01/01 00:01");
    EXPECT_EQ(browser.entryList.Items(), (Names{"2020", "2021", "2022", "2023"}));
    // 2023 is the last year, so the run ends at the device's end and keeps one trail entry.
    EXPECT_EQ(browser.folderTrail.Count(), 1);
}

TEST_F(DiagDataRunTest, LastYearFolderWithoutMonthsEndsTheRunAsAtTheEndOfTheDevice) {
    day("2020/12", 30);
    day("2020/12", 31);
    tree.folder("FT/DIAGDATA/2021");
    consecutive = false;
    open("FT", {"2020", "12"}, "FT_Trend_20201231.csv");
    // Without consecutive mode only 2020/12/31 is read; the next file is sought in 2021, which has
    // no months, and the browser is left as at the device's end.
    EXPECT_EQ(click().filesRead, 1u);
    EXPECT_EQ(browser.entryList.Items(), (Names{"2020", "2021"}));
    EXPECT_EQ(browser.entryList.ItemIndex(), -1);
    EXPECT_EQ(browser.folderTrail.Count(), 1);
    EXPECT_EQ(browser.FDataFolder, tree.path("FT/DIAGDATA"));
}

TEST_F(DiagDataRunTest, WhenTheEndOfTheDeviceEmptiesTheTrailAFolderDoubleClickIsAnIndexError) {
    // Trend files right in a year folder: the trail holds two entries, both deleted at the end.
    tree.trendFile("FT/DIAGDATA/2020/FT_Trend_2020.csv", "2020/01/01 00:00:00", 2);
    open("FT", {"2020"}, "FT_Trend_2020.csv");
    EXPECT_EQ(click().filesRead, 1u);
    // With the trail emptied, opening the listed DIAGDATA folder throws ListIndexError.
    EXPECT_EQ(browser.folderTrail.Count(), 0);
    EXPECT_EQ(browser.entryList.Items(), (Names{"DIAGDATA"}));
    browser.entryList.setItemIndex(0);
    EXPECT_THROW(browser.openSelectedFolder(), trend::ListIndexError);
}

}  // namespace
