/*
 * Checks that opening a trend file by its path, as from the desktop, leaves a FolderBrowser in the
 * same state a user reaches by opening the root, then the device, then each folder, and selecting
 * the file. The fixture builds one tree holding a plug-in device and a DIAGDATA device. walkTo
 * replays that walk on a fresh browser, and BrowserView snapshots the fields the two states must
 * share. Further tests check four things: the next-file advance continues from the opened file, a
 * relative path counts from the working folder without touching the root, and a rejected path
 * changes nothing.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "FileFromDesktop.h"
#include "FolderScanCache.h"
#include "WorkspaceFixtures.h"

namespace {

using Names = std::vector<std::string>;

// What a walk down the browser leaves behind, to compare with.
struct BrowserView {
    // The trail and file items, the selection index and the sorted flag come from the two list
    // models; the remaining fields are copied from the browser as they stand.
    Names trail;
    Names files;
    int selected;
    std::string dataFolder;
    bool plugIn;
    bool sorted;
    std::string openedFromFolder, openedFromName, openedEntryName;

    explicit BrowserView(const trend::FolderBrowser& b)
        : trail(b.folderTrail.Items()),
          files(b.entryList.Items()),
          selected(b.entryList.ItemIndex()),
          dataFolder(b.FDataFolder),
          plugIn(b.pluginLayout),
          sorted(b.entryList.Sorted()),
          openedFromFolder(b.openedFromFolder),
          openedFromName(b.openedFromName),
          openedEntryName(b.openedEntryName) {}
    // Defaulted member-wise equality lets EXPECT_EQ compare whole snapshots, so any single field
    // that differs fails the test.
    bool operator==(const BrowserView&) const = default;
};

// gtest finds this overload by argument-dependent lookup. It prints a differing snapshot as
// readable fields in failure messages instead of raw bytes.
void PrintTo(const BrowserView& v, std::ostream* out) {
    *out << "trail";
    for (const auto& t : v.trail)
        *out << " " << t;
    *out << "; files";
    for (const auto& f : v.files)
        *out << " " << f;
    *out << "; selected " << v.selected << "; data folder " << v.dataFolder << "; plug-in "
         << v.plugIn << "; sorted " << v.sorted << "; opened " << v.openedFromFolder << " | "
         << v.openedFromName << " | " << v.openedEntryName;
}

class FileFromDesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        // notes.csv lacks the trend mark and is there to be rejected. The two November DIAG files
        // are created b before A, so a sorted list must reorder them.
        tree.trendFile("root/PLUG/2026-01-10/P_Trend_1.csv", "2026/01/10 00:00:00", 2);
        tree.trendFile("root/PLUG/2026-01-11/P_Trend_2.csv", "2026/01/11 00:00:00", 2);
        tree.trendFile("root/PLUG/2026-01-11/P_Trend_3.csv", "2026/01/11 06:00:00", 2);
        tree.file("root/PLUG/2026-01-11/notes.csv", "x");
        tree.trendFile("root/DIAG/DiagData/2025/11/D_Trend_b.csv", "2025/11/28 00:00:00", 2);
        tree.trendFile("root/DIAG/DiagData/2025/11/D_Trend_A.csv", "2025/11/27 00:00:00", 2);
        tree.trendFile("root/DIAG/DiagData/2025/12/D_Trend_c.csv", "2025/12/01 00:00:00", 2);
    }

    // Opens the root, then each name in turn (a device, then folders), then selects the file.
    BrowserView walkTo(const Names& folders, const std::string& file) {
        // A fresh browser replays the clicks, so nothing from the fixture's browser or an earlier
        // case leaks in; folders must hold at least the device name.
        trend::FolderBrowser walker;
        walker.rootBox.Text = tree.path("root");
        walker.listDevicesOfRootText();
        // The first name is looked up in the device list; every later name is looked up in the
        // entry list with PositionOf, which matches the exact spelling.
        walker.deviceList.setItemIndex(walker.deviceList.IndexOf(folders[0]));
        walker.openSelectedDevice();
        for (size_t i = 1; i < folders.size(); ++i) {
            walker.entryList.setItemIndex(walker.entryList.PositionOf(folders[i]));
            walker.openSelectedFolder();
        }
        // Only the selection is set here; the file itself is not opened.
        walker.entryList.setItemIndex(walker.entryList.PositionOf(file));
        return BrowserView(walker);
    }

    trendtest::FolderTree tree;
    trend::FolderBrowser browser;
};

TEST_F(FileFromDesktopTest, LeavesTheBrowserAsAWalkDownToTheFileDoes) {
    struct Case {
        const char* name;
        const char* file;
        Names walk;
        const char* selected;
    };
    const Case cases[] = {
        {"plug-in layout",
         "root/PLUG/2026-01-11/P_Trend_3.csv",
         {"PLUG", "2026-01-11"},
         "P_Trend_3.csv"},
        {"DIAGDATA layout, sorted file list",
         "root/DIAG/DiagData/2025/11/D_Trend_b.csv",
         {"DIAG", "2025", "11"},
         "D_Trend_b.csv"},
    };
    for (const Case& c : cases) {
        // Each case opens into its own new browser, so the first case's trail cannot carry over
        // into the second.
        trend::FolderBrowser opened;
        // An empty optional means no problem text was returned, i.e. the open succeeded.
        EXPECT_EQ(trend::OpenFileFromDesktop(opened, tree.path(c.file)), std::nullopt) << c.name;
        EXPECT_EQ(BrowserView(opened), walkTo(c.walk, c.selected)) << c.name;
        EXPECT_EQ(opened.SelectedFilePath(), tree.path(c.file)) << c.name;
    }
}

// Opening D_Trend_b in 2025/11 must leave enough of the trail for the advance to cross into
// 2025/12 and land on D_Trend_c, the only file there.
TEST_F(FileFromDesktopTest, TheFileAdvanceGoesOnFromTheOpenedFile) {
    ASSERT_EQ(
        trend::OpenFileFromDesktop(browser, tree.path("root/DIAG/DiagData/2025/11/D_Trend_b.csv")),
        std::nullopt);
    // A fresh scan cache, so the advance reads the folders as they are now.
    trend::FolderScanCache walk;
    ASSERT_TRUE(browser.AdvanceToNextFile(walk));
    EXPECT_EQ(browser.SelectedFilePath(), tree.path("root/DIAG/DiagData/2025/12/D_Trend_c.csv"));
}

TEST_F(FileFromDesktopTest, ARelativePathCountsFromTheCurrentFolderAndTheRootStaysAsItWas) {
    // Both root fields are set to an unrelated folder, and the test expects neither to change: the
    // opened file's location must come from its own path.
    browser.rootBox.Text = "/somewhere";
    browser.rootText = "/somewhere";
    // The working folder is changed only around the call and restored before any EXPECT, so a
    // failed expectation cannot leave later tests running inside root/PLUG.
    const std::string previous = std::filesystem::current_path().string();
    ASSERT_EQ(::chdir(tree.path("root/PLUG").c_str()), 0);
    const auto problem =
        trend::OpenFileFromDesktop(browser, "./2026-01-10/../2026-01-10/P_Trend_1.csv");
    ASSERT_EQ(::chdir(previous.c_str()), 0);
    EXPECT_EQ(problem, std::nullopt);
    // The '..' step in the relative path has to be resolved away for the result to equal the plain
    // tree path.
    EXPECT_EQ(browser.SelectedFilePath(), tree.path("root/PLUG/2026-01-10/P_Trend_1.csv"));
    EXPECT_EQ(browser.rootBox.Text, "/somewhere");
    EXPECT_EQ(browser.rootText, "/somewhere");
}

TEST_F(FileFromDesktopTest, AFileItCannotOpenIsReportedAndChangesNothing) {
    struct Case {
        const char* name;
        const char* file;
        const char* says;
    };
    const Case cases[] = {
        {"missing file", "root/PLUG/2026-01-11/P_Trend_9.csv", "no such file"},
        {"a folder", "root/PLUG/2026-01-11", "is not a file"},
        {"name without the trend mark", "root/PLUG/2026-01-11/notes.csv", "\"Trend\""},
    };
    // A first successful open gives a non-empty state, so a rejected path that cleared the browser
    // would show as a difference.
    ASSERT_EQ(trend::OpenFileFromDesktop(browser, tree.path("root/PLUG/2026-01-10/P_Trend_1.csv")),
              std::nullopt);
    const BrowserView before(browser);
    for (const Case& c : cases) {
        const auto problem = trend::OpenFileFromDesktop(browser, tree.path(c.file));
        ASSERT_TRUE(problem) << c.name;
        // Each message must carry the full path as given plus the reason fragment of its case.
        EXPECT_NE(problem->find(tree.path(c.file)), std::string::npos) << *problem;
        EXPECT_NE(problem->find(c.says), std::string::npos) << *problem;
        EXPECT_EQ(BrowserView(browser), before) << c.name;
    }
}

}  // namespace
