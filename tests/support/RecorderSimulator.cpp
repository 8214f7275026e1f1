/*
 * Makes the bytes of a recorded trend file and writes them to disk as a buffered recorder would.
 * RecordedDay builds the header and each row on demand, and keeps one position, taken_, that next,
 * nextLines and peekLine share. lineAt maps a stream offset to the line holding it and caches the
 * last row found. RecorderSimulator writes through one descriptor that startFile opens for
 * appending, and a buffer that write empties to the file only when it holds exactly blockBytes_. A
 * failing system call throws std::runtime_error carrying errno's text.
 */
#include "RecorderSimulator.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "Mydatetimeunit.h"

namespace trendtest {
namespace {

// errno is read when the exception is built, so this must be called right after the failing call,
// before anything else can change errno.
[[noreturn]] void failed(const std::string& what, const std::string& path) {
    throw std::runtime_error(what + " " + path + ": " + std::strerror(errno));
}

}  // namespace

RecordedDay::RecordedDay(std::string device, std::string start, int intervalSeconds, int columns,
                         long holeAfterRow)
    : device_(std::move(device)),
      start_(std::move(start)),
      interval_(intervalSeconds),
      columns_(columns),
      holeAfterRow_(holeAfterRow) {}

// The column line names the first three columns PV, SV and MV and later ones by their one-based
// number; columns_ 5 gives "Date Time,PV,SV,MV,C4,C5".
std::string RecordedDay::header() const {
    std::string columns = "Date Time";
    const char* names[] = {"PV", "SV", "MV"};
    for (int c = 0; c < columns_; ++c) {
        columns += "," + (c < 3 ? std::string(names[c]) : "C" + std::to_string(c + 1));
    }
    return "HART diagnostic trend\r\nDevice," + device_ + "\r\n" + device_ + " K\xc3\xbchler " +
           start_ + "\r\n" + columns + "\r\n";
}

std::string RecordedDay::row(long index) const {
    // Rows after holeAfterRow_ move an hour later; with holeAfterRow_ 2 and interval 60, row 3
    // lies 180 + 3600 seconds after start. A negative holeAfterRow_ means no hole.
    const long long hole = holeAfterRow_ >= 0 && index > holeAfterRow_ ? 3600 : 0;
    const trend::TDateTime time = trend::IncSecond(
        trend::ParseDateTimeText(start_), static_cast<long long>(index) * interval_ + hole);
    std::string line = trend::FormatDateTime("yyyy'/'mm'/'dd hh':'nn':'ss", time);
    for (int c = 0; c < columns_; ++c) {
        // Rows 7, 20, 33 and so on (index leaving 7 over by 13) hold the null mark N in the second
        // column in place of a number.
        if (c == 1 && index % 13 == 7) {
            line += ",N";
            continue;
        }
        // Short decimal texts, as a recorder writes them: 55, 67.5, 12.25 ...
        const long tenths = (index * 37 + c * 211) % 1000;
        char value[32];
        // Column 2 divides by 4, the others by 10: row 1 column 0 gives tenths 37, printed 3.7;
        // row 0 column 2 gives 422, printed 105.5.
        std::snprintf(value, sizeof value, ",%g", static_cast<double>(tenths) / (c == 2 ? 4 : 10));
        line += value;
    }
    return line + ",Z\xc3\xa9ro \xe9\r\n";
}

void RecordedDay::lineAt(uint64_t offset, std::string& line, uint64_t& lineStart) const {
    const std::string head = header();
    // All header offsets map to the whole header starting at 0; peekLine then cuts out the header
    // line that holds taken_.
    if (offset < head.size()) {
        line = head;  // the header as one piece: offsets within it are all that matter
        lineStart = 0;
        return;
    }
    long index = 0;
    uint64_t at = head.size();
    // The cache is used only when it starts at or before offset, since rows are found by walking
    // forward; an earlier offset walks again from row 0.
    if (cachedRow_ >= 0 && cachedStart_ <= offset) {
        index = cachedRow_;
        at = cachedStart_;
    }
    // Each row is built anew to learn its length. Rows never end and none is empty, so every
    // offset lies in some row and the loop stops.
    for (;; ++index) {
        std::string text = row(index);
        if (offset < at + text.size()) {
            line = std::move(text);
            lineStart = at;
            cachedRow_ = index;
            cachedStart_ = at;
            return;
        }
        at += text.size();
    }
}

std::string RecordedDay::next(size_t bytes) {
    std::string out;
    while (out.size() < bytes) {
        std::string line;
        uint64_t lineStart = 0;
        lineAt(taken_, line, lineStart);
        // from is where taken_ falls inside the found line; take stops at whichever comes first,
        // the request or the line end, so a request may end mid-line or mid-character and the next
        // call goes on from there.
        const size_t from = static_cast<size_t>(taken_ - lineStart);
        const size_t take = std::min(bytes - out.size(), line.size() - from);
        out.append(line, from, take);
        taken_ += take;
    }
    return out;
}

std::string RecordedDay::nextLines(long count) {
    std::string out;
    for (long i = 0; i < count; ++i) {
        // The first step takes the rest of the line begun, and each step inside the header takes
        // one header line. peekLine leaves taken_ as it is, so calling it twice gives the same
        // text.
        out += peekLine();
        taken_ += peekLine().size();
    }
    return out;
}

std::string RecordedDay::peekLine() const {
    std::string line;
    uint64_t lineStart = 0;
    lineAt(taken_, line, lineStart);
    // A line starting at 0 is the header. Every header line ends in CR LF, so find always meets a
    // line end; taken_ 0 gives the title line with its CR LF.
    if (lineStart == 0 && taken_ < line.size()) {
        // Within the header: up to the end of the header line that holds taken_.
        const size_t end = line.find('\n', static_cast<size_t>(taken_));
        return line.substr(static_cast<size_t>(taken_), end + 1 - static_cast<size_t>(taken_));
    }
    return line.substr(static_cast<size_t>(taken_ - lineStart));
}

RecorderSimulator::RecorderSimulator(size_t blockBytes) : blockBytes_(blockBytes) {}

// Errors of the last flush are swallowed, since an exception must not leave a destructor.
RecorderSimulator::~RecorderSimulator() {
    try {
        close();
    } catch (const std::exception&) {
    }
}

void RecorderSimulator::close() {
    if (fd_ >= 0) {
        flush();
        ::close(fd_);
        fd_ = -1;
    }
}

void RecorderSimulator::startFile(const std::string& path) {
    close();
    path_ = path;
    // O_TRUNC empties a file already there; O_APPEND puts each write at the current end, so after
    // cut or appendHole later writes land behind the new end.
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        failed("cannot create", path);
    }
}

void RecorderSimulator::writeToFile(const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd_, data, size);
        // An interrupted write is tried again. A partial write moves data and size on, so the loop
        // ends only when every byte is out.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            failed("cannot write", path_);
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
}

void RecorderSimulator::write(std::string_view text) {
    while (!text.empty()) {
        // take is what still fits: with 4096-byte blocks, 4000 buffered and 200 given, 96 fill the
        // block, one write of 4096 goes out and 104 stay buffered.
        const size_t take = std::min(blockBytes_ - buffer_.size(), text.size());
        buffer_.append(text.substr(0, take));
        text.remove_prefix(take);
        if (buffer_.size() == blockBytes_) {
            writeToFile(buffer_.data(), buffer_.size());
            buffer_.clear();
        }
    }
}

void RecorderSimulator::flush() {
    if (!buffer_.empty()) {
        writeToFile(buffer_.data(), buffer_.size());
        buffer_.clear();
    }
}

void RecorderSimulator::cut(uint64_t bytes) {
    // The buffer is dropped first, so bytes held back cannot reappear after the cut.
    buffer_.clear();
    if (::ftruncate(fd_, static_cast<off_t>(bytes)) != 0) {
        failed("cannot cut", path_);
    }
}

void RecorderSimulator::replace(std::string_view text) {
    buffer_.clear();
    const std::string beside = path_ + ".new";
    // The new file is opened before the old descriptor is closed, and it is written in full before
    // the rename, so whoever opens path sees either the old file or the whole new one.
    const int fd =
        ::open(beside.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        failed("cannot create", beside);
    }
    ::close(fd_);
    fd_ = fd;
    writeToFile(text.data(), text.size());
    if (::rename(beside.c_str(), path_.c_str()) != 0) {
        failed("cannot rename over", path_);
    }
}

void RecorderSimulator::appendHole(uint64_t bytes) {
    flush();
    // The flush comes first so buffered bytes count in fileBytes. Growing with ftruncate adds zero
    // bytes at the end.
    if (::ftruncate(fd_, static_cast<off_t>(fileBytes() + bytes)) != 0) {
        failed("cannot grow", path_);
    }
}

uint64_t RecorderSimulator::fileBytes() const {
    struct stat info {};
    // No open file, or a failed fstat, reads as 0 bytes, the same as an empty file.
    if (fd_ < 0 || ::fstat(fd_, &info) != 0) {
        return 0;
    }
    return static_cast<uint64_t>(info.st_size);
}

}  // namespace trendtest
