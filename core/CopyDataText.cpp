/*
 * Builds the tab-separated Copy Data text for a range of points. CopyDataText reads the rows in
 * blocks through RowBlockReader, skips the rows where the first series has a null point, and
 * passes each row's time to a RowTimeTexts. RowTimeTexts formats the date once per run of rows on
 * the same day, and each second of the day at most once.
 */
#include "CopyDataText.h"

#include "Mydatetimeunit.h"
#include "NumberText.h"
#include "RowBlockReader.h"
#include "TrendErrors.h"

#include <algorithm>
#include <vector>

namespace trend {
namespace {

// The regional date-time text of each row, with the date text kept while the day stays the
// same and the time text kept for each second of the day, since rows repeat both.
class RowTimeTexts {
public:
    // When the long time format holds z or Z, the per-second cache stays empty and append formats
    // every value whole with DateTimeToStr; otherwise the cache has one slot for each of the 86400
    // seconds of a day.
    explicit RowTimeTexts(const RegionalSettings& regional)
        : regional_(regional),
          bySecond_(regional.longTimeFormat.find_first_of("zZ") == std::string::npos ? 86400 : 0) {}

    void append(std::string& out, TDateTime value) {
        const DateTimeParts p = DecodeDateTime(value);
        // Values below 1.0 are formatted whole as well and never touch either cache.
        if (value < 1.0 || bySecond_.empty()) {
            out += DateTimeToStr(value, regional_);
            return;
        }
        // The key packs year, month and day into one number, unique since month < 16 and day < 32:
        // 2024-03-05 gives (2024 * 16 + 3) * 32 + 5 = 1036389.
        const long long day = (static_cast<long long>(p.year) * 16 + p.month) * 32 + p.day;
        if (day != day_) {
            day_ = day;
            date_ = FormatDateTime(regional_.shortDateFormat, value, regional_);
        }
        out += date_;
        if (p.hour == 0 && p.minute == 0 && p.second == 0) {
            return;  // midnight: the date alone
        }
        // The slot is the second of the day: 13:45:07 gives (13 * 60 + 45) * 60 + 7 = 49507. An
        // empty slot has not been formatted yet.
        std::string& time =
            bySecond_[static_cast<size_t>((p.hour * 60 + p.minute) * 60 + p.second)];
        if (time.empty()) {
            time = FormatDateTime(regional_.longTimeFormat, value, regional_);
        }
        out += ' ';
        out += time;
    }

private:
    const RegionalSettings& regional_;
    std::vector<std::string> bySecond_;
    long long day_ = -1;
    std::string date_;
};

}  // namespace

std::string CopyDataText(const TrendDataSet& data, const RegionalSettings& regional, size_t first,
                         size_t end) {
    std::string text = "Date Time";
    const size_t m = data.SeriesCount();
    for (size_t i = 0; i < m; ++i) {
        text += '\t';
        text += data.Series(i).Title;
    }
    text += "\r\n";
    if (m == 0) {
        return text;
    }
    const TrendSeries& firstSeries = data.Series(0);
    const size_t n = firstSeries.Count();
    const size_t stop = std::min(end, n);
    RowBlockReader rows(data, n);
    // nextNull is the first null point of the first series at or after first; when the loop
    // reaches it, the row is skipped and the search moves past it.
    size_t nextNull = firstSeries.nextNull(first);
    RowTimeTexts times(regional);
    if (first < stop) {
        // The reserve guesses 8 bytes per value and 24 per date-time, and is made only when some
        // row lies in range.
        text.reserve(text.size() + (stop - first) * (m * 8 + 24));
    }
    for (size_t from = first; from < stop; from += RowBlockReader::kBlock) {
        const size_t count = std::min(RowBlockReader::kBlock, stop - from);
        rows.read(from, count);
        for (size_t k = 0; k < count; ++k) {
            if (from + k == nextNull) {
                nextNull = firstSeries.nextNull(nextNull + 1);
                continue;
            }
            times.append(text, rows.time(k));
            for (size_t i = 0; i < m; ++i) {
                text += '\t';
                AppendFloatToStr(text, rows.value(i, k), regional);
            }
            text += "\r\n";
        }
    }
    return text;
}

}  // namespace trend
