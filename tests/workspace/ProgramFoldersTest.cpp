/*
 * Tests how the program picks the folders for its setup and summary files. UserFolders::From turns
 * the XDG variables and the home folder into a config and a data folder. ProgramFolders::Choose
 * and ProgramFolders::ForProgram use those folders only when the program's own folder will not
 * take new files. FolderTakesNewFiles is the probe behind that choice, and Create makes the chosen
 * folders. The read-only case runs in a forked child with a private mount namespace, and the test
 * is skipped where the system cannot provide one.
 */
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "ProgramFolders.h"
#include "WorkspaceFixtures.h"

namespace {

using trend::ProgramFolders;
using trend::UserFolders;
namespace fs = std::filesystem;

// An absolute XDG value is used as it stands. A null, empty or relative value falls back to the
// home folder plus ".config" or ".local/share". With neither a variable nor a home folder, the
// result is an empty string, which the next test treats as "nowhere to go".
TEST(UserFolders, FollowTheXdgVariablesElseTheHomeFolder) {
    struct Case {
        const char* name;
        const char* xdgConfigHome;
        const char* xdgDataHome;
        const char* home;
        const char* configHome;
        const char* dataHome;
    };
    const Case cases[] = {
        {"both variables set", "/cfg", "/data", "/home/u", "/cfg", "/data"},
        {"neither set", nullptr, nullptr, "/home/u", "/home/u/.config", "/home/u/.local/share"},
        {"empty values count as unset", "", "", "/home/u", "/home/u/.config",
         "/home/u/.local/share"},
        {"relative values are ignored", "cfg", "./data", "/home/u", "/home/u/.config",
         "/home/u/.local/share"},
        {"no home folder", nullptr, nullptr, nullptr, "", ""},
        {"no home folder, variables set", "/cfg", "/data", "", "/cfg", "/data"},
    };
    for (const Case& c : cases) {
        // From takes raw C strings, so null (unset) and "" (set but empty) are both passed as they
        // are and must give the same result.
        const UserFolders user = UserFolders::From(c.xdgConfigHome, c.xdgDataHome, c.home);
        EXPECT_EQ(user.configHome, c.configHome) << c.name;
        EXPECT_EQ(user.dataHome, c.dataHome) << c.name;
    }
}

// Choose gets the program folder, the result of the write probe and the user's folders. When the
// probe fails, both folders move under a folder named after the program inside the config and data
// homes. When the user's folders are empty, the files stay beside the program even though its
// folder is read-only.
TEST(ProgramFolders, BesideTheProgramWhereItsFolderTakesFilesElseInTheUsersFolders) {
    struct Case {
        const char* name;
        bool programFolderTakesFiles;
        UserFolders user;
        const char* setupFolder;
        const char* summaryFolder;
        bool besideProgram;
    };
    const Case cases[] = {
        {"writable program folder",
         true,
         {"/home/u/.config", "/home/u/.local/share"},
         "/opt/tv/SETUP",
         "/opt/tv/RaDuvav",
         true},
        {"read-only program folder",
         false,
         {"/home/u/.config", "/home/u/.local/share"},
         "/home/u/.config/TrendViewer/SETUP",
         "/home/u/.local/share/TrendViewer/RaDuvav",
         false},
        {"read-only, and no home folder to go to",
         false,
         {"", ""},
         "/opt/tv/SETUP",
         "/opt/tv/RaDuvav",
         true},
    };
    for (const Case& c : cases) {
        const ProgramFolders folders =
            ProgramFolders::Choose("/opt/tv", c.programFolderTakesFiles, c.user);
        EXPECT_EQ(folders.setupFolder(), c.setupFolder) << c.name;
        EXPECT_EQ(folders.summaryFolder(), c.summaryFolder) << c.name;
        // besideProgram tells the caller which of the two layouts was picked, so it can report
        // where the files are.
        EXPECT_EQ(folders.besideProgram(), c.besideProgram) << c.name;
    }
}

// The probe must remove whatever it creates, since the folder has to be empty afterwards. A folder
// that does not exist counts as not taking files.
TEST(ProgramFolders, AWritableFolderTakesFilesAndKeepsNoTraceOfTheTry) {
    trendtest::TempFolder folder;
    EXPECT_TRUE(trend::FolderTakesNewFiles(folder.path()));
    EXPECT_TRUE(fs::is_empty(folder.path()));
    EXPECT_FALSE(trend::FolderTakesNewFiles(folder.path() + "/missing"));
}

// Root may write into any folder whatever its mode bits, so the folder is a read-only mount of
// a private mount namespace in a child process. Exit status: 0 as expected, 1 the folder took
// a file, 2 the wrong folders were chosen, 77 no namespace could be had.
TEST(ProgramFolders, AProgramOnAReadOnlyMountKeepsItsFilesInTheUsersFolders) {
    trendtest::TempFolder folder;
    const std::string program = folder.path() + "/program";
    fs::create_directory(program);
    const UserFolders user{folder.path() + "/config", folder.path() + "/data"};
    // Forking keeps the unshared mount namespace and the read-only mount confined to the child.
    // The parent and later tests still see the ordinary temporary folder.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The namespace comes first, then "/" is made recursively private so the new mount does
        // not spread back to the parent's namespace, and then an empty read-only tmpfs is laid
        // over the program folder. Any step failing means exit code 77, which the parent turns
        // into a skip.
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", program.c_str(), "tmpfs", MS_RDONLY, nullptr) != 0) {
            ::_exit(77);
        }
        // The probe is checked before the folder choice, so exit code 1 separates "the mount is
        // writable after all" from a wrong choice (code 2).
        if (trend::FolderTakesNewFiles(program)) {
            ::_exit(1);
        }
        // ForProgram receives the path of the program file, not its folder. It has to take the
        // parent folder ("program") to probe, and the file name for the folder under the user's
        // config and data homes.
        const ProgramFolders folders = ProgramFolders::ForProgram(program + "/TrendViewer", user);
        const bool expected =
            folders.setupFolder() == folder.path() + "/config/TrendViewer/SETUP" &&
            folders.summaryFolder() == folder.path() + "/data/TrendViewer/RaDuvav";
        ::_exit(expected ? 0 : 2);
    }
    int status = 0;
    // The test depends on reaping exactly this child; WIFEXITED rules out a crash, whose status
    // would otherwise be misread as an exit code.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) {
        GTEST_SKIP() << "no private mount namespace here (needs root or CAP_SYS_ADMIN)";
    }
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// In the user's folders Create builds every missing level, here "home/.config/..." from nothing.
// Beside the program it creates only the two subfolders, and only inside a program folder that
// already exists.
TEST(ProgramFolders, CreatesEveryMissingLevelInTheUsersFoldersButOneBesideTheProgram) {
    trendtest::TempFolder folder;
    const UserFolders user{folder.path() + "/home/.config", folder.path() + "/home/.local/share"};
    ProgramFolders::Choose(folder.path(), false, user).Create();
    EXPECT_TRUE(fs::is_directory(folder.path() + "/home/.config/TrendViewer/SETUP"));
    EXPECT_TRUE(fs::is_directory(folder.path() + "/home/.local/share/TrendViewer/RaDuvav"));

    // The program folder is missing here, so Create must make nothing at all. It is also expected
    // not to throw, since the test goes on after the call.
    ProgramFolders::Choose(folder.path() + "/program", true, user).Create();
    EXPECT_FALSE(fs::exists(folder.path() + "/program"));  // the program folder must exist
    fs::create_directory(folder.path() + "/program");
    ProgramFolders::Choose(folder.path() + "/program", true, user).Create();
    EXPECT_TRUE(fs::is_directory(folder.path() + "/program/SETUP"));
    EXPECT_TRUE(fs::is_directory(folder.path() + "/program/RaDuvav"));
}

}  // namespace
