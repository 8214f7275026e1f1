#pragma once

#include <cstddef>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "AppendedLineReader.h"
#include "FieldSplitter.h"
#include "Mydatetimeunit.h"
#include "Regional.h"
#include "RowRangeReader.h"
#include "TextCodec.h"
#include "TrendDataSet.h"

namespace trend {

enum class LoadMode { Read = 0, Add = 1 };

// The rows a consecutive run reads before it ends, unless told otherwise.
inline constexpr int kDefaultRowLimit = 100000;

// What one load is asked to do: the decimation interval, the row limit of a consecutive run,
// and whether the first file replaces the data set or is added to it.
struct LoadRequest {
    int decimationSeconds = 0;  // rows closer than this to the row taken before are skipped
    long long rowLimit = kDefaultRowLimit;  // the run ends after the file that reaches it
    LoadMode mode = LoadMode::Read;
};

// Counts of one load so far, for the run control and progress displays.
struct RunProgress {
    size_t filesRead = 0;
    size_t rowsAccepted = 0;  // data rows added during this load, over all files
    long long rowLimit = 0;   // the run ends after the file that brings rowsAccepted to this
    std::string currentFile;
    // The file that could not be opened, which ended the load, and the system's reason; empty
    // when the load ended otherwise.
    std::string unopenedFile;
    std::string unopenedReason;
};

// What the loader asks of the browser and the run control while a load runs.
class TrendRunHooks {
public:
    virtual ~TrendRunHooks() = default;
    // The folder and the entry selected in the file list, joined; nullopt when none is selected.
    virtual std::optional<std::string> selectedFilePath() = 0;
    // Selects the next file; false when the run ends.
    virtual bool advanceToNextFile() { return false; }
    // After a file whose advance went on: true reads the selected file in add mode.
    virtual bool continueRun(const RunProgress&) { return false; }
};

// A single file, as the command-line tool and the tests name it; the run ends after it.
class SingleFileHooks : public TrendRunHooks {
public:
    explicit SingleFileHooks(std::optional<std::string> path) : path_(std::move(path)) {}
    std::optional<std::string> selectedFilePath() override { return path_; }

private:
    std::optional<std::string> path_;
};

// One file read to its end.
struct FileLoaded {
    std::string path;
    LoadMode mode = LoadMode::Read;
    bool hasSeries = false;
    TDateTime firstTime = 0.0;  // of the whole data set, valid with hasSeries
    TDateTime lastTime = 0.0;
    bool sameFileAsLastRead = false;  // the file read last before this one had the same path
};

// What a load tells its watcher as it goes, in the order it happens; a failure part-way
// through a file leaves what was told before it standing.
class LoadObserver {
public:
    virtual ~LoadObserver() = default;
    virtual void loadStarted(int /*decimationSeconds*/, long long /*rowLimit*/) {}
    // The title line of a file: the device title.
    virtual void deviceTitleRead(const std::string& /*title*/, LoadMode /*mode*/) {}
    // The column-title line of a read-mode file, after the series were fitted to it.
    virtual void columnTitlesRead(const std::vector<std::string>& /*titles*/) {}
    // The interval between the first two rows, in whole seconds; found again while it is 0.
    virtual void sampleIntervalFound(double /*seconds*/) {}
    virtual void fileLoaded(const FileLoaded&) {}
    // The run moved on to its next file, which will be added.
    virtual void advanced() {}
    // After each part of a file: the rows taken so far in this load.
    virtual void rowsRead(size_t /*rowsAccepted*/) {}
};

// The outcome of one load.
struct LoadResult {
    size_t filesRead = 0;
    size_t rowsAccepted = 0;
    int decimationSeconds = 0;
    long long rowLimit = 0;
    std::optional<double> sampleInterval;  // seconds, when rows were compared
    std::optional<std::string> deviceTitle;
    std::exception_ptr error;  // what ended the load, when something did
    // The file that could not be opened, which ended the load, and the system's reason.
    std::string unopenedFile;
    std::string unopenedReason;

    void rethrowError() const {
        if (error) {
            std::rethrow_exception(error);
        }
    }
};

// What following the file read last found.
enum class FollowOutcome {
    Unchanged,  // no new complete line
    // New lines were read (the result says how many rows, or the error), or a row read from a
    // last line that had no line end yet was taken back.
    Appended,
    // Replaced, cut short, or a header line that was incomplete when it was read is complete
    // now: read it from the start.
    ReadAgain,
    // Nothing readable at the path any more: result.unopenedFile and unopenedReason say why.
    Lost,
};

// Loads trend files into a data set: the selected file, and in a consecutive run the files
// after it. Keeps the path of the file read last for the life of the loader.
class TrendFileReader {
public:
    explicit TrendFileReader(TrendDataSet& data,
                             RegionalSettings regional = RegionalSettings::cLocale(),
                             const TextCodec& codec = TextCodec::system());

    // Never throws for a failure inside a file: the result carries it, and what was read
    // before it stays in the data set.
    LoadResult load(const LoadRequest& request, TrendRunHooks& hooks,
                    LoadObserver* observer = nullptr);

    // How many threads read and parse a file's data lines, and in ranges of how many bytes;
    // every choice gives the same data set. TREND_READER_THREADS sets the threads at
    // construction (default: every core).
    void setReaderThreads(unsigned threads, size_t rangeBytes = RowRangeReader::kRangeBytes);
    unsigned readerThreads() const { return threads_; }

    // Upper case, for comparison only.
    const std::string& lastReadFile() const { return lastReadFile_; }

    // The file read last, as it was opened; empty until a file has been opened.
    const std::string& followedFile() const { return tail_.position.path; }
    // Whether the file read last can be followed from the end of its last complete line: it
    // was read to its end, or its load failed on a last line that has no line end yet.
    bool followable() const { return tail_.valid; }
    // Reads the complete lines the file read last has gained since, with the row rules carried
    // on from its last row (decimation, gaps, null marks), so that the data set equals what
    // reading the grown file once gives. A line without its line end is left for later: when
    // the load read such a last line as a row, the first call takes that row back and the line
    // is read again once it is complete. New data is read in bounded pieces (see
    // AppendedLineReader): a run of kMaxLineBytes without a line end is an error.
    FollowOutcome readAppended(LoadObserver* observer, LoadResult& result);
    // The next load goes on from the one before as a consecutive run goes on to its next file:
    // the sample interval found so far carries over instead of being found anew.
    void goOnWithNextLoad() { goOn_ = true; }

private:
    struct FileContext;
    void loadFiles(const LoadRequest& request, TrendRunHooks& hooks, LoadResult& result);
    // Reads one file; false, with the reason in file, when it could not be opened. Only
    // regular files are read: a pipe or a device counts as a file that cannot be opened.
    bool readFile(const std::string& openPath, FileContext& file);
    // A file read to its end: reports it and remembers it as the file read last.
    void fileDone();
    // Following starts from the end of the last complete line of the open file fd.
    void followFrom(int fd, uint64_t device, uint64_t inode, uint64_t completeEnd,
                    long completeLines);
    // The file's last line from offset on, which has no line end, read as a row with what it
    // added noted, so that following can take it back.
    void readUnfinishedLine(int fd, uint64_t offset, FileContext& file);
    // Takes back the row of an unfinished last line; false when there is none.
    bool takeBackUnfinishedRow();
    void removeLastPointAt(TDateTime time);
    void headerLine(FileContext& file, std::string_view line);
    void seriesSetUp(const std::vector<std::string>& fields);
    // Whether a data row at this time is accepted; adds the gap point first when the row
    // follows a hole in the recording.
    bool timeRow(TDateTime current);
    // The same; beforeGap runs before a gap point is added, to hand over gathered rows first.
    template <typename BeforeGap>
    bool timeRowAccepts(TDateTime current, BeforeGap beforeGap);
    void acceptRow(TDateTime current, const double* values, const uint8_t* nulls);
    void slowRow(FileContext& file, std::string_view line);
    // Reads header line file.lineNumber + 1 at offset into line, its line end included; the
    // bytes taken, 0 at the file's end.
    size_t readHeaderLine(int fd, uint64_t offset, const FileContext& file,
                          std::vector<char>& line);
    // The data lines from offset start on, read and parsed ahead in ranges, taken in order.
    // completeEnd becomes the offset past the last line end read; endedMidLine tells whether
    // the file ended in a line without a line end.
    void readDataLines(int fd, uint64_t start, bool takeUnfinishedLine, FileContext& file,
                       uint64_t& completeEnd, bool& endedMidLine);
    // Data lines and the rows the fast road made of them, taken in order with the row rules.
    void takeRows(FileContext& file, const std::vector<std::string_view>& lines, ParsedRows& rows,
                  bool fastRoad);
    // How the rows of the file being read are parsed on the fast road.
    RowParsing rowParsing() const;
    // Data lines parsed here, on one thread: the last line of a load and what following reads.
    void takeLines(FileContext& file, const std::vector<std::string_view>& lines);

    TrendDataSet& data_;
    RegionalSettings regional_;
    TextCodec codec_;
    unsigned threads_ = 1;
    size_t rangeBytes_ = RowRangeReader::kRangeBytes;
    LoadObserver silent_;
    LoadObserver* observer_ = &silent_;
    std::string lastReadFile_;

    // The row rules' state between two rows.
    struct RowState {
        TDateTime previousTime = 0.0;
        bool firstRow = false;
        std::vector<double> lastValues;
        double sampleInterval = 0.0;
        std::optional<double> foundInterval;
    };
    // Where the file read last ended, for following it as it grows.
    struct FileTail {
        bool valid = false;
        FollowedPosition position;
        // The last line had no line end and was read as a row: the row state before it, and the
        // points it added (a gap point and the row's, or fewer) with the time of the last one.
        bool unfinishedRow = false;
        RowState beforeUnfinished;
        size_t unfinishedPoints = 0;
        TDateTime unfinishedLastTime = 0.0;
    };
    FileTail tail_;
    AppendedLineReader appended_;
    ParsedRows followedRows_;

    // Working state of one load.
    FieldSplitter splitter_;
    LoadMode mode_ = LoadMode::Read;
    int decimation_ = 0;
    double sampleInterval_ = 0.0;
    std::optional<double> foundInterval_;
    std::optional<std::string> deviceTitle_;
    size_t rowsAccepted_ = 0;
    bool goOn_ = false;     // the next load carries the sample interval over
    std::string filePath_;  // upper case, for comparison with lastReadFile_

    // Working state of one file.
    bool firstRow_ = false;
    int pointerStyle_ = 1;
    TDateTime previousTime_ = 0.0;
    std::vector<double> lastValues_;
    std::vector<double> rowValues_;
    std::vector<uint8_t> rowNulls_;
    std::vector<std::string> fields_;
    std::vector<uint32_t> batchRows_;
    std::vector<TDateTime> batchTimes_;
};

}  // namespace trend
