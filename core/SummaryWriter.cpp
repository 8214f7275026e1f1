/*
 * Turns a loaded data set into its summary CSV. SummaryLocationFor derives the folders and the
 * file name from the device title and the first and last X values. WriteSummary produces the
 * bytes, and SaveSummaryFile creates the folders and writes through a temporary file. After four
 * header lines, each row is a timestamp and every series' value, one row per point whose series-0
 * value is not null. Rows gather in a string that is written out whenever it reaches kFlushBytes,
 * so memory stays bounded however many points there are.
 */
#include "SummaryWriter.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "AtomicFile.h"
#include "Mydatetimeunit.h"
#include "NumberText.h"
#include "PlatformPath.h"
#include "RowBlockReader.h"
#include "TextCodec.h"
#include "TrendErrors.h"

namespace trend {
namespace {

constexpr const char* kRowTimePattern = "yyyy'/'mm'/'dd hh':'nn':'ss'.'zzz";
constexpr size_t kFlushBytes = 1 << 20;

// "yyyy/mm/dd hh:nn:ss.zzz" of a value, as FormatDateTime writes it with kRowTimePattern.
class TimestampWriter {
public:
    void append(std::string& out, TDateTime value) {
        const DayMilliseconds split = SplitMilliseconds(ToMilliseconds(value));
        const long long day = split.day;
        // The date part is decoded and formatted only when the day differs from the previous
        // call's; cached_ keeps day 0 from matching the initial cachedDay_ on the first call.
        if (!cached_ || day != cachedDay_) {
            const DateTimeParts parts = DecodeDateTime(static_cast<double>(day));
            // year % 10000 keeps the year at four digits, so the date part is 11 bytes, yyyy/mm/dd
            // and a space, which is exactly what the append below takes.
            std::snprintf(datePart_, sizeof datePart_, "%04d/%02d/%02d ", parts.year % 10000,
                          parts.month, parts.day);
            cachedDay_ = day;
            cached_ = true;
        }
        out.append(datePart_, 11);
        const long long rest = split.millisecondOfDay;
        char time[12];
        // Example: 45296789 ms into the day gives hour 12, minute 34, second 56 and milli 789,
        // written digit by digit as "12:34:56.789".
        const int hour = static_cast<int>(rest / 3600000);
        const int minute = static_cast<int>(rest / 60000 % 60);
        const int second = static_cast<int>(rest / 1000 % 60);
        const int milli = static_cast<int>(rest % 1000);
        time[0] = static_cast<char>('0' + hour / 10);
        time[1] = static_cast<char>('0' + hour % 10);
        time[2] = ':';
        time[3] = static_cast<char>('0' + minute / 10);
        time[4] = static_cast<char>('0' + minute % 10);
        time[5] = ':';
        time[6] = static_cast<char>('0' + second / 10);
        time[7] = static_cast<char>('0' + second % 10);
        time[8] = '.';
        time[9] = static_cast<char>('0' + milli / 100);
        time[10] = static_cast<char>('0' + milli / 10 % 10);
        time[11] = static_cast<char>('0' + milli % 10);
        out.append(time, 12);
    }

private:
    bool cached_ = false;
    long long cachedDay_ = 0;
    char datePart_[32] = {};
};

// A short fwrite raises WriteError with errno's text and leaves the buffer as it was; only a
// complete write empties it.
void flush(std::FILE* out, std::string& buffer) {
    if (!buffer.empty() && std::fwrite(buffer.data(), 1, buffer.size(), out) != buffer.size()) {
        throw WriteError(std::string("the summary file could not be written: ") +
                         std::strerror(errno));
    }
    buffer.clear();
}

bool titleNamesAFolder(const std::string& title) {
    // The title becomes exactly one folder level under the summary folder, so separators and "."
    // or ".." are refused because they would leave that level, and embedded NUL bytes are refused
    // because they would cut the path.
    if (title.empty() || title == "." || title == ".." || title.size() > 200) {
        return false;
    }
    return title.find_first_of("/\\") == std::string::npos && title.find('\0') == std::string::npos;
}

}  // namespace

bool CreateFolder(const std::string& path) {
    return ::mkdir(ToFileSystemPath(path).c_str(), 0777) == 0;
}

std::optional<SummaryLocation> SummaryLocationFor(const TrendDataSet& data,
                                                  const std::string& summaryFolder) {
    if (data.SeriesCount() == 0 || data.Series(0).Count() == 0) {
        return std::nullopt;
    }
    const std::string& title = data.DeviceTitle;
    if (!titleNamesAFolder(title)) {
        throw WriteError("the device title '" + title + "' cannot name a folder inside " +
                         summaryFolder);
    }
    SummaryLocation location;
    location.deviceFolder = JoinPath(summaryFolder, title);
    // The year folder and the file's first stamp come from MinXValue, and the file's end date
    // comes from MaxXValue.
    location.yearFolder = JoinPath(location.deviceFolder, FormatDateTime("yyyy", data.MinXValue()));
    location.fileName = title + FormatDateTime("'SumTrend_'yyyymmdd'_'hhnnss-", data.MinXValue()) +
                        FormatDateTime("yyyymmdd'.csv", data.MaxXValue());
    location.fullPath = JoinPath(location.yearFolder, location.fileName);
    return location;
}

void WriteSummary(std::FILE* out, const TrendDataSet& data, const std::string& timeZoneText,
                  const TextCodec& codec) {
    std::string buffer;
    buffer.reserve(kFlushBytes + 4096);
    const std::string title = codec.encode(data.DeviceTitle);
    const size_t m = data.SeriesCount();
    const size_t n = m == 0 ? 0 : data.Series(0).Count();
    buffer += "Vantorix\r\n";
    buffer += "Trend 1.1 " + codec.encode(timeZoneText) + "\r\n";
    buffer += title + " " + FormatDateTime(kRowTimePattern, data.MinXValue()) + "\r\n";
    buffer += "date_time";
    for (size_t i = 0; i < m; ++i) {
        buffer += ',';
        buffer += codec.encode(data.Series(i).Title);
    }
    buffer += "\r\n";

    RowBlockReader rows(data, n);
    // Tracks the next null position of series 0, so each row is compared with one index instead of
    // looking up the null mask.
    size_t nextNull = m == 0 ? NullBits::kNone : data.Series(0).nextNull(0);
    TimestampWriter timestamp;
    for (size_t from = 0; from < n; from += RowBlockReader::kBlock) {
        const size_t count = std::min(RowBlockReader::kBlock, n - from);
        rows.read(from, count);
        for (size_t k = 0; k < count; ++k) {
            // A row whose series-0 point is null is left out entirely, and the search for the next
            // null resumes just after it.
            if (from + k == nextNull) {
                nextNull = data.Series(0).nextNull(nextNull + 1);
                continue;
            }
            timestamp.append(buffer, rows.time(k));
            for (size_t i = 0; i < m; ++i) {
                buffer += ',';
                AppendG(buffer, rows.value(i, k));
            }
            buffer += "\r\n";
            if (buffer.size() >= kFlushBytes) {
                flush(out, buffer);
            }
        }
    }
    flush(out, buffer);
    // fflush pushes out what stdio still buffers, so a write error that surfaces only then also
    // raises WriteError.
    if (std::fflush(out) != 0) {
        throw WriteError(std::string("the summary file could not be written: ") +
                         std::strerror(errno));
    }
}

void SaveSummaryFile(const TrendDataSet& data, const SummaryLocation& location,
                     const std::string& timeZoneText, const TextCodec& codec) {
    // Results are ignored because the folders may already exist; the device folder comes first
    // since CreateFolder makes only one level.
    CreateFolder(location.deviceFolder);
    CreateFolder(location.yearFolder);
    WriteThroughTemporaryFile(
        location.fullPath, [&](std::FILE* out) { WriteSummary(out, data, timeZoneText, codec); });
}

}  // namespace trend
