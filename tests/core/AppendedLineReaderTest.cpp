/*
 * Checks AppendedLineReader, which follows a growing file from a FollowedPosition and hands each
 * newly completed line to a TakeLines callback. Each read call compares the file with the
 * position, updates the position in place and returns a FileChange, filling the reason string when
 * the file is lost. The helpers build a position as if the file had just been read to its end,
 * append bytes so they are on disk before the next look, and collect the lines handed on.
 * HasCompleteLines, tested last, tells whether a file already holds a given number of line ends.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "AppendedLineReader.h"
#include "RecorderSimulator.h"
#include "TextLines.h"
#include "TrendErrors.h"
#include "TrendFileFixtures.h"

using namespace trend;
using trendtest::TempFolder;

namespace {

// Where following a file that holds lines bytes starts.
FollowedPosition positionAtEnd(const std::string& path, long lines) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    FollowedPosition at;
    at.path = path;
    at.device = static_cast<uint64_t>(info.st_dev);
    at.inode = static_cast<uint64_t>(info.st_ino);
    // As if everything up to the current size had been read and counted as lines complete lines,
    // with nothing scanned beyond that.
    at.completeEnd = static_cast<uint64_t>(info.st_size);
    at.scannedEnd = at.completeEnd;
    at.completeLines = lines;
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The mark holds the last 32 bytes, or the whole file when it is shorter; for the 12-byte
    // files below that is all of it.
    at.endMark = bytes.substr(bytes.size() > 32 ? bytes.size() - 32 : 0);
    return at;
}

void append(const std::string& path, const std::string& bytes) {
    // The temporary stream is closed at the end of the statement, so the bytes are in the file
    // before the next read looks.
    std::ofstream(path, std::ios::binary | std::ios::app) << bytes;
}

// The lines handed on, and the most bytes of lines one call was given.
struct Taken {
    std::vector<std::string> lines;
    size_t calls = 0;
    size_t mostBytes = 0;

    // The callback captures this, so the Taken must outlive the read it is passed to; each call is
    // counted, and the sizes of its lines, given without line ends, are summed.
    AppendedLineReader::TakeLines take() {
        return [this](const std::vector<std::string_view>& given) {
            ++calls;
            size_t bytes = 0;
            for (std::string_view line : given) {
                lines.emplace_back(line);
                bytes += line.size();
            }
            mostBytes = std::max(mostBytes, bytes);
        };
    }
};

// The file grows as a recorder writes it; each step is one look. A half line waits and is not
// scanned again; a line longer than a piece comes whole once its end is there; many lines come
// a piece at a time, in order.
TEST(AppendedLineReader, HandsOnCompleteLinesAsTheFileGrows) {
    TempFolder folder;
    const std::string path = folder.write("f.csv", "h1\r\nh2\r\n");
    FollowedPosition at = positionAtEnd(path, 2);
    AppendedLineReader reader;
    // Two and a half pieces long, so this line can only be handed on whole across piece
    // boundaries.
    const std::string longLine(AppendedLineReader::kPieceBytes * 5 / 2, 'x');
    std::string many;
    std::vector<std::string> manyLines;
    // Enough CRLF-ended lines to span many pieces.
    for (int i = 0; i < 200000; ++i) {
        manyLines.push_back("2026/01/10 00:00:00," + std::to_string(i));
        many += manyLines.back() + "\r\n";
    }
    struct Step {
        const char* name;
        std::string append;
        FileChange change;
        std::vector<std::string> lines;
    };
    // Traced: 'a,1' lacks an end and waits; the next append ends it and completes b,2 with a bare
    // LF, leaving c waiting; c then grows by the long line and comes out as one line once CRLF
    // arrives.
    const std::vector<Step> steps = {
        {"nothing new", "", FileChange::Unchanged, {}},
        {"a half line waits", "a,1", FileChange::Unchanged, {}},
        {"its end brings it; the next half line waits",
         "\r\nb,2\nc",
         FileChange::Grown,
         {"a,1", "b,2"}},
        {"a line growing past a piece waits", longLine, FileChange::Unchanged, {}},
        {"and comes whole with its end", "\r\n", FileChange::Grown, {"c" + longLine}},
        {"many lines, over several pieces", many, FileChange::Grown, manyLines},
    };
    // Reader and position carry over from step to step; each step appends, then looks once.
    for (const Step& step : steps) {
        append(path, step.append);
        Taken taken;
        std::string why;
        EXPECT_EQ(reader.read(at, taken.take(), why), step.change) << step.name;
        EXPECT_EQ(taken.lines, step.lines) << step.name;
        // Even when nothing is handed on, all appended bytes have been scanned, so a waiting half
        // line is not read again at the next look.
        EXPECT_EQ(at.scannedEnd, std::filesystem::file_size(path)) << step.name;
        // No call is given more than a piece plus the longest line, so lines are handed on piece
        // by piece, not all at once.
        EXPECT_LE(taken.mostBytes, AppendedLineReader::kPieceBytes + longLine.size()) << step.name;
        if (step.lines.size() == manyLines.size()) {
            // Checked only for the many-lines step: at least one call per whole piece of its
            // bytes.
            EXPECT_GE(taken.calls, many.size() / AppendedLineReader::kPieceBytes) << step.name;
        }
    }
    // Two header lines; a,1, b,2 and the long c line; then the many lines.
    EXPECT_EQ(at.completeLines, static_cast<long>(2 + 3 + manyLines.size()));
    EXPECT_EQ(at.completeEnd, std::filesystem::file_size(path));
}

// truncate -s +N on the followed file: a run of bytes without a line end. Up to the line limit
// it may still become a line; one more byte cannot, and following is refused with the file
// and the line named, without holding the run.
TEST(AppendedLineReader, ARunWithoutALineEndIsRefusedAtTheLineLimit) {
    TempFolder folder;
    trendtest::RecorderSimulator recorder;
    recorder.startFile(folder.path() + "/run.csv");
    recorder.write("h1\nh2\nh3\nh4\nrow\n");
    recorder.flush();
    FollowedPosition at = positionAtEnd(recorder.path(), 5);
    AppendedLineReader reader;
    Taken taken;
    std::string why;
    // One byte short of the line limit: with a line end after it the run would still fit, so it
    // waits.
    recorder.appendHole(kMaxLineBytes - 1);
    EXPECT_EQ(reader.read(at, taken.take(), why), FileChange::Unchanged)
        << "with its line end it would just fit";
    // One more byte puts the run past the limit, which no later line end can undo.
    recorder.appendHole(1);
    try {
        reader.read(at, taken.take(), why);
        FAIL() << "a run longer than the line limit was taken";
    } catch (const TrendReadError& error) {
        EXPECT_EQ(error.file(), recorder.path());
        // The error names the followed file, the line the run would have been, and the limit.
        EXPECT_EQ(error.line(), 6);
        EXPECT_NE(std::string(error.what()).find("no line end in 64 MiB"), std::string::npos)
            << error.what();
    }
    // The refused run was never handed to the callback.
    EXPECT_TRUE(taken.lines.empty());
}

// What else can happen to a followed file between two looks.
TEST(AppendedLineReader, TellsAFileGoneReplacedOrCutFromOneThatGrew) {
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> change;
        FileChange expected;
        std::string why;
    };
    // Each case starts from 'row 1\nrow 2\n', 12 bytes and two lines read, then changes the file;
    // only the Lost cases fill in why, while Grown and Replaced leave it empty.
    const Case cases[] = {
        {"grown", [](const std::string& p) { append(p, "row 3\n"); }, FileChange::Grown, ""},
        {"deleted", [](const std::string& p) { std::filesystem::remove(p); }, FileChange::Lost,
         "the file is gone"},
        {"a folder in its place",
         [](const std::string& p) {
             std::filesystem::remove(p);
             std::filesystem::create_directory(p);
         },
         FileChange::Lost, "it is a folder now"},
        {"a pipe in its place",
         [](const std::string& p) {
             std::filesystem::remove(p);
             ::mkfifo(p.c_str(), 0600);
         },
         FileChange::Lost, "it is no longer a regular file"},
        {"another file renamed over it",
         [](const std::string& p) {
             // The new file repeats the old 12 bytes and adds a row, so its bytes alone look like
             // growth; only its being another file makes it Replaced.
             std::ofstream(p + ".new", std::ios::binary) << "row 1\nrow 2\nrow 3\n";
             std::filesystem::rename(p + ".new", p);
         },
         FileChange::Replaced, ""},
        {"cut short", [](const std::string& p) { std::filesystem::resize_file(p, 3); },
         FileChange::Replaced, ""},
        {"rewritten in place and grown past the lines read",
         [](const std::string& p) {
             // Opened with in as well, the stream does not truncate: it overwrites from the start
             // and grows the file to 18 bytes, longer than before but with its first 12 bytes
             // changed.
             std::ofstream(p, std::ios::binary | std::ios::in) << "ROW 1\nROW 2\nrow 3\n";
         },
         FileChange::Replaced, ""},
    };
    for (const Case& c : cases) {
        // A fresh folder, file and reader for each case, so no case sees another's change.
        TempFolder folder;
        const std::string path = folder.write("f.csv", "row 1\nrow 2\n");
        FollowedPosition at = positionAtEnd(path, 2);
        c.change(path);
        AppendedLineReader reader;
        Taken taken;
        std::string why;
        EXPECT_EQ(reader.read(at, taken.take(), why), c.expected) << c.name;
        EXPECT_EQ(why, c.why) << c.name;
    }
}

TEST(AppendedLineReader, HasCompleteLinesCountsLineEnds) {
    TempFolder folder;
    struct Case {
        const char* name;
        std::string bytes;
        bool complete;
    };
    // HasCompleteLines(path, 4) asks for at least four line ends; the cut and whole third lines
    // show that the bytes between ends do not matter, and five ends also count.
    const Case cases[] = {
        {"empty, as the recorder creates it", "", false},
        {"the header's last line without its end", "a\r\nb\r\nc \xc3\r\nd", false},
        {"the whole header", "a\r\nb\r\nc \xc3\xbc\r\nd\r\n", true},
        {"rows after it", "a\nb\nc\nd\n1\n2", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HasCompleteLines(folder.write("f.csv", c.bytes), 4), c.complete) << c.name;
    }
    // A missing file and a folder count as not complete rather than raising.
    EXPECT_FALSE(HasCompleteLines(folder.path() + "/missing.csv", 4));
    EXPECT_FALSE(HasCompleteLines(folder.path(), 4)) << "a folder";
}

}  // namespace
