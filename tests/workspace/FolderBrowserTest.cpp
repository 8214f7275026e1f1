/*
 * Exercises FolderBrowser, the model behind a root box, a device list, a folder trail and an entry
 * list. The tests cover listing the devices under a root and opening a device in plug-in or
 * DIAGDATA layout. They also cover opening folders, going back up the trail, the context menu
 * state, and choosing the root and the default root. The fixture builds one device of each layout
 * and lists the root's devices before every test. openDevice and openFolder select a name and call
 * the matching open method, as a double-click would. Results are read from the public lists and
 * from FDataFolder, pluginLayout and the three openedFrom fields.
 */
#include <gtest/gtest.h>

#include "FolderBrowser.h"
#include "TrendErrors.h"
#include "WorkspaceFixtures.h"

namespace {

using Names = std::vector<std::string>;

// A data root with a device of each layout; the browser shows the root.
class FolderBrowserTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Plug-in device: folders side by side, B empty, "XTrendY" a file without a dot.
        tree.trendFile("PLUG/A/P_Trend_1.csv", "2026/01/10 00:00:00", 2);
        // B stays empty to trigger the move to the next sibling. D holds two dotless marked files.
        tree.folder("PLUG/B");
        tree.trendFile("PLUG/C/P_Trend_3.csv", "2026/01/12 00:00:00", 2);
        tree.file("PLUG/D/XTrendY", "x");
        tree.file("PLUG/D/XTrendZ", "x");
        // 2021.05 has a dot, which the browser treats as a name not to open. a_ and ab show the
        // order difference between the unsorted and the sorted list.
        tree.folder("PLUG/2021.05");
        tree.folder("PLUG/a_");
        tree.folder("PLUG/ab");
        // DIAGDATA device, the folder spelled in lower case.
        tree.trendFile("DIAG/diagdata/2025/11/D_Trend_1.csv", "2025/11/28 00:00:00", 2);
        // The same a_/ab pair under diagdata shows the sorted order.
        tree.folder("DIAG/diagdata/a_");
        tree.folder("DIAG/diagdata/ab");
        browser.rootBox.Text = tree.root();
        browser.listDevicesOfRootText();
    }

    // The device is picked by IndexOf, the first match ignoring case, before the open acts on the
    // selection.
    void openDevice(const std::string& name) {
        browser.deviceList.setItemIndex(browser.deviceList.IndexOf(name));
        browser.openSelectedDevice();
    }
    void openFolder(const std::string& name) {
        // PositionOf is used because it matches the exact spelling, where IndexOf would return the
        // first name equal ignoring case.
        browser.entryList.setItemIndex(browser.entryList.PositionOf(name));
        browser.openSelectedFolder();
    }

    trendtest::FolderTree tree;
    trend::FolderBrowser browser;
};

TEST_F(FolderBrowserTest, OpeningAPlugInDeviceListsItsFoldersUnsorted) {
    openDevice("PLUG");
    EXPECT_TRUE(browser.pluginLayout);
    EXPECT_EQ(browser.folderTrail.Items(), (Names{tree.path("PLUG")}));
    // Unsorted names still come in upper-case order, so "AB" precedes "A_" because 'B' (0x42) is
    // below '_' (0x5F).
    EXPECT_EQ(browser.entryList.Items(), (Names{"2021.05", "A", "ab", "a_", "B", "C", "D"}));
    EXPECT_FALSE(browser.entryList.Sorted());
}

TEST_F(FolderBrowserTest, OpeningADiagDataDeviceEntersDiagDataAndSortsTheListForGood) {
    openDevice("DIAG");
    EXPECT_FALSE(browser.pluginLayout);
    // The device folder itself is skipped: the trail starts at the diagdata folder, found whatever
    // its case.
    EXPECT_EQ(browser.folderTrail.Items(), (Names{tree.path("DIAG/diagdata")}));
    EXPECT_EQ(browser.entryList.Items(), (Names{"2025", "a_", "ab"}));
    // Sorting stays on after the DIAG device was opened. The same plug-in names now come
    // case-folded, with a_ before ab because '_' (0x5F) is below 'b' (0x62).
    openDevice("PLUG");
    EXPECT_TRUE(browser.pluginLayout);
    EXPECT_EQ(browser.entryList.Items(), (Names{"2021.05", "A", "a_", "ab", "B", "C", "D"}));
}

TEST_F(FolderBrowserTest, PlugInDeviceWithOnlyTrendFilesShowsNothing) {
    // FLAT holds a trend file but no folder, and a plug-in device lists only subfolders, so the
    // list stays empty while the trail still holds the device.
    tree.trendFile("FLAT/F_Trend_1.csv", "2026/01/10 00:00:00", 2);
    // The device list is rescanned so that the device added after SetUp appears.
    browser.listDevicesOfRootText();
    openDevice("FLAT");
    EXPECT_EQ(browser.entryList.Count(), 0);
    EXPECT_EQ(browser.folderTrail.Count(), 1);
}

TEST_F(FolderBrowserTest, OpeningAnEmptyFolderOpensTheNextSiblingInstead) {
    openDevice("PLUG");
    // B lists nothing, so the browser opens the next entry C instead. The opened fields record the
    // parent path, its last name and the entry actually opened, and FDataFolder becomes C because
    // C holds trend files.
    openFolder("B");
    EXPECT_EQ(browser.entryList.Items(), (Names{"P_Trend_3.csv"}));
    EXPECT_EQ(browser.openedFromFolder, tree.path("PLUG"));
    EXPECT_EQ(browser.openedFromName, "PLUG");
    EXPECT_EQ(browser.openedEntryName, "C");
    EXPECT_EQ(browser.folderTrail.Items(), (Names{tree.path("PLUG"), tree.path("PLUG/C")}));
    EXPECT_EQ(browser.FDataFolder, tree.path("PLUG/C"));
}

TEST_F(FolderBrowserTest, MarkedNameWithoutADotIsOpenedAsAFolderAndTheSiblingsAfterItTried) {
    openDevice("PLUG");
    openFolder("D");
    EXPECT_EQ(browser.entryList.Items(), (Names{"XTrendY", "XTrendZ"}));
    EXPECT_EQ(browser.FDataFolder, tree.path("PLUG/D"));
    // XTrendY has no dot, so it is opened as a folder. As a plain file it lists nothing, so the
    // entry after it, XTrendZ, is tried as well.
    openFolder("XTrendY");
    // Neither file holds anything: the list ends empty, the trail with the last one tried.
    EXPECT_EQ(browser.entryList.Count(), 0);
    EXPECT_EQ(browser.openedEntryName, "XTrendZ");
    EXPECT_EQ(browser.folderTrail.Last(), tree.path("PLUG/D/XTrendZ"));
    EXPECT_EQ(browser.FDataFolder, tree.path("PLUG/D"));
}

TEST_F(FolderBrowserTest, FolderWithSubfoldersAndTrendFilesShowsTheSubfoldersOnly) {
    // With a subfolder beside the trend file, A lists only inner, and FDataFolder is expected to
    // stay empty.
    tree.folder("PLUG/A/inner");
    openDevice("PLUG");
    openFolder("A");
    EXPECT_EQ(browser.entryList.Items(), (Names{"inner"}));
    EXPECT_EQ(browser.FDataFolder, "");
}

TEST_F(FolderBrowserTest, DoubleClickOnANameWithADotDoesNothing) {
    openDevice("PLUG");
    const Names before = browser.entryList.Items();
    // The dot makes the entry count as not a folder, so neither the list nor the trail may change.
    openFolder("2021.05");
    EXPECT_EQ(browser.entryList.Items(), before);
    EXPECT_EQ(browser.folderTrail.Count(), 1);
}

TEST_F(FolderBrowserTest, FolderDoubleClickWithAnEmptyTrailIsAnIndexErrorThatChangesNothing) {
    openDevice("PLUG");
    // Without a trail there is no folder to join the name to. The open must throw before it
    // touches any list or opened field, which is why the checks follow the catch.
    browser.folderTrail.Clear();
    browser.entryList.setItemIndex(browser.entryList.IndexOf("C"));
    const Names before = browser.entryList.Items();
    try {
        browser.openSelectedFolder();
        FAIL() << "no error";
    } catch (const trend::ListIndexError& error) {
        EXPECT_NE(std::string(error.what()).find("the folder trail is empty"), std::string::npos);
    }
    EXPECT_EQ(browser.entryList.Items(), before);
    EXPECT_EQ(browser.folderTrail.Count(), 0);
    EXPECT_EQ(browser.openedEntryName, "");
}

TEST_F(FolderBrowserTest, UpTheTrailFromTheLastEntryShowsTheParentWithTheFolderLeftSelected) {
    openDevice("PLUG");
    openFolder("C");
    // Picking index 1, the last trail entry PLUG/C, goes up to its parent: PLUG is rescanned and C
    // is left selected.
    browser.folderTrail.setItemIndex(1);
    browser.goBackUpTrail();
    EXPECT_EQ(browser.folderTrail.Items(), (Names{tree.path("PLUG")}));
    EXPECT_EQ(browser.entryList.Selected(), "C");
    EXPECT_EQ(browser.openedEntryName, "PLUG");
    // FDataFolder keeps PLUG/C, so SelectedFilePath, FDataFolder joined with the selected name,
    // gives PLUG/C/C.
    EXPECT_EQ(browser.FDataFolder, tree.path("PLUG/C"));  // still the folder of trend files
    EXPECT_EQ(browser.SelectedFilePath(), tree.path("PLUG/C/C"));
}

TEST_F(FolderBrowserTest, UpTheTrailToTheFirstEntryOnlyCutsTheTrail) {
    openDevice("DIAG");
    openFolder("2025");
    openFolder("11");
    // Picking index 0 only cuts the trail back to it; the entry list is expected to keep the files
    // of 2025/11.
    browser.folderTrail.setItemIndex(0);
    browser.goBackUpTrail();
    EXPECT_EQ(browser.folderTrail.Items(), (Names{tree.path("DIAG/diagdata")}));
    EXPECT_EQ(browser.entryList.Items(), (Names{"D_Trend_1.csv"}));
}

TEST_F(FolderBrowserTest, UpTheTrailToADiagDataFolderScansItAsAPlugInFolder) {
    openDevice("DIAG");
    openFolder("2025");
    browser.folderTrail.setItemIndex(1);
    // Going back up to diagdata rescans it in plug-in layout: pluginLayout turns true while the
    // list keeps its sorted order.
    browser.goBackUpTrail();
    EXPECT_TRUE(browser.pluginLayout);
    EXPECT_EQ(browser.entryList.Items(), (Names{"2025", "a_", "ab"}));
    EXPECT_EQ(browser.entryList.Selected(), "2025");
}

TEST_F(FolderBrowserTest, ContextMenuFollowsTheDotRule) {
    openDevice("PLUG");
    struct Case {
        const char* selected;  // nullptr: nothing selected
        bool openFolder;
        bool edit;
    };
    // Open-folder is enabled only for a selected name without a dot, edit only for one with a dot,
    // and with nothing selected both are off.
    for (const Case& c :
         {Case{nullptr, false, false}, Case{"2021.05", false, true}, Case{"C", true, false}}) {
        // An index of -1 clears the selection.
        browser.entryList.setItemIndex(c.selected ? browser.entryList.IndexOf(c.selected) : -1);
        const trend::EntryMenuState menu = browser.entryMenuState();
        EXPECT_EQ(menu.openFolderEnabled, c.openFolder) << (c.selected ? c.selected : "none");
        EXPECT_EQ(menu.editEnabled, c.edit) << (c.selected ? c.selected : "none");
    }
}

TEST_F(FolderBrowserTest, SelectFolderAddsToTheHistoryOnlyWhenAbsentAndRescansTheDevices) {
    // A separate lower-case folder whose path equals the history entry for PLUG only when case is
    // ignored.
    tree.folder("plug/inside");
    browser.rootBox.Items = {"/OTHER", tree.path("PLUG")};
    browser.rootBox.Text = "typed";
    // Cancelling leaves rootText as SetUp set it and adds nothing to the history.
    browser.selectRootFolder(std::nullopt);  // cancelled
    EXPECT_EQ(browser.rootText, tree.root());
    EXPECT_EQ(browser.rootBox.Items.size(), 2u);

    browser.selectRootFolder(tree.path("plug"));  // in the history in another case
    EXPECT_EQ(browser.rootBox.Items.size(), 2u);
    EXPECT_EQ(browser.rootText, tree.path("plug"));
    EXPECT_EQ(browser.deviceList.Items(), (Names{"inside"}));
    // Only rootText and the device list follow the chosen folder; the typed box text is left
    // alone.
    EXPECT_EQ(browser.rootBox.Text, "typed");

    browser.selectRootFolder(tree.path("DIAG"));
    EXPECT_EQ(browser.rootBox.Items.back(), tree.path("DIAG"));
    // DIAG is new to the history, so it is appended at the end.
    EXPECT_EQ(browser.deviceList.Count(), 0);  // its only subfolder is the DIAGDATA folder
}

TEST(FolderBrowser, DefaultRootIsTheFirstWithDeviceFoldersElseTheSecond) {
    trendtest::FolderTree tree;
    const std::string empty = tree.folder("empty");
    const std::string full = tree.folder("full");
    tree.folder("full/DEV");
    struct Case {
        std::string first, second, expected;
    };
    // The first folder is taken when it has a device subfolder, else the second is taken even if
    // it does not exist. Only full lists a device, DEV.
    for (const Case& c : {Case{full, empty, full}, Case{empty, full, full},
                          Case{empty, tree.path("missing"), tree.path("missing")}}) {
        trend::FolderBrowser browser;
        browser.ChooseDefaultRoot(c.first, c.second);
        EXPECT_EQ(browser.rootText, c.expected);
        EXPECT_EQ(browser.rootBox.Text, c.expected);
        EXPECT_EQ(browser.deviceList.Count(), c.expected == full ? 1 : 0);
    }
}

TEST(FolderBrowser, AnEmptyRootListsNothing) {
    trend::FolderBrowser browser;
    browser.deviceList.Assign({"left over"});
    browser.rootBox.Text = "";
    // An empty root text clears the stale device list and empties rootText, whereas ListSubFolders
    // given "" scans the top folder.
    browser.listDevicesOfRootText();
    EXPECT_EQ(browser.deviceList.Count(), 0);
    EXPECT_EQ(browser.rootText, "");
}

TEST(FolderBrowser, RootRaDuvavNamesTheSummaryFolderWhateverTheCurrentFolder) {
    trendtest::FolderTree tree;
    tree.folder("program/RaDuvav/TAG/2021");
    trend::FolderBrowser browser;
    browser.summaryFolder = tree.path("program/RaDuvav");
    // The text RaDuvav resolves to summaryFolder rather than to a folder of that name under the
    // working folder. rootText keeps the text as typed, and the trail gets the full path.
    browser.rootBox.Text = "RaDuvav";
    browser.listDevicesOfRootText();
    EXPECT_EQ(browser.rootText, "RaDuvav") << "the label shows the text as it stands";
    EXPECT_EQ(browser.deviceList.Items(), (Names{"TAG"}));
    browser.deviceList.setItemIndex(0);
    browser.openSelectedDevice();
    EXPECT_EQ(browser.folderTrail.Item(0), tree.path("program/RaDuvav/TAG"));
}

}  // namespace
