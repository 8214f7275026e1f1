/*
 * Tests the setup-file layer: reading and writing the INI settings file, decoding and encoding the
 * history list in four encodings, seeding and editing the RootFolderBox history, and SetupFiles,
 * which ties both files to a RootFolderBox at start-up and close. Each test works in its own
 * TempFolder. Failures the current user could otherwise get round, such as root ignoring mode bits
 * or a real memory shortage, are produced in a child process through the fixtures' helpers, and
 * those tests are skipped when the helpers report kConditionUnavailable.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "IniFile.h"
#include "RootFolderBox.h"
#include "SetupFileAccess.h"
#include "SetupFiles.h"
#include "StringListFile.h"
#include "TrendErrors.h"
#include "WorkspaceFixtures.h"

namespace {

using Names = std::vector<std::string>;
using trend::TextFileEncoding;

// UTF-16 LE bytes of an ASCII text, with a lone surrogate where the text holds a byte of 0x80
// and above (the way a byte that is not UTF-8 travels through such a file).
std::string utf16le(const std::string& text) {
    // Output begins with the FF FE mark. An ASCII byte becomes that byte followed by NUL, one
    // little-endian 16-bit unit. A byte of 0x80 or more becomes that byte followed by 0xDC, so
    // 0xE9 is written as E9 DC, the lone unit 0xDCE9.
    std::string out = "\xFF\xFE";
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        out += byte < 0x80 ? c : static_cast<char>(byte);
        out += byte < 0x80 ? '\0' : '\xDC';
    }
    return out;
}

// Each case writes a file, reads SETUP/LASTPOSITION with "default" as the fallback, and compares
// the result. The cut at 2047 counts characters: 2046 'v' plus the two-byte "\xC3\xA9" makes 2047
// characters, so the sequence is kept whole and only the trailing 'x' goes. The NUL case gives an
// explicit length of 41 so the string keeps its embedded NUL.
TEST(IniFile, ReadingFollowsTheProfileFileRules) {
    struct Case {
        const char* name;
        std::string content;
        std::string expected;
    };
    const Case cases[] = {
        {"as written", "[SETUP]\r\nLASTPOSITION=C:\\QDR\\HART\r\n", "C:\\QDR\\HART"},
        {"names ignore case", "[setup]\r\nLastPosition=/data\r\n", "/data"},
        {"blanks around value and names dropped", "  [ SETUP ]\r\n LASTPOSITION =  /a b \t\r\n",
         "/a b"},
        {"matching double quotes dropped", "[SETUP]\nLASTPOSITION=\" /quoted \"\n", " /quoted "},
        {"matching single quotes dropped", "[SETUP]\nLASTPOSITION='x'\n", "x"},
        {"unmatched quotes kept", "[SETUP]\nLASTPOSITION=\"x'\n", "\"x'"},
        {"key of another section", "[OTHER]\nLASTPOSITION=no\n[SETUP]\nKEY=x\n", "default"},
        {"first key of that name", "[SETUP]\nLASTPOSITION=one\nLASTPOSITION=two\n", "one"},
        {"no line break at the end", "[SETUP]\r\nLASTPOSITION=end", "end"},
        {"empty value", "[SETUP]\r\nLASTPOSITION=\r\n", ""},
        {"value cut to 2047 characters", "[SETUP]\r\nLASTPOSITION=" + std::string(3000, 'v'),
         std::string(2047, 'v')},
        {"characters, not bytes", "[SETUP]\r\nLASTPOSITION=" + std::string(2046, 'v') + "\xC3\xA9x",
         std::string(2046, 'v') + "\xC3\xA9"},
        {"a byte that is not UTF-8 is kept as it is", "[SETUP]\r\nLASTPOSITION=/data/root\xE9\r\n",
         "/data/root\xE9"},
        {"a NUL ends the value", std::string("[SETUP]\r\nLASTPOSITION=/data/plant\0/demo\r\n", 41),
         "/data/plant"},
        {"UTF-8 mark", "\xEF\xBB\xBF[SETUP]\r\nLASTPOSITION=/caf\xC3\xA9\r\n", "/caf\xC3\xA9"},
        {"UTF-16 LE, as Notepad saves it", utf16le("[SETUP]\r\nLASTPOSITION=/data\xE9\r\n"),
         "/data\xE9"},
        {"UTF-16 BE", std::string("\xFE\xFF\0[\0S\0E\0T\0U\0P\0]\0\n\0K\0=\0/\0x", 26), "/x"},
    };
    trendtest::TempFolder folder;
    for (const Case& c : cases) {
        const std::string path = folder.write("settings.ini", c.content);
        // The UTF-16 BE bytes spell only "[SETUP]\nK=/x" (2 mark bytes plus 12 two-byte units is
        // 26 bytes), so that case looks up the key "K".
        const std::string key = c.name == std::string("UTF-16 BE") ? "K" : "LASTPOSITION";
        EXPECT_EQ(trend::IniFile(path).ReadString("SETUP", key, "default"), c.expected) << c.name;
    }
    // A file that does not exist is not an error; the default is returned.
    EXPECT_EQ(trend::IniFile(folder.path() + "/missing.ini").ReadString("SETUP", "K", "dflt"),
              "dflt");
}

// Each case writes "/new" or another value into SETUP/LASTPOSITION and checks the exact bytes left
// behind. Only the matched key line is rewritten, and its name is written in the case the caller
// gave. A missing key goes after the section's last non-blank line, and a missing section goes at
// the end. A new line takes the line ending the file already uses, or CR LF in a new file. The
// file's mark and encoding are kept.
TEST(IniFile, WritingReplacesOneValueAndKeepsEveryOtherByte) {
    struct Case {
        const char* name;
        std::optional<std::string> before;
        std::string value;
        std::string after;
    };
    const Case cases[] = {
        {"new file", std::nullopt, "/new", "[SETUP]\r\nLASTPOSITION=/new\r\n"},
        {"value replaced, other lines and their LF ends kept",
         "; note\n[OTHER]\nA=1\n[setup]\nX= y \nlastposition=old\nZ=2\n", "/new",
         "; note\n[OTHER]\nA=1\n[setup]\nX= y \nLASTPOSITION=/new\nZ=2\n"},
        {"key added after the section's last line", "[SETUP]\r\nX=1\r\n\r\n[B]\r\nY=2\r\n", "/new",
         "[SETUP]\r\nX=1\r\nLASTPOSITION=/new\r\n\r\n[B]\r\nY=2\r\n"},
        {"a line added ends as the file's lines do", "[SETUP]\nX=1", "/new",
         "[SETUP]\nX=1\nLASTPOSITION=/new\n"},
        {"section added at the end", "[B]\r\nY=2", "/new",
         "[B]\r\nY=2\r\n[SETUP]\r\nLASTPOSITION=/new\r\n"},
        {"bytes that are not UTF-8 kept, in the file and in the value",
         "; caf\xE9\r\n[SETUP]\r\nLASTPOSITION=old\r\n", "/data/root\xE9",
         "; caf\xE9\r\n[SETUP]\r\nLASTPOSITION=/data/root\xE9\r\n"},
        {"UTF-8 mark kept", "\xEF\xBB\xBF[SETUP]\r\nLASTPOSITION=x\r\n", "/\xE3\x83\x87",
         "\xEF\xBB\xBF[SETUP]\r\nLASTPOSITION=/\xE3\x83\x87\r\n"},
        {"UTF-16 LE kept, a byte that is not UTF-8 as its surrogate",
         utf16le("[SETUP]\r\nLASTPOSITION=x\r\n"), "/data\xE9",
         utf16le("[SETUP]\r\nLASTPOSITION=/data\xE9\r\n")},
        {"a file of blank lines keeps its size", std::string(100000, '\n'), "/new",
         std::string(100000, '\n') + "[SETUP]\nLASTPOSITION=/new\n"},
    };
    for (const Case& c : cases) {
        // A fresh folder per case keeps the file count check below from seeing another case's
        // file.
        trendtest::TempFolder folder;
        const std::string path = folder.path() + "/settings.ini";
        if (c.before) {
            folder.write("settings.ini", *c.before);
        }
        trend::IniFile(path).WriteString("SETUP", "LASTPOSITION", c.value);
        EXPECT_EQ(trendtest::readFile(path), c.after) << c.name;
        // Reading back must give the written value byte for byte, including the non-UTF-8 byte
        // kept through the UTF-16 surrogate form.
        EXPECT_EQ(trend::IniFile(path).ReadString("SETUP", "LASTPOSITION", ""), c.value) << c.name;
        // Nothing but the file itself is left in the folder.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                                std::filesystem::directory_iterator()),
                  1)
            << c.name;
    }
}

// Only a regular file is written, never one the user may not write (mode 444 stops root too);
// a pipe is never opened, so nothing waits for a reader. The message names the path, escaped.
TEST(IniFile, FileThatCannotBeWrittenRaisesTheErrorNamingItAndStaysAsItWas) {
    // The folder name holds an escape sequence. The expected message shows it as the text "\x1b",
    // so the raw control bytes never reach a terminal that prints the message.
    trendtest::TempFolder folder;
    std::filesystem::create_directory(folder.path() + "/a folder\x1b[2J.ini");
    const std::string readOnly = folder.write("read-only.ini", "[SETUP]\r\nLASTPOSITION=/kept\r\n");
    // Mode 0444 stops a non-root writer at open. The comment above the test counts on the write
    // path checking the mode itself, so that root is refused too.
    ASSERT_EQ(::chmod(readOnly.c_str(), 0444), 0);
    const std::string fifo = folder.path() + "/pipe.ini";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string notRegular = " is not a regular file; it is neither read nor written.";
    const struct {
        std::string path;
        std::string message;
    } cases[] = {
        {folder.path() + "/missing/settings.ini",
         folder.path() + "/missing/settings.ini に書き込めません."},
        {folder.path() + "/a folder\x1b[2J.ini",
         folder.path() + "/a folder\\x1b[2J.ini" + notRegular},
        {readOnly, readOnly + " に書き込めません."},
        {fifo, fifo + notRegular},
    };
    // A call that returns without throwing is a failure. A WriteError must carry exactly the
    // expected message, and any other exception type escapes the loop and fails the test.
    for (const auto& c : cases) {
        try {
            trend::IniFile(c.path).WriteString("SETUP", "LASTPOSITION", "x");
            ADD_FAILURE() << c.path;
        } catch (const trend::WriteError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
    // Reading the pipe must fail with SetupFileError instead of blocking while it waits for a
    // writer.
    EXPECT_THROW(trend::IniFile(fifo).ReadString("SETUP", "LASTPOSITION", ""),
                 trend::SetupFileError);
    EXPECT_EQ(trendtest::readFile(readOnly), "[SETUP]\r\nLASTPOSITION=/kept\r\n");
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    // The three entries are the escape-named folder, the read-only file and the pipe. Any leftover
    // from a failed write would raise the count.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              3)
        << "no temporary file is left";
}

// A read-only mount, which the system itself refuses to write.
TEST(IniFile, FileOnAReadOnlyMountIsNotReplaced) {
    trendtest::TempFolder folder;
    const std::string path = folder.write("SETUP/Viewer.ini", "[SETUP]\r\nLASTPOSITION=/kept\r\n");
    // The lambda's return value is the status. 0 means the expected message, 2 a different
    // message, 1 no exception at all. kConditionUnavailable means no read-only mount could be set
    // up.
    const int status = trendtest::RunWithFolderReadOnly(folder.path() + "/SETUP", [&] {
        try {
            trend::IniFile(path).WriteString("SETUP", "LASTPOSITION", "/new");
        } catch (const trend::WriteError& error) {
            return std::string(error.what()) == path + " に書き込めません." ? 0 : 2;
        }
        return 1;
    });
    if (status == trendtest::kConditionUnavailable) {
        GTEST_SKIP() << "no mount namespace for a read-only mount";
    }
    EXPECT_EQ(status, 0);
    // This runs after the read-only mount is gone, so the file is seen as it is on disk,
    // unchanged.
    EXPECT_EQ(trendtest::readFile(path), "[SETUP]\r\nLASTPOSITION=/kept\r\n");
}

// Any of LF, CR or CR LF ends an entry, and a blank line is an empty entry. A final line break
// adds no extra entry, but "\r\n" alone is one empty entry. A mark at the start picks UTF-8,
// UTF-16 LE or UTF-16 BE; otherwise the bytes are taken as they stand (Ansi). UTF-16 text is
// decoded into UTF-8, and a surrogate pair becomes one four-byte sequence.
TEST(StringListFile, LinesEndAtCrLfOrCrLfAndAMarkSelectsTheEncoding) {
    struct Case {
        const char* name;
        std::string bytes;
        Names lines;
        TextFileEncoding encoding;
    };
    const Case cases[] = {
        {"CR LF", "a\r\nb\r\n", {"a", "b"}, TextFileEncoding::Ansi},
        {"LF, CR and CR LF mixed", "a\nb\rc\r\nd", {"a", "b", "c", "d"}, TextFileEncoding::Ansi},
        {"empty lines are entries", "a\r\n\r\n\nb\r\n", {"a", "", "", "b"}, TextFileEncoding::Ansi},
        {"a lone line break", "\r\n", {""}, TextFileEncoding::Ansi},
        {"empty file", "", {}, TextFileEncoding::Ansi},
        {"commas are part of the entry", "C:\\a,b\r\n", {"C:\\a,b"}, TextFileEncoding::Ansi},
        {"bytes as they stand",
         "D:\\Donn\xE9\x65s\r\n",
         {"D:\\Donn\xE9\x65s"},
         TextFileEncoding::Ansi},
        {"a NUL ends an entry",
         std::string("/data/plant\0/demo\r\n/b", 21),
         {"/data/plant", "/b"},
         TextFileEncoding::Ansi},
        {"UTF-8 mark", "\xEF\xBB\xBF\xC3\xA9\r\nx", {"\xC3\xA9", "x"}, TextFileEncoding::Utf8},
        {"UTF-16 LE mark",
         std::string("\xFF\xFE"
                     "a\0\r\0\n\0\xE9\0\x3D\xD8\x00\xDE",
                     14),
         {"a", "\xC3\xA9\xF0\x9F\x98\x80"},
         TextFileEncoding::Utf16LE},
        {"UTF-16 LE, a lone surrogate for a byte",
         utf16le("/root\xE9\r\n"),
         {"/root\xE9"},
         TextFileEncoding::Utf16LE},
        {"UTF-16 BE mark",
         std::string("\xFE\xFF\0a\0\n\0b", 8),
         {"a", "b"},
         TextFileEncoding::Utf16BE},
    };
    for (const Case& c : cases) {
        // The result pairs the entries with the encoding found, so the caller can write the list
        // back the same way.
        const trend::StringListText text = trend::DecodeStringList(c.bytes);
        EXPECT_EQ(text.lines.toVector(), c.lines) << c.name;
        EXPECT_EQ(text.encoding, c.encoding) << c.name;
    }
}

// The decode and encode round trip must give back the exact bytes: the mark, CR LF endings, an
// empty entry, a surrogate pair and a lone surrogate standing for a byte.
TEST(StringListFile, ListIsWrittenBackInTheEncodingItWasReadIn) {
    const std::string files[] = {
        "C:\\PLUGIN\r\n\r\nD:\\Donn\xE9\x65s\r\n",
        "\xEF\xBB\xBF\xC3\xA9t\xC3\xA9\r\nb\r\n",
        std::string("\xFF\xFE"
                    "a\0\r\0\n\0\x3D\xD8\x00\xDE\r\0\n\0",
                    16),
        std::string("\xFE\xFF\0a\0\r\0\n", 8),
        utf16le("/root\xE9\r\n"),
    };
    for (const std::string& bytes : files) {
        const trend::StringListText text = trend::DecodeStringList(bytes);
        EXPECT_EQ(trend::EncodeStringList(text.lines, text.encoding), bytes);
    }
}

// Paths keep their bytes through every encoding: valid UTF-8, bytes that are not, and what
// looks like a surrogate written in UTF-8.
TEST(StringListFile, AnyPathBytesComeBackFromEveryEncoding) {
    // The entries are a non-UTF-8 byte, valid UTF-8, a truncated sequence after a valid one, an
    // encoded surrogate followed by raw FF FE, and a final empty entry. An empty last entry must
    // survive even though a trailing line break alone adds none.
    const trend::CompactStringList lines = {"/caf\xE9", "/\xE3\x83\x87\xE3\x83\xBC",
                                            "/\xF0\x9F\x98\x80\xC3", "\xED\xB2\x80/\xFF\xFE", ""};
    for (TextFileEncoding encoding : {TextFileEncoding::Ansi, TextFileEncoding::Utf8,
                                      TextFileEncoding::Utf16LE, TextFileEncoding::Utf16BE}) {
        const trend::StringListText back =
            trend::DecodeStringList(trend::EncodeStringList(lines, encoding));
        // The encoding is cast to int only so the failure message can print it.
        EXPECT_EQ(back.lines, lines) << static_cast<int>(encoding);
        EXPECT_EQ(back.encoding, encoding);
    }
}

// Seeding keeps the history as it is, duplicates included, and then appends the chosen root,
// C:\PLUGIN, D:\QDR\HART, C:\QDR\HART and the summary folder, in that order. Each is added only if
// no entry matches it, ignoring case. The match is on the whole path, so a bare "RaDuvav" does not
// stand in for "/opt/tv/RaDuvav".
TEST(RootFolderBox, SeedingAddsTheChosenRootTheDefaultsAndTheSummaryFolderWhereAbsent) {
    struct Case {
        const char* name;
        Names history;
        const char* chosenRoot;
        Names expected;
    };
    const Case cases[] = {
        {"empty history",
         {},
         "C:\\QDR\\HART",
         {"C:\\QDR\\HART", "C:\\PLUGIN", "D:\\QDR\\HART", "/opt/tv/RaDuvav"}},
        {"entries in other case count",
         {"c:\\qdr\\hart", "/OPT/TV/raduvav"},
         "D:\\QDR\\HART",
         {"c:\\qdr\\hart", "/OPT/TV/raduvav", "D:\\QDR\\HART", "C:\\PLUGIN"}},
        {"duplicates of the file are kept",
         {"/data", "/data"},
         "D:\\QDR\\HART",
         {"/data", "/data", "D:\\QDR\\HART", "C:\\PLUGIN", "C:\\QDR\\HART", "/opt/tv/RaDuvav"}},
        {"a bare RaDuvav of an older history is not the summary folder",
         {"RaDuvav"},
         "C:\\QDR\\HART",
         {"RaDuvav", "C:\\QDR\\HART", "C:\\PLUGIN", "D:\\QDR\\HART", "/opt/tv/RaDuvav"}},
    };
    for (const Case& c : cases) {
        trend::RootFolderBox box;
        box.Items = trend::CompactStringList(c.history);
        box.SeedFolderHistory(c.chosenRoot, "/opt/tv/RaDuvav");
        EXPECT_EQ(box.Items.toVector(), c.expected) << c.name;
    }
}

// "c:\plugin" matches the existing "C:\PLUGIN" ignoring case, so nothing is added. The empty text
// is added once, and the second empty call finds it already there. "C:\Data" is new and goes at
// the end.
TEST(RootFolderBox, LeavingTheBoxAddsItsTextOnceEvenWhenEmpty) {
    trend::RootFolderBox box;
    box.Items = {"C:\\PLUGIN"};
    box.Text = "c:\\plugin";
    box.addTextToHistory();
    box.Text = "";
    box.addTextToHistory();
    box.addTextToHistory();
    box.Text = "C:\\Data";
    box.addTextToHistory();
    EXPECT_EQ(box.Items.toVector(), (Names{"C:\\PLUGIN", "", "C:\\Data"}));
    EXPECT_EQ(box.IndexOf(""), 1);
}

// With no entry selected, deleting changes nothing. After the selected "/b" is removed, Text still
// shows "/b", so leaving the box puts it back at the end.
TEST(RootFolderBox, DeletingTheShownEntryKeepsTheTextWhichLeavingAddsAgain) {
    trend::RootFolderBox box;
    box.Items = {"/a", "/b"};
    box.Text = "/b";
    box.deleteSelectedEntry();  // nothing selected
    EXPECT_EQ(box.Items.size(), 2u);
    box.ItemIndex = 1;
    box.deleteSelectedEntry();
    EXPECT_EQ(box.Items.toVector(), (Names{"/a"}));
    EXPECT_EQ(box.Text, "/b");
    box.addTextToHistory();
    EXPECT_EQ(box.Items.toVector(), (Names{"/a", "/b"}));
}

// The setup folder is "SETUP" beside the program file. Both files take the program's file name
// without its extension, and a name without an extension is used whole.
TEST(SetupFiles, FilesAreNamedAfterTheProgramInItsSetupFolder) {
    const trend::SetupFiles files = trend::SetupFiles::ForProgram("/opt/tv/Viewer.exe");
    EXPECT_EQ(files.setupFolder(), "/opt/tv/SETUP");
    EXPECT_EQ(files.historyFile(), "/opt/tv/SETUP/Viewer.csv");
    EXPECT_EQ(files.settingsFile(), "/opt/tv/SETUP/Viewer.ini");
    EXPECT_EQ(trend::SetupFiles::ForProgram("/usr/bin/trendviewer").settingsFile(),
              "/usr/bin/SETUP/trendviewer.ini");
}

// folder is declared before files, and members are built in declaration order, so folder.path()
// exists when files is made. SetUp creates only the SETUP folder, which leaves both files missing.
class SetupFilesTest : public ::testing::Test {
protected:
    trendtest::TempFolder folder;
    trend::SetupFiles files = trend::SetupFiles::ForProgram(folder.path() + "/Viewer");
    void SetUp() override { std::filesystem::create_directory(files.setupFolder()); }
};

// Missing files are not a problem: both calls return an empty optional. The seeded history is left
// untouched, but the root text is cleared, so a first start shows an empty root.
TEST_F(SetupFilesTest, FirstStartRestoresAnEmptyRootAndLeavesTheHistoryAlone) {
    trend::RootFolderBox box;
    box.Items = {"seeded"};
    box.Text = "C:\\QDR\\HART";
    EXPECT_FALSE(files.LoadFolderHistory(box));
    EXPECT_FALSE(files.ReadSettings(box));
    EXPECT_EQ(box.Items.toVector(), (Names{"seeded"}));
    EXPECT_EQ(box.Text, "");
}

// The root is written exactly as typed, with its blanks and the raw 0xE9 byte. The history becomes
// one CR LF line per entry, duplicates and the empty entry included. On the next start the history
// comes back unchanged, and the value read back loses its surrounding blanks through the INI
// reading rules.
TEST_F(SetupFilesTest, CloseWritesTheRootAndTheHistoryThatTheNextStartRestores) {
    trend::RootFolderBox box;
    box.Items = {"/data", "", "/data", "C:\\PLUGIN", "/root\xE9"};
    box.Text = " /typed\xE9 ";
    const trend::SaveOnCloseResult closed = files.saveOnClose(box);
    EXPECT_TRUE(closed.problems.empty());
    EXPECT_TRUE(closed.historyWritten);
    EXPECT_EQ(trendtest::readFile(files.settingsFile()),
              "[SETUP]\r\nLASTPOSITION= /typed\xE9 \r\n");
    EXPECT_EQ(trendtest::readFile(files.historyFile()),
              "/data\r\n\r\n/data\r\nC:\\PLUGIN\r\n/root\xE9\r\n");

    trend::RootFolderBox next;
    files.LoadFolderHistory(next);
    files.ReadSettings(next);
    EXPECT_EQ(next.Items, box.Items);
    EXPECT_EQ(next.Text, "/typed\xE9");
}

// The history is read from a UTF-16 LE file with a mark, so saving it must write the mark, the
// UTF-16 units and CR LF again, with the new entry appended in the same form.
TEST_F(SetupFilesTest, HistoryReadWithAMarkIsWrittenBackWithIt) {
    const std::string bytes("\xFF\xFE/\0a\0\r\0\n\0", 10);
    {
        std::ofstream out(files.historyFile(), std::ios::binary);
        out << bytes;
    }
    trend::RootFolderBox box;
    files.LoadFolderHistory(box);
    EXPECT_EQ(box.Items.toVector(), (Names{"/a"}));
    box.Items.push_back("/b");
    files.saveOnClose(box);
    EXPECT_EQ(trendtest::readFile(files.historyFile()), bytes + std::string("/\0b\0\r\0\n\0", 8));
}

// A file that cannot be written is reported by name, and the other is written all the same.
TEST_F(SetupFilesTest, FileThatCannotBeWrittenIsReportedAndTheOtherWrittenAllTheSame) {
    trend::RootFolderBox box;
    box.Items = {"/kept"};
    box.Text = "/kept";
    {
        // A folder where the settings file should be gives the "not a regular file" message, the
        // same one IniFile raises.
        std::filesystem::create_directory(files.settingsFile());  // a folder in its place
        const trend::SaveOnCloseResult closed = files.saveOnClose(box);
        EXPECT_EQ(closed.problems,
                  (Names{files.settingsFile() +
                         " is not a regular file; it is neither read nor written."}));
        EXPECT_TRUE(closed.historyWritten);
        EXPECT_EQ(trendtest::readFile(files.historyFile()), "/kept\r\n");
        std::filesystem::remove(files.settingsFile());
    }
    {
        // The history file is made read-only after the first close wrote it, so the second close
        // must fail on it and leave the earlier "/kept" line in place.
        ASSERT_EQ(::chmod(files.historyFile().c_str(), 0444), 0);
        box.Items.push_back("/new");
        const trend::SaveOnCloseResult closed = files.saveOnClose(box);
        EXPECT_EQ(closed.problems, (Names{files.historyFile() + " に書き込めません."}));
        EXPECT_FALSE(closed.historyWritten);
        EXPECT_EQ(trendtest::readFile(files.historyFile()), "/kept\r\n") << "not replaced";
        EXPECT_EQ(trendtest::readFile(files.settingsFile()), "[SETUP]\r\nLASTPOSITION=/kept\r\n");
    }
}

TEST_F(SetupFilesTest, MissingSetupFolderFailsBothWritesWithoutAnException) {
    std::filesystem::remove(files.setupFolder());
    trend::RootFolderBox box;
    box.Text = "/x";
    // saveOnClose turns both write failures into problems instead of throwing, so closing never
    // stops part way.
    const trend::SaveOnCloseResult closed = files.saveOnClose(box);
    EXPECT_EQ(closed.problems.size(), 2u);
    EXPECT_FALSE(closed.historyWritten);
}

// A pipe in a file's place is said to be skipped at start-up and left alone at close, so that
// closing never waits for a reader of it; the other file is read and written as usual.
TEST_F(SetupFilesTest, PipeInPlaceOfAFileIsSkippedAtStartAndAtClose) {
    // The history path is a pipe, and the settings file is ordinary.
    ASSERT_EQ(::mkfifo(files.historyFile().c_str(), 0600), 0);
    {
        std::ofstream out(files.settingsFile(), std::ios::binary);
        out << "[SETUP]\r\nLASTPOSITION=/data\r\n";
    }
    trend::RootFolderBox box;
    // The problem is given at start-up, with the extra sentence saying the program starts without
    // the file and leaves it alone.
    const std::optional<std::string> problem = files.LoadFolderHistory(box);
    ASSERT_TRUE(problem);
    EXPECT_EQ(*problem, files.historyFile() +
                            " is not a regular file; it is neither read nor written. The program "
                            "starts without it and leaves it as it is.");
    EXPECT_FALSE(files.ReadSettings(box));
    EXPECT_EQ(box.Text, "/data");
    box.Items = {"/seeded"};
    box.Text = "/other";
    const trend::SaveOnCloseResult closed = files.saveOnClose(box);
    // Close reports nothing for the pipe and leaves it in place, because start-up already told the
    // user about it. The settings file is still rewritten.
    EXPECT_TRUE(closed.problems.empty()) << "told once, at start-up";
    EXPECT_TRUE(std::filesystem::is_fifo(files.historyFile()));
    EXPECT_EQ(trendtest::readFile(files.settingsFile()), "[SETUP]\r\nLASTPOSITION=/other\r\n");
}

// A file too large for the memory there is: the message names it, the program goes on with the
// defaults, and the file is not replaced at close. The file is sparse: it takes no disk.
TEST_F(SetupFilesTest, FileTooLargeForTheMemoryIsNamedAndLeftAsItIs) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "an address-space limit does not work under AddressSanitizer";
#endif
    // size is 1 GiB (1 << 30). ftruncate extends the empty file to that size without writing data,
    // so the files use no disk, while reading one whole needs more memory than the 256 MiB limit
    // below allows.
    const off_t size = off_t{1} << 30;
    for (const std::string& path : {files.settingsFile(), files.historyFile()}) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, size), 0);
        ::close(fd);
    }
    // RunUnderMemoryLimit runs the lambda under a 256 MiB address-space limit and returns its
    // value, or kConditionUnavailable when no limit can be set. Codes 1 to 4 name the check that
    // failed.
    const int status = trendtest::RunUnderMemoryLimit(size_t{256} << 20, [&] {
        trend::RootFolderBox box;
        box.Items = {"/seeded"};
        const auto history = files.LoadFolderHistory(box);
        const auto settings = files.ReadSettings(box);
        const std::string said = " cannot be read: not enough memory to read it.";
        // rfind(prefix, 0) == 0 is a starts-with test, so a message may go on after the fixed
        // part.
        if (!history || history->rfind(files.historyFile() + said, 0) != 0) {
            return 1;
        }
        if (!settings || settings->rfind(files.settingsFile() + said, 0) != 0) {
            return 2;
        }
        if (box.Items.toVector() != Names{"/seeded"} || !box.Text.empty()) {
            return 3;
        }
        // The files could not be read, so close must neither report them nor replace them; the
        // size check after the child ends confirms this.
        return files.saveOnClose(box).problems.empty() ? 0 : 4;
    });
    if (status == trendtest::kConditionUnavailable) {
        GTEST_SKIP() << "no limit on the address space";
    }
    EXPECT_EQ(status, 0);
    for (const std::string& path : {files.settingsFile(), files.historyFile()}) {
        EXPECT_EQ(std::filesystem::file_size(path), static_cast<uintmax_t>(size)) << path;
    }
}

}  // namespace
