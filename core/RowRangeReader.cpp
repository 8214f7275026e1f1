#include "RowRangeReader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "FastRowParser.h"

namespace trend {
namespace {

// The piece read at a time while looking for a range's first line.
constexpr size_t kScanBytes = 64 << 10;
constexpr uint64_t kNoRange = static_cast<uint64_t>(-1);

// Reads up to size bytes at offset; fewer only at the file's end.
size_t readAt(int fd, char* to, size_t size, uint64_t offset) {
    size_t got = 0;
    while (got < size) {
        const ssize_t n = ::pread(fd, to + got, size - got, static_cast<off_t>(offset + got));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw std::runtime_error(std::strerror(errno));
        }
        if (n == 0) {
            break;
        }
        got += static_cast<size_t>(n);
    }
    return got;
}

// Where the first line starting at or after begin starts: begin itself when the byte before it
// ends a line. kNoRange when the file ends first, or when no line starts within
// kMaxLineBytes (the range before then holds a line too long to read).
uint64_t firstLineStart(int fd, uint64_t begin, std::vector<char>& scratch) {
    char before = 0;
    if (readAt(fd, &before, 1, begin - 1) == 0) {
        return kNoRange;
    }
    if (before == '\n') {
        return begin;
    }
    scratch.resize(kScanBytes);
    for (uint64_t at = begin; at - begin <= kMaxLineBytes;) {
        const size_t got = readAt(fd, scratch.data(), scratch.size(), at);
        const void* newline = std::memchr(scratch.data(), '\n', got);
        if (newline != nullptr) {
            return at + static_cast<uint64_t>(static_cast<const char*>(newline) - scratch.data()) +
                   1;
        }
        if (got < scratch.size()) {
            return kNoRange;
        }
        at += got;
    }
    return kNoRange;
}

}  // namespace

RowRangeReader::RowRangeReader(int fd, uint64_t start, RowParsing parsing, unsigned threads,
                               size_t rangeBytes)
    : fd_(fd), start_(start), rangeBytes_(std::max<size_t>(rangeBytes, 1)), parsing_(parsing) {
    const unsigned workers = threads > 1 ? threads : 0;
    slots_.resize(workers > 0 ? workers + 2 : 1);
    readyIndex_.assign(slots_.size(), kNoRange);
    threads_.reserve(workers);
    try {
        for (unsigned t = 0; t < workers; ++t) {
            threads_.emplace_back([this] { work(); });
        }
    } catch (const std::system_error&) {
        // Fewer threads, or none, when the system gives no more: the ranges are the same.
        if (threads_.empty()) {
            slots_.resize(1);
        }
    } catch (...) {
        stopThreads();
        throw;
    }
}

RowRangeReader::~RowRangeReader() {
    stopThreads();
}

void RowRangeReader::stopThreads() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    slotFree_.notify_all();
    for (std::thread& thread : threads_) {
        thread.join();
    }
    threads_.clear();
}

void RowRangeReader::readRange(uint64_t index, LineRange& range) const {
    range.lines.clear();
    range.completeEnd = 0;
    range.endedMidLine = false;
    range.atEnd = false;
    range.error = nullptr;
    range.readFailure.clear();
    range.tooLongLine = LineRange::kNotTooLong;
    try {
        const uint64_t begin = start_ + index * rangeBytes_;
        const uint64_t limit = begin + rangeBytes_;
        // Read past the range's end at first, to finish its last line.
        const size_t slack = std::max<size_t>(rangeBytes_ / 16, 256);
        const uint64_t first = index == 0 ? begin : firstLineStart(fd_, begin, range.bytes);
        if (first == kNoRange) {
            range.atEnd = true;
            return;
        }
        if (first >= limit) {
            return;  // a line that started before runs over the whole range
        }
        std::vector<char>& bytes = range.bytes;
        bytes.resize(static_cast<size_t>(limit - first) + slack);
        size_t got = readAt(fd_, bytes.data(), bytes.size(), first);
        bool eof = got < bytes.size();
        // Lines as (offset, length) first: the buffer may still grow.
        std::vector<std::pair<size_t, size_t>>& spans = range.spans;
        spans.clear();
        size_t pos = 0;
        while (first + pos < limit && pos < got) {
            const void* newline = std::memchr(bytes.data() + pos, '\n', got - pos);
            if (newline != nullptr) {
                const size_t stop =
                    static_cast<size_t>(static_cast<const char*>(newline) - bytes.data()) + 1;
                spans.emplace_back(pos, stop - pos);
                pos = stop;
                range.completeEnd = first + pos;
                continue;
            }
            if (eof) {
                range.endedMidLine = true;
                if (parsing_.takeUnfinishedLine) {
                    spans.emplace_back(pos, got - pos);
                }
                pos = got;
                break;
            }
            if (got - pos >= kMaxLineBytes) {
                range.tooLongLine = spans.size();
                break;
            }
            // The line runs on past what was read: read as much again.
            bytes.resize(std::max(bytes.size() * 2, got + slack));
            const size_t more = readAt(fd_, bytes.data() + got, bytes.size() - got, first + got);
            got += more;
            eof = got < bytes.size();
        }
        range.atEnd = eof && pos >= got && range.tooLongLine == LineRange::kNotTooLong;
        range.lines.reserve(spans.size());
        for (const auto& [offset, length] : spans) {
            range.lines.push_back(DropLineEnd(std::string_view(bytes.data() + offset, length)));
        }
        parse(range);
    } catch (const std::runtime_error& failure) {
        range.readFailure = failure.what();
        range.lines.clear();
    } catch (...) {
        range.error = std::current_exception();
        range.lines.clear();
    }
}

void RowRangeReader::parse(LineRange& range) const {
    ParseFastRows(parsing_, range.lines, range.rows);
}

void ParseFastRows(const RowParsing& parsing, const std::vector<std::string_view>& lines,
                   ParsedRows& rows) {
    const size_t count = lines.size();
    const size_t n = parsing.seriesCount;
    rows.fast.assign(count, 0);
    if (!parsing.fastRoad) {
        return;
    }
    rows.times.resize(count);
    rows.taken.resize(count);
    const auto longEnough = [n](std::string_view line) { return line.size() >= 2 * n; };
    rows.stride = static_cast<size_t>(std::count_if(lines.begin(), lines.end(), longEnough));
    // The value arrays keep their size from range to range; only what the rows take counts.
    if (rows.values.size() < rows.stride * n) {
        rows.values.resize(rows.stride * n);
        rows.nulls.resize(rows.stride * n);
    }
    FastRowParser parser(parsing.decimalSeparator);
    uint32_t taken = 0;
    for (size_t r = 0; r < count; ++r) {
        const std::string_view line = lines[r];
        if (!longEnough(line)) {
            continue;  // too short for n values: the general road tells why
        }
        // Without series there is no value array to point into.
        double* values = n > 0 ? rows.values.data() + taken : nullptr;
        uint8_t* nulls = n > 0 ? rows.nulls.data() + taken : nullptr;
        if (parser.parse(line.data(), line.data() + line.size(), n, rows.times[r], values, nulls,
                         rows.stride)) {
            rows.fast[r] = 1;
            rows.taken[r] = taken++;
        }
    }
}

void RowRangeReader::work() {
    const uint64_t slots = slots_.size();
    for (;;) {
        uint64_t index = 0;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // The caller still holds the range it was given last.
            slotFree_.wait(lock, [&] {
                const uint64_t held = handedOver_ > 0 ? handedOver_ - 1 : 0;
                return stop_ || claimed_ > endRange_ || claimed_ < held + slots;
            });
            if (stop_ || claimed_ > endRange_) {
                return;
            }
            index = claimed_++;
        }
        LineRange& range = slots_[index % slots];
        readRange(index, range);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            readyIndex_[index % slots] = index;
            if (range.atEnd || range.error || !range.readFailure.empty() ||
                range.tooLongLine != LineRange::kNotTooLong) {
                endRange_ = std::min(endRange_, index);
            }
        }
        rangeReady_.notify_all();
    }
}

LineRange* RowRangeReader::next() {
    if (finished_) {
        return nullptr;
    }
    LineRange* range = nullptr;
    if (threads_.empty()) {
        range = &slots_[0];
        readRange(handedOver_++, *range);
    } else {
        const uint64_t slots = slots_.size();
        std::unique_lock<std::mutex> lock(mutex_);
        const uint64_t index = handedOver_;
        rangeReady_.wait(lock, [&] { return readyIndex_[index % slots] == index; });
        ++handedOver_;
        range = &slots_[index % slots];
        lock.unlock();
        slotFree_.notify_all();
    }
    finished_ = range->atEnd || range->error || !range->readFailure.empty() ||
                range->tooLongLine != LineRange::kNotTooLong;
    return range;
}

}  // namespace trend
