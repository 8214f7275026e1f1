/*
 * Reads the complete lines appended to a followed file since the last look, and tells whether a
 * file's first lines are complete. read opens the file afresh at each look. It judges from device,
 * inode, size and the bytes before the last complete line end whether it is still the same file.
 * It then scans from where the last look stopped, in pieces of kPieceBytes, and hands each piece's
 * complete lines to take, moving the position on only after take returns. piece_, longLine_ and
 * lines_ are buffers kept between looks.
 */
#include "AppendedLineReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "PlatformPath.h"
#include "TextLines.h"
#include "TrendErrors.h"

namespace trend {
namespace {

// The bytes just before completeEnd that serve as the file's fingerprint: a file with other bytes
// at that spot counts as replaced.
constexpr size_t kEndMarkBytes = 32;

struct FileDescriptor {
    int fd = -1;
    ~FileDescriptor() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

// Up to size bytes at offset; fewer only at the file's end. -1 with errno on failure.
ssize_t readAt(int fd, char* into, size_t size, uint64_t offset) {
    // Loops because pread may return fewer bytes than asked; a short count comes back only when a
    // read returns 0 at the file's end.
    size_t got = 0;
    while (got < size) {
        const ssize_t n = ::pread(fd, into + got, size - got, static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR) {
            continue;  // a signal, not an error of the file
        }
        if (n < 0) {
            return -1;
        }
        if (n == 0) {
            break;
        }
        got += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(got);
}

std::string endMarkAt(int fd, uint64_t end) {
    const uint64_t from = end > kEndMarkBytes ? end - kEndMarkBytes : 0;
    std::string mark(static_cast<size_t>(end - from), '\0');
    const ssize_t got = readAt(fd, mark.data(), mark.size(), from);
    // A failed read leaves the mark empty.
    mark.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return mark;
}

[[noreturn]] void readingStopped(const FollowedPosition& at, long line) {
    // errno must still hold the failed read's code when this is called, as strerror reads it here.
    throw TrendReadError(at.path, line, std::string("reading stopped: ") + std::strerror(errno));
}

[[noreturn]] void noLineEnd(const FollowedPosition& at, long line) {
    throw TrendReadError(
        at.path, line,
        "no line end in " + std::to_string(kMaxLineBytes >> 20) + " MiB; this is not a trend file");
}

}  // namespace

void AppendedLineReader::markEnd(int fd, FollowedPosition& position) {
    position.endMark = endMarkAt(fd, position.completeEnd);
}

FileChange AppendedLineReader::read(FollowedPosition& at, const TakeLines& take, std::string& why) {
    const FileDescriptor file{
        ::open(ToFileSystemPath(at.path).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (file.fd < 0) {
        why = errno == ENOENT || errno == ENOTDIR ? "the file is gone" : std::strerror(errno);
        return FileChange::Lost;
    }
    struct stat info {};
    if (::fstat(file.fd, &info) != 0) {
        why = std::strerror(errno);
        return FileChange::Lost;
    }
    if (!S_ISREG(info.st_mode)) {
        why = S_ISDIR(info.st_mode) ? "it is a folder now" : "it is no longer a regular file";
        return FileChange::Lost;
    }
    const uint64_t size = static_cast<uint64_t>(info.st_size);
    // Another device or inode, a size below the last complete line end, or other bytes before that
    // end mean the file was swapped or rewritten.
    if (static_cast<uint64_t>(info.st_dev) != at.device ||
        static_cast<uint64_t>(info.st_ino) != at.inode || size < at.completeEnd ||
        endMarkAt(file.fd, at.completeEnd) != at.endMark) {
        return FileChange::Replaced;
    }
    if (size < at.scannedEnd) {
        at.scannedEnd = at.completeEnd;  // the line being written was cut: look at it afresh
    }
    // Bytes of an unfinished line that an earlier look scanned hold no line end and are not
    // scanned again; lineStart still points at that line's start.
    uint64_t scan = std::max(at.scannedEnd, at.completeEnd);
    uint64_t lineStart = at.completeEnd;
    bool grown = false;
    bool cut = false;  // the file was cut while it was read: the next look finds out
    if (scan < size && piece_.size() < kPieceBytes) {
        piece_.resize(kPieceBytes);
    }
    while (scan < size) {
        const size_t want = static_cast<size_t>(std::min<uint64_t>(kPieceBytes, size - scan));
        const ssize_t read = readAt(file.fd, piece_.data(), want, scan);
        if (read < 0) {
            readingStopped(at, at.completeLines + 1);
        }
        const size_t got = static_cast<size_t>(read);
        if (got == 0) {
            break;  // cut while read
        }
        lines_.clear();
        size_t from = 0;
        // Each line end closes a line that began at lineStart. lines_ holds views, which stay
        // valid only until piece_ or longLine_ is refilled, so take must not keep them.
        while (const void* found = std::memchr(piece_.data() + from, '\n', got - from)) {
            const size_t stop =
                static_cast<size_t>(static_cast<const char*>(found) - piece_.data()) + 1;
            const uint64_t end = scan + stop;
            const long lineNumber = at.completeLines + static_cast<long>(lines_.size()) + 1;
            // Checked for each line: a line of more than kMaxLineBytes bytes, its line end
            // included, stops the read.
            if (end - lineStart > kMaxLineBytes) {
                noLineEnd(at, lineNumber);
            }
            if (lineStart < scan) {
                // The line began in an earlier piece: only now, complete, is it read whole.
                longLine_.resize(static_cast<size_t>(end - lineStart));
                const ssize_t whole =
                    readAt(file.fd, longLine_.data(), longLine_.size(), lineStart);
                if (whole < 0) {
                    readingStopped(at, lineNumber);
                }
                // A short reread means the file shrank during the read. The lines found before it
                // in this piece are still handed over, and the next look resumes at lineStart.
                if (static_cast<size_t>(whole) != longLine_.size()) {
                    cut = true;
                    break;
                }
                lines_.push_back(DropLineEnd(std::string_view(longLine_.data(), longLine_.size())));
            } else {
                lines_.push_back(DropLineEnd(std::string_view(piece_.data() + from, stop - from)));
            }
            lineStart = end;
            from = stop;
        }
        if (!lines_.empty()) {
            // completeEnd and completeLines move only after take returns; when take throws, they
            // still point before this piece's lines.
            take(lines_);
            at.completeEnd = lineStart;
            at.completeLines += static_cast<long>(lines_.size());
            grown = true;
        }
        if (longLine_.size() > kPieceBytes) {
            std::vector<char>().swap(longLine_);  // not kept for the next look
        }
        if (cut) {
            scan = lineStart;
            break;
        }
        scan += got;
        // The unfinished tail already reaches the limit, so any later line end would make the line
        // too long; the read stops now instead of waiting for that line end.
        if (scan - lineStart >= kMaxLineBytes) {
            noLineEnd(at, at.completeLines + 1);  // its line end would make it too long
        }
    }
    at.scannedEnd = scan;
    // The mark is renewed only when completeEnd moved; otherwise the old one still describes the
    // same bytes.
    if (grown) {
        at.endMark = endMarkAt(file.fd, at.completeEnd);
    }
    return grown ? FileChange::Grown : FileChange::Unchanged;
}

bool HasCompleteLines(const std::string& path, long count) {
    const FileDescriptor file{
        ::open(ToFileSystemPath(path).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    struct stat info {};
    if (file.fd < 0 || ::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        return false;
    }
    char piece[16384];
    uint64_t offset = 0;
    long found = 0;
    // Lines longer than the reader takes count as complete: reading the file then says why.
    const uint64_t enough = static_cast<uint64_t>(count) * kMaxLineBytes;
    while (found < count && offset < enough) {
        const ssize_t got = readAt(file.fd, piece, sizeof piece, offset);
        // A read error, or the file's end before count line ends, gives false: with count 4, three
        // line ends and then the end is not yet complete.
        if (got <= 0) {
            return false;
        }
        found += static_cast<long>(std::count(piece, piece + got, '\n'));
        offset += static_cast<uint64_t>(got);
    }
    return true;
}

}  // namespace trend
