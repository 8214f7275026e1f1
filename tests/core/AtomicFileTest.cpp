/*
 * Checks the two ways of writing a file: WriteThroughTemporaryFile, which hands a FILE stream to a
 * callback, and ReplaceFileContents, which writes a string and reports failure through a reason
 * string. For a regular file the old contents stay until the callback has finished, so a failed
 * callback leaves the old file and no temporary behind. Links are followed to the file they name,
 * an existing file keeps its mode, and pipes and device nodes are written directly.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "AtomicFile.h"
#include "TrendErrors.h"
#include "TrendFileFixtures.h"

namespace fs = std::filesystem;

namespace {

std::string contentsOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeText(const std::string& path, const std::string& text) {
    trend::WriteThroughTemporaryFile(
        path, [&](std::FILE* out) { std::fwrite(text.data(), 1, text.size(), out); });
}

std::vector<std::string> entriesOf(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // Sorted, since directory_iterator gives no fixed order and whole listings are compared.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(AtomicFile, ReplacingALinkWritesTheFileItPointsTo) {
    trendtest::TempFolder folder;
    const std::string target = folder.write("shared/Viewer.ini", "old");
    const std::string link = folder.path() + "/Viewer.ini";
    // The link points at a file in a subfolder, so a write that replaced the link itself would
    // leave the target at 'old'.
    fs::create_symlink(target, link);
    std::string reason;
    ASSERT_TRUE(trend::ReplaceFileContents(link, "new", &reason)) << reason;
    EXPECT_TRUE(fs::is_symlink(link)) << "the link stays a link";
    EXPECT_EQ(contentsOf(target), "new");

    const std::string dangling = folder.path() + "/Dangling.ini";
    // A relative link to a file not yet there: the file is made where the link points, inside
    // shared beside the link.
    fs::create_symlink("shared/New.ini", dangling);
    ASSERT_TRUE(trend::ReplaceFileContents(dangling, "made", &reason)) << reason;
    EXPECT_TRUE(fs::is_symlink(dangling));
    EXPECT_EQ(contentsOf(folder.path() + "/shared/New.ini"), "made");
}

// Whatever lies at a name a temporary file might take is never opened or replaced.
TEST(AtomicFile, AFileOrLinkPlantedBesideTheTargetIsLeftAlone) {
    trendtest::TempFolder folder;
    const std::string victim = folder.write("victim.txt", "precious");
    const std::string output = folder.path() + "/out.csv";
    // A link at out.csv.part and a file at out.csv.tmp sit where a temporary might be named;
    // neither may be followed or overwritten.
    fs::create_symlink(victim, output + ".part");
    folder.write("out.csv.tmp", "kept too");
    writeText(output, "summary");
    EXPECT_EQ(contentsOf(output), "summary");
    EXPECT_EQ(contentsOf(victim), "precious");
    EXPECT_TRUE(fs::is_symlink(output + ".part"));
    EXPECT_EQ(contentsOf(output + ".tmp"), "kept too");
    // Only the four names remain, so the temporary that was used is no longer in the folder.
    EXPECT_EQ(entriesOf(folder.path()),
              (std::vector<std::string>{"out.csv", "out.csv.part", "out.csv.tmp", "victim.txt"}))
        << "no temporary file is left";
}

TEST(AtomicFile, AReplacedFileKeepsItsModeANewOneTakesTheUsualMode) {
    trendtest::TempFolder folder;
    const std::string existing = folder.write("Viewer.csv", "old");
    // An unusual mode, so keeping it cannot happen by chance.
    ASSERT_EQ(::chmod(existing.c_str(), 0640), 0);
    writeText(existing, "new");
    struct stat info {};
    ASSERT_EQ(::stat(existing.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);

    // umask can only be read by setting it, so it is set and put straight back; with mask 022 a
    // new file gets 0666 & ~022, which is 0644.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    const std::string fresh = folder.path() + "/Fresh.csv";
    writeText(fresh, "new");
    ASSERT_EQ(::stat(fresh.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0666u & ~mask);
}

TEST(AtomicFile, AFailedWriteLeavesTheFileAsItWasAndNoTemporary) {
    trendtest::TempFolder folder;
    const std::string path = folder.write("out.csv", "old");
    // Both exceptions come out of the call with their own types, and neither leaves a trace in the
    // folder.
    EXPECT_THROW(trend::WriteThroughTemporaryFile(
                     path, [](std::FILE*) { throw trend::WriteError("disk gone"); }),
                 trend::WriteError);
    EXPECT_THROW(trend::WriteThroughTemporaryFile(
                     path, [](std::FILE*) { throw std::runtime_error("not a write error"); }),
                 std::runtime_error);
    EXPECT_EQ(contentsOf(path), "old");
    EXPECT_EQ(entriesOf(folder.path()), std::vector<std::string>{"out.csv"});

    try {
        // The folder named does not exist; the message is expected to show the escape byte in it
        // as the text \x1b, followed by the system's reason.
        writeText(folder.path() + "/missing\x1b/out.csv", "x");
        ADD_FAILURE() << "a file in a missing folder was written";
    } catch (const trend::WriteError& error) {
        EXPECT_NE(std::string(error.what()).find("missing\\x1b/out.csv: No such file or directory"),
                  std::string::npos)
            << error.what();
    }
}

// A pipe, and device nodes of this test's own (never the system's /dev), are written as
// they are and stay what they were.
TEST(AtomicFile, ATargetThatIsNoRegularFileIsWrittenDirectly) {
    trendtest::TempFolder folder;
    const std::string fifo = folder.path() + "/pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string received;
    // Opening a pipe for writing blocks until a reader opens it, so the reader runs on its own
    // thread before the write.
    std::thread reader([&] { received = contentsOf(fifo); });
    writeText(fifo, "through the pipe");
    reader.join();
    EXPECT_EQ(received, "through the pipe");
    EXPECT_TRUE(fs::is_fifo(fifo));

    const std::string full = folder.path() + "/full";
    const std::string null = folder.path() + "/null";
    // Making device nodes usually needs privileges, so the test skips when mknod fails.
    if (::mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0 ||
        ::mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
        GTEST_SKIP() << "device nodes cannot be made here: " << std::strerror(errno);
    }
    // The node named null takes the write and stays a character device.
    writeText(null, "gone");
    EXPECT_TRUE(fs::is_character_file(null)) << "the node is not replaced by a file";
    try {
        // The write to the node named full fails for lack of space, and that failure comes back as
        // a WriteError carrying the system's message.
        writeText(full, "too much");
        ADD_FAILURE() << "a write to a full device succeeded";
    } catch (const trend::WriteError& error) {
        EXPECT_NE(std::string(error.what()).find("No space left on device"), std::string::npos)
            << error.what();
    }
    EXPECT_TRUE(fs::is_character_file(full));
}

}  // namespace
