/*
 * Tests the folder scans and the list models they fill. ListSubFolders and ListFolderEntries read
 * one folder into a list, and ReadFolderEntries reads it with a folder flag per name.
 * FolderScanCache keeps the listings read during one run, and ListBoxModel holds names with
 * optional case-folded sorting, look-up and a selection. The FolderScanTest fixture makes one
 * folder with each kind of entry the scans must tell apart, while other tests build their own
 * small trees. Every filtering and ordering rule is checked through exact name lists.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <utility>

#include "FolderScan.h"
#include "FolderScanCache.h"
#include "ListBoxModel.h"
#include "TrendErrors.h"
#include "WorkspaceFixtures.h"

namespace {

using Names = std::vector<std::string>;

// A device folder with every kind of entry the scans tell apart.
class FolderScanTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folders are: DiagData to be set apart, a hidden one, one with a dot, and a_, ab and
        // _u to show the upper-case order.
        for (const char* folder : {"b", "A", "DiagData", ".hidden", "c.d", "_u", "a_", "ab"}) {
            tree.folder(folder);
        }
        // The files are: marked in two cases, a marked name without a dot, an unmarked one and a
        // hidden marked one.
        for (const char* file : {"x_Trend_1.csv", "trend.csv", "XTrendY", "notes.txt", ".Trend"}) {
            tree.file(file);
        }
    }
    trendtest::FolderTree tree;
    trend::ListBoxModel list{"the list"};
};

TEST_F(FolderScanTest, SubFoldersLeaveOutFilesHiddenNamesAndDiagDataInUpperCaseNameOrder) {
    // The stale name shows that the list is replaced, not appended to.
    list.Assign({"stale"});
    std::string diagData;
    // False here goes with a DiagData folder found. It is left out of the list, and its name comes
    // back through the pointer as spelled on disk.
    EXPECT_FALSE(trend::ListSubFolders(list, tree.root(), &diagData));
    // Upper case: "AB" < "A_" since 'B' < '_'.
    EXPECT_EQ(list.Items(), (Names{"A", "ab", "a_", "b", "c.d", "_u"}));
    EXPECT_EQ(diagData, "DiagData");
}

TEST_F(FolderScanTest, FolderEntriesAreMarkedNamesAndAllSubfolders) {
    struct Case {
        const char* name;
        const char* mark;
        Names expected;
    };
    const Case cases[] = {
        {"trend mark, exact case",
         "Trend",
         {"A", "ab", "a_", "b", "c.d", "DiagData", "XTrendY", "x_Trend_1.csv", "_u"}},
        {"empty mark lists subfolders only", "", {"A", "ab", "a_", "b", "c.d", "DiagData", "_u"}},
        {"lower-case mark", "trend", {"A", "ab", "a_", "b", "c.d", "DiagData", "trend.csv", "_u"}},
    };
    // With the mark "Trend", the marked files merge with every subfolder, DiagData included, in
    // upper-case order. XTRENDY precedes X_TREND_1.CSV because 'T' is below '_', and the hidden
    // .Trend and the lower-case trend.csv are absent.
    for (const Case& c : cases) {
        trend::ListFolderEntries(list, tree.root(), c.mark);
        EXPECT_EQ(list.Items(), c.expected) << c.name;
    }
}

TEST(FolderScan, FolderThatCannotBeReadGivesAnEmptyListAndCountsAsWithoutDiagData) {
    trendtest::FolderTree tree;
    const std::string file = tree.file("plain.txt", "x");
    for (const std::string& folder : {tree.path("missing"), file}) {
        trend::ListBoxModel list{"the list"};
        list.Assign({"stale"});
        // Both a missing path and a plain file return true and empty the list, from either scan.
        EXPECT_TRUE(trend::ListSubFolders(list, folder)) << folder;
        EXPECT_EQ(list.Count(), 0) << folder;
        list.Assign({"stale"});
        trend::ListFolderEntries(list, folder, "Trend");
        EXPECT_EQ(list.Count(), 0) << folder;
    }
}

TEST(FolderScan, RootWhoseOnlySubfolderIsDiagDataListsNothing) {
    trendtest::FolderTree tree;
    tree.folder("DIAGDATA/2025");
    trend::ListBoxModel list{"the list"};
    EXPECT_FALSE(trend::ListSubFolders(list, tree.root()));
    EXPECT_EQ(list.Count(), 0);
}

TEST(FolderScan, NamesEqualInUpperCaseKeepTheirByteOrder) {
    trendtest::FolderTree tree;
    tree.folder("a");
    tree.folder("A");
    tree.folder("B");
    trend::ListBoxModel list{"the list"};
    // A and a fold to the same key, so A (0x41) comes first by its byte value ahead of a (0x61).
    trend::ListSubFolders(list, tree.root());
    EXPECT_EQ(list.Items(), (Names{"A", "a", "B"}));
}

TEST(FolderScan, EmptyFolderTextScansTheTopFolder) {
    trend::ListBoxModel top{"top"};
    trend::ListBoxModel slash{"slash"};
    trend::ListSubFolders(top, "");
    trend::ListSubFolders(slash, "/");
    // Empty text is expected to list what "/" lists; the count check keeps two empty results from
    // passing.
    EXPECT_GT(top.Count(), 0);
    EXPECT_EQ(top.Items(), slash.Items());
}

TEST(FolderScan, LinkCountsAsWhatItPointsTo) {
    trendtest::FolderTree tree;
    tree.folder("DEV/real");
    const std::string file = tree.file("DEV/data.csv", "x");
    std::filesystem::create_directory_symlink(tree.path("DEV/real"), tree.path("DEV/toFolder"));
    std::filesystem::create_symlink(file, tree.path("DEV/toFile"));
    std::filesystem::create_symlink(tree.path("DEV/missing"), tree.path("DEV/broken"));
    std::vector<trend::FolderEntry> entries;
    // Links are followed: a link to a folder counts as a folder, while links to a file or to
    // nothing do not, and the expected entries are in name order.
    ASSERT_TRUE(trend::ReadFolderEntries(tree.path("DEV"), entries));
    std::vector<std::pair<std::string, bool>> seen;
    for (const trend::FolderEntry& entry : entries) {
        seen.emplace_back(entry.name, entry.isFolder);
    }
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, bool>>{{"broken", false},
                                                               {"data.csv", false},
                                                               {"real", true},
                                                               {"toFile", false},
                                                               {"toFolder", true}}));
}

// The listings one run walks through.
class FolderScanCacheTest : public ::testing::Test {
protected:
    void SetUp() override { tree.folder("DEV/A"); }
    trendtest::FolderTree tree;
    trend::FolderScanCache walk;
};

TEST_F(FolderScanCacheTest, RunListsAFolderOnceAndTheNextRunSeesItAsItIsThen) {
    // Within one cache, names for the same folder and mark hands back the same listing, so the
    // handles can be compared directly.
    const auto first = walk.names(tree.path("DEV"), "Trend", false);
    EXPECT_EQ(first->names(), (Names{"A"}));
    tree.file("DEV/B_Trend.csv");
    EXPECT_EQ(walk.names(tree.path("DEV"), "Trend", false), first)
        << "the same listing, not read again";
    // The sorted view reuses the listing already read, so B_Trend.csv, created since, is still
    // absent.
    EXPECT_EQ(walk.names(tree.path("DEV"), "Trend", true)->names(), (Names{"A"}))
        << "another order of the listing the run read";
    // A new cache counts as a new run and reads the folder afresh.
    trend::FolderScanCache nextRun;
    EXPECT_EQ(nextRun.names(tree.path("DEV"), "Trend", false)->names(),
              (Names{"A", "B_Trend.csv"}));
}

TEST_F(FolderScanCacheTest, FolderThatCannotBeReadIsNotKept) {
    // The empty result for a missing folder is not kept, so the folder made later shows up in the
    // same cache.
    EXPECT_TRUE(walk.names(tree.path("LATER"), "", false)->names().empty());
    tree.folder("LATER/X");
    EXPECT_EQ(walk.names(tree.path("LATER"), "", false)->names(), (Names{"X"}));
}

TEST_F(FolderScanCacheTest, NamesFollowTheMarkAndTheSortingOfTheList) {
    tree.file("DEV/a_Trend.csv");
    tree.file("DEV/AB_Trend.csv");
    tree.file("DEV/notes.txt");
    // Unsorted follows the upper-case byte order, AB_TREND before A_TREND; sorted folds case,
    // a_trend before ab_trend.
    EXPECT_EQ(walk.names(tree.path("DEV"), "Trend", false)->names(),
              (Names{"A", "AB_Trend.csv", "a_Trend.csv"}));
    const auto sorted = walk.names(tree.path("DEV"), "Trend", true);
    EXPECT_EQ(sorted->names(), (Names{"A", "a_Trend.csv", "AB_Trend.csv"}));
    // positionOf ignores case and gives -1 for an absent name.
    EXPECT_EQ(sorted->positionOf("AB_Trend.csv"), 2);
    EXPECT_EQ(sorted->positionOf("ab_trend.CSV"), 2);
    EXPECT_EQ(sorted->positionOf("b"), -1);
    // An empty mark leaves only the folder A.
    EXPECT_EQ(walk.names(tree.path("DEV"), "", true)->names(), (Names{"A"}));
}

TEST(ListBoxModel, SortedListIgnoresCaseAndKeepsEqualNamesInTheOrderAdded) {
    trend::ListBoxModel list{"the list"};
    list.Assign({"ab", "B", "a_", "b", "Émile", "eve", "AB"});
    list.setSorted(true);
    // Folded: "a_" < "ab" == "ab" < "b" == "b" < "eve" < "émile".
    EXPECT_EQ(list.Items(), (Names{"a_", "ab", "AB", "B", "b", "eve", "Émile"}));
    // Ab folds like ab and AB, so it is inserted after both and the returned position is 3.
    EXPECT_EQ(list.Add("Ab"), 3);
    // "0" sorts before every letter, so it goes in at 0.
    EXPECT_EQ(list.Add("0"), 0);
    // Assign on a list already sorted sorts the new items as well.
    list.Assign({"z", "Y", "x"});
    EXPECT_EQ(list.Items(), (Names{"x", "Y", "z"}));
}

TEST(ListBoxModel, LookUpIgnoresCaseAndPrefersTheExactSpelling) {
    trend::ListBoxModel list{"the list"};
    list.Assign({"Month", "month", "ÄRA"});
    // IndexOf returns the first match ignoring case, Month at 0, even for the exact "month";
    // PositionOf finds the exact spelling at 1.
    EXPECT_EQ(list.IndexOf("MONTH"), 0);
    EXPECT_EQ(list.IndexOf("month"), 0);
    EXPECT_EQ(list.PositionOf("month"), 1);
    // Case folding also covers non-ASCII letters: ära finds ÄRA.
    EXPECT_EQ(list.IndexOf("ära"), 2);
    EXPECT_EQ(list.IndexOf("year"), -1);
}

TEST(ListBoxModel, DeletingKeepsTheSelectionOnItsEntry) {
    trend::ListBoxModel list{"the list"};
    list.Assign({"a", "b", "c"});
    list.setItemIndex(2);
    // Deleting an entry before the selection moves the index down with it, and deleting the
    // selected entry clears it to -1.
    list.Delete(0);
    EXPECT_EQ(list.Selected(), "c");
    list.Delete(1);
    EXPECT_EQ(list.ItemIndex(), -1);
}

TEST(ListBoxModel, IndexOutsideTheListIsAnErrorNamingTheList) {
    trend::ListBoxModel trail{"the folder trail"};
    // Last on an empty list throws ListIndexError carrying the name given at construction;
    // setItemIndex and Delete check their range as well.
    try {
        (void)trail.Last();
        FAIL() << "no error";
    } catch (const trend::ListIndexError& error) {
        EXPECT_NE(std::string(error.what()).find("the folder trail"), std::string::npos)
            << error.what();
    }
    trail.Add("x");
    EXPECT_THROW(trail.setItemIndex(1), trend::ListIndexError);
    EXPECT_THROW(trail.Delete(-1), trend::ListIndexError);
}

}  // namespace
