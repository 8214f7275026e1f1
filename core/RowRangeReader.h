#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "TextLines.h"

namespace trend {

// The data rows of a range as the fast road left them: line r's time, whether the fast road
// took it and, when it did, its place k among the rows taken. The values and null marks are
// held a column at a time: those of series i at i * stride + k. Only lines long enough to
// hold a value for every series get a place, two bytes a value at least, so the values of a
// range are no more than its bytes.
struct ParsedRows {
    std::vector<double> times;
    std::vector<uint8_t> fast;
    std::vector<uint32_t> taken;
    std::vector<double> values;
    std::vector<uint8_t> nulls;
    size_t stride = 0;
};

// A stretch of a file's lines, read and parsed ahead.
struct LineRange {
    static constexpr size_t kNotTooLong = static_cast<size_t>(-1);

    std::vector<char> bytes;
    std::vector<std::pair<size_t, size_t>> spans;  // the lines' places in bytes
    std::vector<std::string_view> lines;           // without their line ends
    ParsedRows rows;
    uint64_t completeEnd = 0;   // file offset just past the last line end read; 0: none
    bool endedMidLine = false;  // the file ends in a line without a line end
    bool atEnd = false;         // the file ends in this range
    // What ends the reading after the lines: the system's reason for a failed read, an
    // allocation failure, or the place of a line longer than kMaxLineBytes.
    std::string readFailure;
    std::exception_ptr error;
    size_t tooLongLine = kNotTooLong;
};

// How the lines are parsed ahead.
struct RowParsing {
    bool fastRoad = true;  // rows split loosely: the fast road may take them
    size_t seriesCount = 0;
    char decimalSeparator = '.';
    // A line without its line end at the file's end is a line; otherwise it waits for more.
    bool takeUnfinishedLine = true;
};

// The rows the fast road makes of lines (without their line ends).
void ParseFastRows(const RowParsing& parsing, const std::vector<std::string_view>& lines,
                   ParsedRows& rows);

// The lines of a file from an offset on, in ranges of rangeBytes that are read and parsed on
// `threads` threads at once and handed over in file order. A line belongs to the range it
// starts in, so the ranges and their rows are the same whatever the number of threads. At most
// threads + 2 ranges are held at once.
class RowRangeReader {
public:
    static constexpr size_t kRangeBytes = size_t{1} << 20;

    RowRangeReader(int fd, uint64_t start, RowParsing parsing, unsigned threads,
                   size_t rangeBytes = kRangeBytes);
    ~RowRangeReader();
    RowRangeReader(const RowRangeReader&) = delete;
    RowRangeReader& operator=(const RowRangeReader&) = delete;

    // The next range in file order; nullptr after the range in which the file ends. The range
    // stays valid until the next call.
    LineRange* next();

private:
    void readRange(uint64_t index, LineRange& range) const;
    void parse(LineRange& range) const;
    void work();
    void stopThreads();

    int fd_;
    uint64_t start_;
    size_t rangeBytes_;
    RowParsing parsing_;
    std::vector<LineRange> slots_;
    std::vector<uint64_t> readyIndex_;  // the range each slot holds, once read
    uint64_t handedOver_ = 0;           // ranges the caller has been given
    uint64_t claimed_ = 0;              // ranges the threads have started on
    uint64_t endRange_ = static_cast<uint64_t>(-1);
    bool finished_ = false;
    bool stop_ = false;
    std::mutex mutex_;
    std::condition_variable rangeReady_;
    std::condition_variable slotFree_;
    std::vector<std::thread> threads_;
};

}  // namespace trend
