/*
 * Loads trend text files into a TrendDataSet: four header lines (the third gives the device title,
 * the fourth the column titles that set up the series), then one row per line with a date, a time
 * and a value per series. load walks the files that TrendRunHooks selects; readFile reads the
 * header with pread, then hands the data to RowRangeReader, which reads and parses ranges ahead on
 * several threads. Rows go through takeRows, which batches pre-parsed rows and sends the rest to
 * slowRow; timeRowAccepts applies decimation and inserts gap points. readFile records in tail_
 * where complete lines end, so readAppended can later take appended lines, first removing the
 * points of an unfinished last row.
 */
#include "TrendFileReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <thread>

#include "FastRowParser.h"
#include "MessageText.h"
#include "Mydatetimeunit.h"
#include "NumberText.h"
#include "PlatformPath.h"
#include "TextLines.h"
#include "TrendErrors.h"

namespace trend {
namespace {

// Header lines are read in pieces of this size.
constexpr size_t kHeaderPieceBytes = 64 << 10;

// Closes a file descriptor when it goes out of scope.
struct FileDescriptor {
    // -1 means no descriptor is owned, so the destructor closes nothing.
    int fd = -1;
    ~FileDescriptor() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

// The parse threads: TREND_READER_THREADS when it holds a whole number from 1 to 64, else
// every core.
unsigned readerThreadsFromEnvironment() {
    if (const char* text = std::getenv("TREND_READER_THREADS")) {
        char* end = nullptr;
        // end marks the first character strtol did not use, so the next test accepts only text
        // that is entirely a number: "8" gives 8, while "8x", "0" and "65" fall through.
        const long n = std::strtol(text, &end, 10);
        if (end != text && *end == '\0' && n >= 1 && n <= 64) {
            return static_cast<unsigned>(n);
        }
    }
    // hardware_concurrency may return 0 when it cannot tell, so the result is at least 1.
    return std::max(1u, std::thread::hardware_concurrency());
}

[[noreturn]] void outOfMemory(const std::string& openPath, long line) {
    throw TrendReadError(openPath, std::max(line, 1L),
                         "not enough memory to read on; the rows before stay loaded");
}

}  // namespace

// Per-file state: lineNumber counts the lines taken so far, so errors name the next or current
// line; unopenedReason is set only when the file cannot be opened.
struct TrendFileReader::FileContext {
    std::string openPath;
    long lineNumber = 0;
    size_t seriesCount = 0;  // n: the series rows add points to
    std::string unopenedReason;
};

TrendFileReader::TrendFileReader(TrendDataSet& data, RegionalSettings regional,
                                 const TextCodec& codec)
    : data_(data),
      regional_(std::move(regional)),
      codec_(codec),
      threads_(readerThreadsFromEnvironment()) {}

// Zero for either value becomes 1, so there is always at least one thread and ranges are never
// empty.
void TrendFileReader::setReaderThreads(unsigned threads, size_t rangeBytes) {
    threads_ = std::max(1u, threads);
    rangeBytes_ = std::max<size_t>(1, rangeBytes);
}

LoadResult TrendFileReader::load(const LoadRequest& request, TrendRunHooks& hooks,
                                 LoadObserver* observer) {
    // A null observer is replaced by silent_, so later code can call observer_ without checking.
    observer_ = observer != nullptr ? observer : &silent_;
    LoadResult result;
    try {
        loadFiles(request, hooks, result);
    } catch (...) {
        // Any failure keeps the rows taken so far: pending rows are committed and the exception is
        // handed back in the result rather than thrown.
        data_.commitPending();
        result.error = std::current_exception();
    }
    // The counts are filled in even after an error, so the caller sees how far the load got.
    result.rowsAccepted = rowsAccepted_;
    result.sampleInterval = foundInterval_;
    result.deviceTitle = deviceTitle_;
    // Reset so that calls outside a load do not report to an observer the caller may already have
    // released.
    observer_ = &silent_;
    return result;
}

void TrendFileReader::loadFiles(const LoadRequest& request, TrendRunHooks& hooks,
                                LoadResult& result) {
    splitter_ = FieldSplitter();
    decimation_ = request.decimationSeconds;
    result.decimationSeconds = decimation_;
    result.rowLimit = request.rowLimit;
    mode_ = request.mode;
    // Unless goOn_ was set, the interval found by an earlier load is forgotten; goOn_ is cleared
    // at once, so it affects only this one load.
    if (!goOn_) {
        sampleInterval_ = 0.0;
        foundInterval_.reset();
    }
    goOn_ = false;
    deviceTitle_.reset();
    rowsAccepted_ = 0;
    filePath_.clear();
    observer_->loadStarted(decimation_, result.rowLimit);
    std::string openPath;
    RunProgress progress;
    progress.rowLimit = result.rowLimit;

    for (;;) {
        // With nothing selected the path of the previous file stays, so that a run whose
        // advance selected no entry ends on reading that file's folder as a file.
        if (auto selected = hooks.selectedFilePath()) {
            openPath = *selected;
            filePath_ = UpperCase(openPath);
        }
        // A fresh context per file, so line numbers restart at 0 for each file.
        FileContext file;
        file.openPath = openPath;
        bool opened = false;
        try {
            opened = readFile(openPath, file);
        } catch (const std::bad_alloc&) {
            // The rows read so far stay; pending rows join them when there is room.
            try {
                // The commit needs memory itself, so its own bad_alloc is swallowed, and the
                // failure is still reported as running out of memory at the current line.
                data_.commitPending();
            } catch (const std::bad_alloc&) {
            }
            outOfMemory(openPath, file.lineNumber);
        }
        // Commits before fileDone reads the first and last times, so those include this file's
        // rows.
        data_.commitPending();
        if (!opened) {
            // An empty path means nothing was ever selected; the run then ends without an unopened
            // file being reported.
            if (!openPath.empty()) {
                result.unopenedFile = openPath;
                result.unopenedReason = file.unopenedReason;
                progress.unopenedFile = openPath;
                progress.unopenedReason = file.unopenedReason;
            }
            break;
        }
        fileDone();
        ++result.filesRead;
        progress.filesRead = result.filesRead;
        progress.rowsAccepted = rowsAccepted_;
        progress.currentFile = openPath;
        if (!hooks.advanceToNextFile()) {
            break;
        }
        // Every file after the first adds its points to those already loaded instead of replacing
        // them.
        mode_ = LoadMode::Add;
        observer_->advanced();
        if (!hooks.continueRun(progress)) {
            break;
        }
    }
}

bool TrendFileReader::readFile(const std::string& openPath, FileContext& file) {
    if (openPath.empty()) {
        return false;
    }
    const std::string fsPath = ToFileSystemPath(openPath);
    // Opened without waiting, so that a pipe with no writer cannot hold the load.
    const int fd = ::open(fsPath.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    // The system's message for errno becomes the reason handed back in the result.
    if (fd < 0) {
        file.unopenedReason = std::strerror(errno);
        return false;
    }
    struct stat info {};
    // info was zero-filled, so when fstat fails S_ISDIR is false and the reason is "not a regular
    // file".
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        file.unopenedReason = S_ISDIR(info.st_mode) ? "it is a folder" : "not a regular file";
        ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // From here the descriptor is closed on every return or throw; the earlier returns close it by
    // hand.
    const FileDescriptor handle{fd};

    TrendDataSet& chart = data_;
    tail_ = FileTail{};
    tail_.position.path = openPath;
    previousTime_ = 0.0;
    file.seriesCount = chart.SeriesCount();
    if (mode_ == LoadMode::Read) {
        // Read mode starts from an empty chart; Add mode keeps the points already loaded.
        chart.ClearPoints();
    }
    firstRow_ = false;
    pointerStyle_ = 1;
    if (mode_ == LoadMode::Add) {
        // In Add mode the header keeps the series, so the carried values are set up here, zero for
        // each series; in Read mode the column-title line sizes them.
        lastValues_.assign(file.seriesCount, 0.0);
    } else {
        lastValues_.clear();
    }

    // The header lines one by one, then the data rows in ranges read and parsed ahead.
    uint64_t dataStart = 0;
    bool endedMidLine = false;
    std::vector<char> line;
    // Stops after four lines, or earlier when readHeaderLine returns 0, which means the file ended
    // with no bytes left.
    while (file.lineNumber < 4) {
        const size_t end = readHeaderLine(fd, dataStart, file, line);
        if (end == 0) {
            break;
        }
        // Only the file's end can leave a line without '\n'; the partial line is still counted and
        // passed to headerLine.
        endedMidLine = line.empty() || line.back() != '\n';
        if (endedMidLine) {
            // Whatever it gives, following reads the file again once its header is whole.
            followFrom(fd, static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino),
                       dataStart, file.lineNumber);
        }
        dataStart += end;
        ++file.lineNumber;
        headerLine(file, DropLineEnd(std::string_view(line.data(), line.size())));
    }
    // The end of the last complete line: after 100 bytes of complete lines and a 30-byte partial
    // one, dataStart is 130 and completeEnd is 100.
    uint64_t completeEnd = endedMidLine ? dataStart - line.size() : dataStart;
    // Data rows are read only once all four header lines are complete; rows are taken without the
    // unfinished last line, and completeEnd and endedMidLine are updated by reference.
    if (file.lineNumber == 4 && !endedMidLine) {
        // The last line, still being written, is read apart so that following can take back
        // what it added.
        readDataLines(fd, dataStart, false, file, completeEnd, endedMidLine);
        if (endedMidLine) {
            // The position is noted before the unfinished line is parsed, with the line count of
            // complete lines only.
            followFrom(fd, static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino),
                       completeEnd, file.lineNumber);
            readUnfinishedLine(fd, completeEnd, file);
        }
    }
    if (!tail_.valid) {  // else it was noted before an unfinished last line
        // A partial header line was counted in lineNumber but is not complete, so one is taken
        // off; readAppended then sees fewer than four complete lines.
        followFrom(fd, static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino),
                   completeEnd, file.lineNumber - (endedMidLine ? 1 : 0));
    }
    return true;
}

// Records where the complete lines of the file end, together with its device and inode, and marks
// tail_ as usable by readAppended.
void TrendFileReader::followFrom(int fd, uint64_t device, uint64_t inode, uint64_t completeEnd,
                                 long completeLines) {
    FollowedPosition& at = tail_.position;
    at.device = device;
    at.inode = inode;
    at.completeEnd = completeEnd;
    at.completeLines = completeLines;
    // Nothing past the last complete line is treated as scanned yet.
    at.scannedEnd = completeEnd;
    AppendedLineReader::markEnd(fd, at);
    tail_.valid = true;
}

// Parses the file's last line, which has no line end, as a row, recording enough to undo it: the
// row state before it and the number of points it added.
void TrendFileReader::readUnfinishedLine(int fd, uint64_t offset, FileContext& file) {
    std::vector<char> bytes;
    // The returned size is not needed: with no '\n' left, readHeaderLine reads to the file's end,
    // still under the line-length limit.
    readHeaderLine(fd, offset, file, bytes);  // up to the file's end: it holds no line end
    // Commits first so Count reflects every point before the row, and the difference after it
    // counts only the row's points.
    data_.commitPending();
    const size_t pointsBefore = data_.Count();
    tail_.unfinishedRow = true;
    tail_.beforeUnfinished =
        RowState{previousTime_, firstRow_, lastValues_, sampleInterval_, foundInterval_};
    // Noted also when the row fails: a recorder may still be writing it.
    const auto noteWhatItAdded = [&] {
        data_.commitPending();
        // 0 when decimation dropped the row, 1 for the row's own point, 2 when a gap point came
        // before it.
        tail_.unfinishedPoints = data_.Count() - pointsBefore;
        tail_.unfinishedLastTime = previousTime_;
    };
    try {
        takeLines(file, {DropLineEnd(std::string_view(bytes.data(), bytes.size()))});
    } catch (...) {
        noteWhatItAdded();
        throw;
    }
    noteWhatItAdded();
}

// Parses the lines with the fast parser into the reused followedRows_ buffer, then takes them as
// data rows.
void TrendFileReader::takeLines(FileContext& file, const std::vector<std::string_view>& lines) {
    const RowParsing parsing = rowParsing();
    ParseFastRows(parsing, lines, followedRows_);
    takeRows(file, lines, followedRows_, parsing.fastRoad);
    observer_->rowsRead(rowsAccepted_);
}

bool TrendFileReader::takeBackUnfinishedRow() {
    if (!tail_.unfinishedRow) {
        return false;
    }
    // Cleared before the points are removed, so a failed removal is not tried a second time.
    tail_.unfinishedRow = false;
    // Points of one time keep the order they came in, so the row's points are the last of
    // their times: its own at the time the row state moved on to, and a gap point before it
    // one second after the row before.
    const RowState& before = tail_.beforeUnfinished;
    if (tail_.unfinishedPoints >= 1) {
        removeLastPointAt(tail_.unfinishedLastTime);
    }
    if (tail_.unfinishedPoints >= 2) {
        // The gap point sits one second after the row before; for example, with that row at
        // 10:00:00, the points removed are at the unfinished row's time and at 10:00:01.
        removeLastPointAt(IncSecond(before.previousTime, 1));
    }
    // The row state goes back to what it was before the unfinished row, so the row can be taken
    // again as though for the first time.
    previousTime_ = before.previousTime;
    firstRow_ = before.firstRow;
    lastValues_ = before.lastValues;
    sampleInterval_ = before.sampleInterval;
    foundInterval_ = before.foundInterval;
    return true;
}

// upperBound gives the index just past the last point at or before time: with times [1, 2, 2, 3]
// and time 2 it gives 3, so index 2, the later of the two points at 2, is removed.
void TrendFileReader::removeLastPointAt(TDateTime time) {
    const size_t after = data_.times().upperBound(time);
    if (after == 0 || data_.times()[after - 1] != time) {
        throw std::logic_error("the point of an unfinished row is missing");
    }
    data_.RemoveRows(after - 1, 1);
}

// Reads one line starting at offset, including its '\n', in pieces of kHeaderPieceBytes; returns
// its length, fewer bytes at the file's end without a line end, or 0 when nothing is left. pread
// leaves the descriptor's file position unchanged.
size_t TrendFileReader::readHeaderLine(int fd, uint64_t offset, const FileContext& file,
                                       std::vector<char>& line) {
    line.clear();
    char piece[kHeaderPieceBytes];
    for (;;) {
        size_t got = 0;
        for (;;) {
            const ssize_t n =
                ::pread(fd, piece, sizeof piece, static_cast<off_t>(offset + line.size()));
            // A read broken by a signal is retried rather than reported.
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0) {
                throw TrendReadError(file.openPath, file.lineNumber + 1,
                                     std::string("reading stopped: ") + std::strerror(errno));
            }
            got = static_cast<size_t>(n);
            break;
        }
        const void* newline = std::memchr(piece, '\n', got);
        const size_t take = newline != nullptr
                                ? static_cast<size_t>(static_cast<const char*>(newline) - piece) + 1
                                : got;
        // The length limit is checked before the piece is kept, so the buffer never grows past
        // kMaxLineBytes.
        if (line.size() + take > kMaxLineBytes) {
            throw TrendReadError(file.openPath, file.lineNumber + 1,
                                 "the line is longer than " + std::to_string(kMaxLineBytes >> 20) +
                                     " MiB; this is not a trend file");
        }
        line.insert(line.end(), piece, piece + take);
        if (newline != nullptr || got == 0) {
            return line.size();
        }
    }
}

RowParsing TrendFileReader::rowParsing() const {
    RowParsing parsing;
    // The fast parser is used only while the splitter is in loose mode, the mode set for data
    // rows.
    parsing.fastRoad = splitter_.mode() == FieldSplitter::Mode::Loose;
    parsing.seriesCount = data_.SeriesCount();
    parsing.decimalSeparator = regional_.decimalSeparator;
    return parsing;
}

void TrendFileReader::readDataLines(int fd, uint64_t start, bool takeUnfinishedLine,
                                    FileContext& file, uint64_t& completeEnd, bool& endedMidLine) {
    RowParsing parsing = rowParsing();
    parsing.takeUnfinishedLine = takeUnfinishedLine;
    // Reads from start onward in ranges of rangeBytes_, parsed ahead on threads_ threads, for the
    // series count at this moment.
    RowRangeReader ranges(fd, start, parsing, threads_, rangeBytes_);
    while (LineRange* range = ranges.next()) {
        // Only running out of memory is turned into a TrendReadError here; any other stored error
        // propagates as it was thrown.
        if (range->error) {
            try {
                std::rethrow_exception(range->error);
            } catch (const std::bad_alloc&) {
                outOfMemory(file.openPath, file.lineNumber + 1);  // before its first line
            }
        }
        // A range's rows are taken before its read failure or too-long line is reported, so the
        // rows before the failure stay loaded.
        if (!range->lines.empty()) {
            takeRows(file, range->lines, range->rows, parsing.fastRoad);
            observer_->rowsRead(rowsAccepted_);
        }
        // A range with no complete line gives 0, and the end from the earlier range stays.
        if (range->completeEnd != 0) {
            completeEnd = range->completeEnd;
        }
        endedMidLine = range->endedMidLine;
        if (!range->readFailure.empty()) {
            throw TrendReadError(file.openPath, file.lineNumber + 1,
                                 "reading stopped: " + range->readFailure);
        }
        if (range->tooLongLine != LineRange::kNotTooLong) {
            throw TrendReadError(file.openPath, file.lineNumber + 1,
                                 "the line is longer than " + std::to_string(kMaxLineBytes >> 20) +
                                     " MiB; this is not a trend file");
        }
    }
}

void TrendFileReader::headerLine(FileContext& file, std::string_view line) {
    TrendDataSet& chart = data_;
    const long lineNumber = file.lineNumber;
    // The first two header lines are skipped.
    if (lineNumber == 1 || lineNumber == 2) {
        return;
    }
    const std::string text = codec_.decode(line);
    splitter_.split(text, fields_);
    if (lineNumber == 3) {
        if (fields_.empty()) {
            throw TrendReadError(file.openPath, lineNumber, "the title line holds no device title");
        }
        deviceTitle_ = fields_[0];
        // In Add mode the title is reported but the chart keeps its own title, and the splitter
        // keeps its mode.
        if (mode_ == LoadMode::Read) {
            chart.DeviceTitle = fields_[0];
            // The column-title line that follows is split strictly; rows go back to loose.
            splitter_.setMode(FieldSplitter::Mode::Strict);
        }
        observer_->deviceTitleRead(fields_[0], mode_);
        return;
    }
    // Only Read mode sets up series from the column titles; in Add mode the fourth line is decoded
    // and split but otherwise ignored.
    if (mode_ == LoadMode::Read) {
        seriesSetUp(fields_);
        observer_->columnTitlesRead(
            fields_.empty() ? std::vector<std::string>()
                            : std::vector<std::string>(fields_.begin() + 1, fields_.end()));
        splitter_.setMode(FieldSplitter::Mode::Loose);
        lastValues_.assign(chart.SeriesCount(), 0.0);
        file.seriesCount = chart.SeriesCount();
    }
}

// Makes the chart hold one series per column title after the first: with four fields and five
// series, all are removed and three added; with two series, one is added. Existing series that are
// kept only get new titles and colours.
void TrendFileReader::seriesSetUp(const std::vector<std::string>& fields) {
    TrendDataSet& chart = data_;
    const size_t m = fields.empty() ? 0 : fields.size() - 1;
    if (chart.SeriesCount() > m || fields.empty()) {
        // With no fields m is 0, so every series goes.
        chart.RemoveAllSeries();
    }
    while (chart.SeriesCount() < m) {
        auto series = std::make_shared<TrendSeries>();
        series->AssignFormat(*chart.Series1());
        series->Format.Pointer.Visible = true;
        // Each added series takes the next pointer style; pointerStyle_ restarts at 1 for each
        // file.
        series->Format.Pointer.Style = pointerStyle_++;
        series->Format.Pointer.VertSize = 2;
        series->Format.Pointer.HorizSize = 2;
        series->Format.SmallDots = true;
        series->Format.TreatNulls = NullTreatment::DontPaint;
        chart.AddSeries(std::move(series));
    }
    for (size_t i = 0; i < m; ++i) {
        TrendSeries& series = chart.Series(i);
        series.Title =
            series.VertAxis == VertAxisSide::Right ? "[R]" + fields[i + 1] : fields[i + 1];
        if (series.SeriesColor == clWhite) {
            series.SeriesColor = clDarkSlateGray;
        }
        if (series.SeriesColor == clYellow) {
            series.SeriesColor = clDarkOrange;
        }
    }
}

// Decides whether a row at current survives decimation, first adding a gap point when the time
// jump is large; beforeGap runs first so that gathered rows reach the chart before the gap point.
template <typename BeforeGap>
bool TrendFileReader::timeRowAccepts(TDateTime current, BeforeGap beforeGap) {
    if (!firstRow_) {
        firstRow_ = true;
        previousTime_ = current;
        if (decimation_ != 0) {
            // The first row's span is then exactly the decimation, so it is always accepted: with
            // decimation 10 and a first row at 12:00:00, the previous time becomes 11:59:50.
            previousTime_ = IncSecond(previousTime_, -static_cast<long long>(decimation_));
        }
    }
    const double span = SecondSpan(current, previousTime_);
    if (sampleInterval_ == 0.0) {
        // Rounded to whole seconds; when the span is 0 the interval stays 0, and the next row
        // tries again.
        sampleInterval_ = std::trunc(span + 0.5);
        foundInterval_ = sampleInterval_;
        observer_->sampleIntervalFound(sampleInterval_);
    }
    const double d = static_cast<double>(decimation_);
    // A hole in the recording: a null point one second after the last row makes the line stop
    // there instead of running straight across the hole.
    if (span >= 2.0 * d + 10.0 && span >= 2.0 * sampleInterval_) {
        beforeGap();
        previousTime_ = IncSecond(previousTime_, 1);
        TrendDataSet& chart = data_;
        const size_t n = std::min(lastValues_.size(), chart.SeriesCount());
        // Every value of the gap point is flagged null; values carry the last values so the point
        // has numbers behind the flags, and series beyond lastValues_ get 0.
        rowNulls_.assign(chart.SeriesCount(), 1);
        rowValues_.assign(chart.SeriesCount(), 0.0);
        std::copy_n(lastValues_.begin(), n, rowValues_.begin());
        chart.AddRow(previousTime_, rowValues_, rowNulls_);
    }
    // Rows closer than the decimation to the previously kept row are dropped; previousTime_ is
    // left for the caller to move on.
    return span >= d;
}

bool TrendFileReader::timeRow(TDateTime current) {
    return timeRowAccepts(current, [] {});
}

// A null value carries the series' last value forward but keeps its null flag. values and nulls
// must hold SeriesCount entries, and lastValues_ at least as many; with no series they may be
// null.
void TrendFileReader::acceptRow(TDateTime current, const double* values, const uint8_t* nulls) {
    TrendDataSet& chart = data_;
    const size_t n = chart.SeriesCount();
    previousTime_ = current;
    rowValues_.resize(n);
    rowNulls_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        if (nulls[i] == 0) {
            lastValues_[i] = values[i];
        }
        rowValues_[i] = lastValues_[i];
        rowNulls_[i] = nulls[i];
    }
    chart.AddRow(current, rowValues_, rowNulls_);
    ++rowsAccepted_;
}

void TrendFileReader::slowRow(FileContext& file, std::string_view line) {
    try {
        splitter_.split(line, fields_);
        if (fields_.size() < 2) {
            throw ListIndexError("the row has " + std::to_string(fields_.size()) +
                                 " fields, a date and a time are needed");
        }
        // The date and time fields are joined with a space and parsed as one value.
        const TDateTime current = ParseDateTimeText(fields_[0] + " " + fields_[1]);
        // The decimation check comes before the field-count check, so a dropped row with too few
        // values is not an error.
        if (!timeRow(current)) {
            return;
        }
        const size_t n = data_.SeriesCount();
        if (fields_.size() < n + 2) {
            throw ListIndexError("the row has " + std::to_string(fields_.size()) +
                                 " fields, the date, the time and " + std::to_string(n) +
                                 " values are needed");
        }
        std::vector<double> values(n, 0.0);
        std::vector<uint8_t> nulls(n, 0);
        for (size_t i = 0; i < n; ++i) {
            const std::string& f = fields_[i + 2];
            // Any field containing 'N' counts as a null value.
            if (f.find('N') != std::string::npos) {
                nulls[i] = 1;
                continue;
            }
            auto value = TryStrToFloat(f, regional_);
            if (!value) {
                throw ConversionError("'" + ShownText(codec_.decode(f)) + "' is not a number");
            }
            values[i] = *value;
        }
        acceptRow(current, values.data(), nulls.data());
    } catch (const TrendReadError&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& error) {
        throw TrendReadError(
            file.openPath, file.lineNumber,
            std::string(error.what()) + " in '" + ShownText(codec_.decode(line)) + "'");
    }
}

void TrendFileReader::takeRows(FileContext& file, const std::vector<std::string_view>& lines,
                               ParsedRows& rows, bool fastRoad) {
    const size_t count = lines.size();
    const size_t n = data_.SeriesCount();
    // Grown so every series has a carried value, starting at 0.
    if (lastValues_.size() < n) {
        lastValues_.resize(n, 0.0);
    }
    // Parsed for the series count the range reader was given; a row the fast road took holds
    // a value for each series.
    // Accepted rows of the fast road are gathered and handed over column by column: a batch of
    // rows in time order from the last point on, appended, or a batch of rows before the last
    // point, which go into the pending block as AddRow puts them there. A row of the other kind,
    // a gap or a row of the general road first hands over what was gathered.
    TrendDataSet& chart = data_;
    batchRows_.clear();
    batchTimes_.clear();
    bool appendBatch = true;
    auto flush = [&] {
        if (batchRows_.empty()) {
            return;
        }
        for (size_t i = 0; i < n; ++i) {
            // Values lie column by column, stride apart: series i of parsed row r is at i * stride
            // + r.
            double* values = rows.values.data() + i * rows.stride;
            const uint8_t* nulls = rows.nulls.data() + i * rows.stride;
            double last = lastValues_[i];
            for (uint32_t r : batchRows_) {
                if (nulls[r] != 0) {
                    // Nulls are filled in place with the carried value: with last 3, the column
                    // [null, 4, null] becomes [3, 4, 4] and the carried value becomes 4.
                    values[r] = last;
                } else {
                    last = values[r];
                }
            }
            lastValues_[i] = last;
        }
        if (appendBatch) {
            chart.AppendRows(batchTimes_, batchRows_, rows.values.data(), rows.nulls.data(),
                             rows.stride);
        } else {
            chart.AddEarlierRows(batchTimes_, batchRows_, rows.values.data(), rows.nulls.data(),
                                 rows.stride);
        }
        rowsAccepted_ += batchRows_.size();
        batchRows_.clear();
        batchTimes_.clear();
    };
    for (size_t r = 0; r < count; ++r) {
        // Counted before the row is handled, so an error names this row's line.
        ++file.lineNumber;
        if (fastRoad && rows.fast[r]) {
            const TDateTime current = rows.times[r];
            if (!timeRowAccepts(current, flush)) {
                continue;
            }
            if (n == 0) {
                // With no series there are no columns to batch, so the row is added directly.
                acceptRow(current, nullptr, nullptr);
                continue;
            }
            // While rows are appended the last point is the batch's last; before the last
            // point stays where it was.
            const bool appends = batchTimes_.empty() || !appendBatch
                                     ? chart.canAppendAt(current)
                                     : current >= batchTimes_.back();
            if (appends != appendBatch) {
                flush();
                appendBatch = appends;
            }
            // Moved on as acceptRow would, so the next row's span is measured from this one.
            previousTime_ = current;
            // taken[r] is the row's index in the parsed columns, which flush reads through
            // batchRows_.
            batchRows_.push_back(rows.taken[r]);
            batchTimes_.push_back(current);
        } else {
            flush();
            slowRow(file, lines[r]);
        }
    }
    // The rows gathered last are handed over before returning.
    flush();
}

// Reports the file just loaded to the observer; its time range is given only when series exist,
// and paths are compared in upper case, so the same file under a name differing only in case
// counts as read again.
void TrendFileReader::fileDone() {
    FileLoaded file;
    file.path = filePath_;
    file.mode = mode_;
    file.hasSeries = data_.SeriesCount() > 0;
    if (file.hasSeries) {
        file.firstTime = data_.MinXValue();
        file.lastTime = data_.MaxXValue();
    }
    file.sameFileAsLastRead = filePath_ == lastReadFile_;
    lastReadFile_ = filePath_;
    observer_->fileLoaded(file);
}

// Takes the lines appended to the followed file since the last read; tells the caller whether the
// whole file must be read again, rows were added, the file was lost, or nothing changed.
FollowOutcome TrendFileReader::readAppended(LoadObserver* observer, LoadResult& result) {
    if (!tail_.valid) {
        // With no usable position, such as after a failed follow, only reading the whole file
        // again can go on.
        return FollowOutcome::ReadAgain;
    }
    // A file whose header lines were not all complete is read again as they complete.
    const bool headerComplete = tail_.position.completeLines >= 4;
    observer_ = observer != nullptr ? observer : &silent_;
    // Counts only the rows this call takes.
    rowsAccepted_ = 0;
    FileContext file;
    file.openPath = tail_.position.path;
    // Line numbers go on from the complete lines already read, so errors name the right line.
    file.lineNumber = tail_.position.completeLines;
    file.seriesCount = data_.SeriesCount();
    bool tookBack = false;
    std::string why;
    FileChange change = FileChange::Unchanged;
    try {
        // The unfinished row's points are removed before any appended lines are taken; with an
        // incomplete header nothing was taken, so there is nothing to remove.
        tookBack = headerComplete && takeBackUnfinishedRow();
        change = appended_.read(
            tail_.position,
            [&](const std::vector<std::string_view>& lines) {
                if (headerComplete) {
                    takeLines(file, lines);
                    // Committed after each delivery of lines, so the rows are in the chart even if
                    // a later delivery fails.
                    data_.commitPending();
                }
            },
            why);
    } catch (...) {
        data_.commitPending();
        // Following stops after a failure; the next call returns ReadAgain.
        tail_.valid = false;
        result.error = std::current_exception();
    }
    result.rowsAccepted = rowsAccepted_;
    observer_ = &silent_;
    if (result.error) {
        return FollowOutcome::Appended;
    }
    switch (change) {
        case FileChange::Replaced:
            return FollowOutcome::ReadAgain;
        case FileChange::Lost:
            result.unopenedFile = tail_.position.path;
            result.unopenedReason = why;
            return FollowOutcome::Lost;
        case FileChange::Grown:
            // A header line completed is read as reading the file once reads it.
            return headerComplete ? FollowOutcome::Appended : FollowOutcome::ReadAgain;
        case FileChange::Unchanged:
            break;
    }
    // With the file unchanged, removing an unfinished row still changed the chart, so that case
    // reports Appended.
    return tookBack ? FollowOutcome::Appended : FollowOutcome::Unchanged;
}

}  // namespace trend
