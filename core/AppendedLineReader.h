#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace trend {

// How far a followed file has been read: up to the end of its last complete line.
struct FollowedPosition {
    std::string path;  // as it was opened
    uint64_t device = 0;
    uint64_t inode = 0;
    uint64_t completeEnd = 0;  // offset just past the last line end read
    long completeLines = 0;    // the lines before completeEnd
    // From completeEnd up to here the file holds no line end: a line still being written is
    // not scanned again at every look.
    uint64_t scannedEnd = 0;
    // The last bytes before completeEnd, to tell a file rewritten in place from one that grew.
    std::string endMark;
};

// What a look at a followed file found.
enum class FileChange {
    Unchanged,  // no new complete line
    Grown,      // new complete lines were handed on
    Replaced,   // another file at the path, one cut short or rewritten below completeEnd
    Lost,       // nothing readable at the path any more: gone, a folder, a device
};

// Reads what a followed file gained past its last complete line, in pieces of at most
// kPieceBytes, and hands the complete lines on in file order, a piece's lines at a time. A line
// still being written is left for a later look. Memory stays within one piece plus, for a line
// that began in an earlier piece, that line (at most kMaxLineBytes): a run of bytes without a
// line end is never held, and one of kMaxLineBytes or more is refused with a TrendReadError.
class AppendedLineReader {
public:
    static constexpr size_t kPieceBytes = size_t{1} << 20;
    // The lines without their line ends; they stay valid during the call.
    using TakeLines = std::function<void(const std::vector<std::string_view>& lines)>;

    // Moves position past each piece's lines once take has returned. why says what was lost.
    FileChange read(FollowedPosition& position, const TakeLines& take, std::string& why);

    // Notes position.endMark from the open file fd.
    static void markEnd(int fd, FollowedPosition& position);

private:
    std::vector<char> piece_;
    std::vector<char> longLine_;
    std::vector<std::string_view> lines_;
};

// Whether the file at path holds at least count complete lines (a recorder writes a new file's
// header some time after creating it). false when it cannot be read.
bool HasCompleteLines(const std::string& path, long count);

}  // namespace trend
