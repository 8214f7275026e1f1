/*
 * Tests how external programs are started. RunAndWait starts a command line, traces it on standard
 * output and returns the child's exit code, keeping the child's id in the shared childProcess
 * until CloseChildProcess. ReportLastError writes errno's text to standard error. SplitCommandLine
 * and LaunchArguments turn a Windows-style viewer command line into program arguments. The
 * fake-program fixtures point PATH at a temporary folder of scripts that record their arguments,
 * so the viewer functions can be checked against a FolderBrowser without real editors or file
 * browsers.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "ExternalViewer.h"
#include "Mycreateprocess.h"
#include "TrendErrors.h"
#include "WorkspaceFixtures.h"

namespace {

using Names = std::vector<std::string>;

// Expected trace of a child that ended: its id, the wait result, then the exit code in decimal and
// in lower-case hex without leading zeros, so 255 gives 255/ff.
std::string traceOf(int pid, int exitCode, const char* hex) {
    return "child processId=" + std::to_string(pid) +
           "\nwait result=WAIT_OBJECT_0\nexitCode=" + std::to_string(exitCode) + "/" + hex + "\n";
}

TEST(RunAndWait, ReturnsTheChildsExitCodeAndTracesStartWaitAndExit) {
    struct Case {
        const char* commandLine;
        int exitCode;
        const char* hex;
    };
    // The shell that kills itself with signal 9 is expected to give 128 + 9 = 137, which is 89 in
    // hex.
    const Case cases[] = {
        {"/bin/sh -c \"exit 255\"", 255, "ff"},
        {"/bin/sh -c \"exit 0\"", 0, "0"},
        {"sh -c \"exit 3\"", 3, "3"},  // found on PATH
        {"/bin/sh -c \"kill -KILL $$\"", 137, "89"},
    };
    for (const Case& c : cases) {
        trendtest::CapturedOutput output;
        const int result = trend::RunAndWait(c.commandLine);
        const std::string out = output.out();
        EXPECT_EQ(result, c.exitCode) << c.commandLine;
        // childProcess still holds the id after RunAndWait returns, which is why each case closes
        // it before the next.
        ASSERT_TRUE(trend::childProcess) << c.commandLine;
        EXPECT_EQ(out, traceOf(*trend::childProcess, c.exitCode, c.hex)) << c.commandLine;
        EXPECT_EQ(output.err(), "") << c.commandLine;
        trend::CloseChildProcess();
    }
}

TEST(RunAndWait, ProgramThatCannotBeStartedReportsTheSystemErrorAndReturnsMinusOne) {
    // Resetting first keeps an id left by another test from satisfying the final check.
    trend::childProcess.reset();
    trendtest::CapturedOutput output;
    EXPECT_EQ(trend::RunAndWait("no-such-program-of-trendviewer --flag"), -1);
    EXPECT_EQ(output.out(), "");
    EXPECT_EQ(output.err(), "CreateProcess: No such file or directory\n");
    EXPECT_FALSE(trend::childProcess);
}

// The caller keeps its turns while the child runs (a window paints), and may give up the wait,
// which leaves the child running on its own.
TEST(RunAndWait, CallerTakesItsTurnsWhileWaitingAndMayGiveUp) {
    trendtest::TempFolder folder;
    const std::string marker = folder.path() + "/done";
    const std::string child = "/bin/sh -c \"sleep 0.3; echo > '" + marker + "'\"";
    {
        int turns = 0;
        trendtest::CapturedOutput output;
        // The callback is called repeatedly while waiting, and returning true keeps waiting; over
        // the 0.3 s sleep at least five calls are expected.
        EXPECT_EQ(trend::RunAndWait(child, [&] { return ++turns > 0; }), 0);
        EXPECT_TRUE(std::filesystem::exists(marker));
        EXPECT_GE(turns, 5) << "a turn every few milliseconds";
        ASSERT_TRUE(trend::childProcess);
        EXPECT_EQ(output.out(), traceOf(*trend::childProcess, 0, "0"));
        trend::CloseChildProcess();
    }
    std::filesystem::remove(marker);
    {
        trendtest::CapturedOutput output;
        // Returning false on the first call gives up the wait. The result is -1, the trace stops
        // at WAIT_ABANDONED with no exit code, and the missing marker shows that the child had not
        // finished.
        EXPECT_EQ(trend::RunAndWait(child, [] { return false; }), -1);
        EXPECT_FALSE(std::filesystem::exists(marker)) << "given up before the child ended";
        ASSERT_TRUE(trend::childProcess);
        EXPECT_EQ(output.out(), "child processId=" + std::to_string(*trend::childProcess) +
                                    "\nwait result=WAIT_ABANDONED\n");
        trend::CloseChildProcess();
    }
}

TEST(RunAndWait, ReturnsOnlyAfterTheChildHasEnded) {
    trendtest::TempFolder folder;
    const std::string marker = folder.path() + "/done";
    trendtest::CapturedOutput output;
    trend::RunAndWait("/bin/sh -c \"sleep 0.2; echo > '" + marker + "'\"");
    EXPECT_TRUE(std::filesystem::exists(marker));
    trend::CloseChildProcess();
}

TEST(ReportLastError, WritesTheLabelAndTheTextOfErrno) {
    trendtest::CapturedOutput output;
    errno = EACCES;
    trend::ReportLastError("CloseHandle(childProcess)");
    EXPECT_EQ(output.err(), "CloseHandle(childProcess): Permission denied\n");
}

TEST(SplitCommandLine, BlanksSeparateWordsAndDoubleQuotesGroupThem) {
    struct Case {
        const char* line;
        Names words;
    };
    // Blanks and tabs split words outside quotes. A quoted part joins the text around it, so a"b
    // c"d gives "ab cd". An empty pair gives an empty word, and an unclosed quote runs to the end
    // of the line.
    const Case cases[] = {
        {"explorer.exe \"/a b/c\"", {"explorer.exe", "/a b/c"}},
        {"  a   b\tc ", {"a", "b", "c"}},
        {"a\"b c\"d e", {"ab cd", "e"}},
        {"a \"\" b", {"a", "", "b"}},
        {"a \"unclosed b", {"a", "unclosed b"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(trend::SplitCommandLine(c.line), c.words) << c.line;
    }
}

// A PATH holding only fake programs that note their arguments, one a line, in a file.
class FakeProgramsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // PATH is swapped for the fake folder for every test and restored in TearDown. Only
        // scripts written by fakeProgram are found, and each script still runs because its /bin/sh
        // line is an absolute path.
        const char* path = std::getenv("PATH");
        savedPath_ = path != nullptr ? path : "";
        ::setenv("PATH", bin.path().c_str(), 1);
    }
    void TearDown() override { ::setenv("PATH", savedPath_.c_str(), 1); }

    void fakeProgram(const std::string& name) {
        // Every run of a fake program overwrites the arguments file with one argument per line.
        const std::string script = bin.write(
            name, "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" + argumentsFile() + "'\n");
        ::chmod(script.c_str(), 0755);
    }
    std::string argumentsFile() const { return notes.path() + "/arguments"; }

    trendtest::TempFolder bin;
    trendtest::TempFolder notes;

private:
    std::string savedPath_;
};

TEST_F(FakeProgramsTest, WindowsViewersStandForTheDesktopsEditorAndFileBrowser) {
    // With no editor on PATH the editor falls back to xdg-open; with both pluma and kate present,
    // kate is the one chosen.
    EXPECT_EQ(trend::TextEditorProgram(), "xdg-open");
    fakeProgram("pluma");
    fakeProgram("kate");
    EXPECT_EQ(trend::TextEditorProgram(), "kate");
    struct Case {
        const char* line;
        Names arguments;
    };
    const Case cases[] = {
        {"NotePad.exe /data/a b/x.csv", {"kate", "/data/a b/x.csv"}},
        {"notepad.exe C:\\QDR\\HART/x.csv", {"kate", "/mnt/c/QDR/HART/x.csv"}},
        {"explorer.exe \"/data/a b/2025\"", {"xdg-open", "/data/a b/2025"}},
        {"explorer.exe \"D:\\QDR\\HART/DEV\"", {"xdg-open", "/mnt/d/QDR/HART/DEV"}},
        {"/bin/echo C:\\x", {"/bin/echo", "C:\\x"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(trend::LaunchArguments(c.line), c.arguments) << c.line;
    }
}

// The browser at a folder of trend files whose path holds a blank.
class ExternalViewerTest : public FakeProgramsTest {
protected:
    void SetUp() override {
        FakeProgramsTest::SetUp();
        folder = tree.folder("DEV/month 11");
        tree.file("DEV/month 11/D_Trend_1.csv", "x");
        tree.folder("DEV/month 11/sub");
        browser.folderTrail.Add(tree.path("DEV"));
        browser.folderTrail.Add(folder);
        browser.entryList.Assign({"D_Trend_1.csv", "sub"});
        // FDataFolder starts unrelated, so the tests can see which calls reset it to the end of
        // the trail.
        browser.FDataFolder = "/elsewhere";
    }
    void select(const char* name) {
        browser.entryList.setItemIndex(name ? browser.entryList.IndexOf(name) : -1);
    }
    trendtest::FolderTree tree;
    trend::FolderBrowser browser;
    std::string folder;
};

TEST_F(ExternalViewerTest, CommandLinesAreBuiltFromTheEndOfTheTrailAndTheSelection) {
    // With no selection, both builders return nothing and FDataFolder is left untouched.
    select(nullptr);
    EXPECT_EQ(trend::EditorCommandLine(browser), std::nullopt);
    EXPECT_EQ(trend::FileBrowserCommandLine(browser), std::nullopt);
    EXPECT_EQ(browser.FDataFolder, "/elsewhere");

    select("D_Trend_1.csv");
    // The editor line is unquoted and the file browser's is quoted. Building the editor line also
    // sets FDataFolder to the end of the trail.
    EXPECT_EQ(trend::EditorCommandLine(browser), "NotePad.exe " + folder + "/D_Trend_1.csv");
    EXPECT_EQ(browser.FDataFolder, folder);
    EXPECT_EQ(trend::FileBrowserCommandLine(browser),
              "explorer.exe \"" + folder + "/D_Trend_1.csv\"");

    select("sub");
    EXPECT_EQ(trend::FileBrowserCommandLine(browser), "explorer.exe \"" + folder + "/sub\"");
    EXPECT_EQ(trend::EditorCommandLine(browser), std::nullopt);  // no "." in the path

    browser.folderTrail.Clear();
    // The end of the trail is required, so an empty trail throws.
    EXPECT_THROW(trend::EditorCommandLine(browser), trend::ListIndexError);
}

TEST_F(ExternalViewerTest, EditStartsTheEditorWithThePathAsOneArgumentAndWaits) {
    fakeProgram("gedit");
    select("D_Trend_1.csv");
    trendtest::CapturedOutput output;
    // The fake gedit must receive the path, blank included, as a single argument. The wait trace
    // is printed, and childProcess is found empty afterwards.
    EXPECT_EQ(trend::OpenInTextEditor(browser), std::nullopt);
    const std::string out = output.out();
    EXPECT_EQ(trendtest::readFile(argumentsFile()), folder + "/D_Trend_1.csv\n");
    EXPECT_NE(out.find("wait result=WAIT_OBJECT_0\nexitCode=0/0\n"), std::string::npos) << out;
    EXPECT_FALSE(trend::childProcess);
}

TEST_F(ExternalViewerTest, OpenFolderStartsTheFileBrowserWithTheQuotedPath) {
    fakeProgram("xdg-open");
    select("sub");
    trendtest::CapturedOutput output;
    trend::OpenInFileBrowser(browser);
    EXPECT_EQ(trendtest::readFile(argumentsFile()), folder + "/sub\n");
    EXPECT_FALSE(trend::childProcess);
}

TEST_F(ExternalViewerTest, ViewerThatIsNotInstalledIsReportedToTheUserAndOnStandardError) {
    select("sub");
    trendtest::CapturedOutput output;
    // The message names the viewer, its program and errno's text. The system error also goes to
    // standard error, and FDataFolder is still updated.
    EXPECT_EQ(trend::OpenInFileBrowser(browser),
              "The file browser (xdg-open) could not be started: xdg-open: No such file or "
              "directory");
    EXPECT_EQ(output.err(), "CreateProcess: No such file or directory\n");
    EXPECT_EQ(browser.FDataFolder, folder);

    select("D_Trend_1.csv");  // no editor on PATH: xdg-open is tried, and is missing too
    const std::optional<std::string> failure = trend::OpenInTextEditor(browser);
    ASSERT_TRUE(failure);
    EXPECT_NE(failure->find("none of gnome-text-editor, gedit"), std::string::npos) << *failure;
    EXPECT_NE(failure->find("xdg-open: No such file or directory"), std::string::npos) << *failure;
}

}  // namespace
