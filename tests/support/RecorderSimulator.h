#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace trendtest {

// What a recorder writes into one trend file, as one stream of bytes: the header of a device's
// file, then rows one every intervalSeconds from start (with a hole of an hour after row
// holeAfterRow, when there is one), values from a fixed sequence with now and then a null mark,
// and a last field the reader does not use holding a two-byte character (UTF-8) and a Latin-1
// byte. The title line holds a two-byte character too.
class RecordedDay {
public:
    RecordedDay(std::string device, std::string start, int intervalSeconds, int columns = 3,
                long holeAfterRow = -1);

    std::string header() const;
    // Row index (from 0), its line end included.
    std::string row(long index) const;
    // The stream from the byte after what next() took so far: at most bytes of it.
    std::string next(size_t bytes);
    // The stream up to and including the line end of the count-th line from here (the rest of a
    // line begun counts as the first).
    std::string nextLines(long count);
    // The rest of the line begun (or the next line whole), without taking it.
    std::string peekLine() const;
    // The bytes taken so far, a prefix of the stream.
    uint64_t taken() const { return taken_; }

private:
    // The stream's line that starts at or holds byte offset: its text and where it starts.
    void lineAt(uint64_t offset, std::string& line, uint64_t& lineStart) const;

    std::string device_;
    std::string start_;
    int interval_;
    int columns_;
    long holeAfterRow_;
    uint64_t taken_ = 0;
    // Where lineAt last found a row, so that taking on does not count rows from the start.
    mutable long cachedRow_ = -1;
    mutable uint64_t cachedStart_ = 0;
};

// A recorder writing a trend file through the file system as the data-source application does:
// - text goes through a buffer of blockBytes, as through a C stream's: every full buffer
//   reaches the file in one write call of blockBytes, wherever it ends (in a line, in a
//   character), and the rest only with flush();
// - startFile creates the next file empty: its header comes with later writes;
// - a file can be cut, replaced by another, or given a run of bytes without a line end.
// Errors of the file system throw std::runtime_error.
class RecorderSimulator {
public:
    explicit RecorderSimulator(size_t blockBytes = 4096);
    ~RecorderSimulator();
    RecorderSimulator(const RecorderSimulator&) = delete;
    RecorderSimulator& operator=(const RecorderSimulator&) = delete;

    // Flushes and closes the file being written and creates path empty (or empties it).
    void startFile(const std::string& path);
    void write(std::string_view text);
    void flush();
    // Cuts the file to bytes; what is buffered is dropped.
    void cut(uint64_t bytes);
    // Puts a new file holding text in place of the one being written (written beside it and
    // renamed over it); what is buffered is dropped, and writing goes on into the new file.
    void replace(std::string_view text);
    // bytes zero bytes without a line end at the file's end, as `truncate -s +N` adds them: a
    // hole the file system need not store.
    void appendHole(uint64_t bytes);

    uint64_t fileBytes() const;
    size_t buffered() const { return buffer_.size(); }
    size_t blockBytes() const { return blockBytes_; }
    const std::string& path() const { return path_; }

private:
    void writeToFile(const char* data, size_t size);
    void close();

    size_t blockBytes_;
    std::string buffer_;
    std::string path_;
    int fd_ = -1;
};

}  // namespace trendtest
