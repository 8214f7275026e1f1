// The whole reader on one file. The input's first line is a control byte and the decimation
// text; the rest is the trend file. Control bit 0: read the file again in add mode; bits 1 and
// 2: the reader threads (1, 2, 3 or 8); bits 3 to 7: the size of its read ranges (1 to 218
// bytes, so that lines run across range ends). Every failure must be a read error naming the
// file, the data set must stay whole (equal lengths, ascending times), and the reader must give
// the same data set, counts and error as one thread reading the file in one range.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzScratch.h"
#include "NumberText.h"
#include "TrendErrors.h"
#include "TrendFileReader.h"

namespace {

void checkWhole(const trend::TrendDataSet& chart) {
    const auto times = chart.times();
    if (!std::is_sorted(times.begin(), times.end())) {
        trendfuzz::Fail("the times do not ascend");
    }
    for (size_t i = 0; i < chart.SeriesCount(); ++i) {
        if (chart.Series(i).Count() != chart.Count()) {
            trendfuzz::Fail("series " + std::to_string(i) + " has another length");
        }
    }
}

// Every bit of the points: times, values, null marks and the block extents.
std::vector<uint64_t> bitsOf(const trend::TrendDataSet& chart) {
    std::vector<uint64_t> bits{chart.SeriesCount(), chart.Count()};
    std::vector<double> column(chart.Count());
    chart.times().read(0, column.size(), column.data());
    for (double t : column) {
        bits.push_back(std::bit_cast<uint64_t>(t));
    }
    for (size_t i = 0; i < chart.SeriesCount(); ++i) {
        const trend::TrendSeries& series = chart.Series(i);
        column.resize(series.Count());
        series.readValues(0, column.size(), column.data());
        for (size_t j = 0; j < column.size(); ++j) {
            bits.push_back(std::bit_cast<uint64_t>(column[j]) ^ (series.IsNull(j) ? 1 : 0));
        }
        const auto e = chart.BlockIndex(series).extent(series, 0, series.Count());
        bits.push_back(std::bit_cast<uint64_t>(e.low));
        bits.push_back(std::bit_cast<uint64_t>(e.high));
        bits.push_back(series.NullCount());
    }
    return bits;
}

struct Outcome {
    std::string error;
    std::vector<size_t> rows;
};

// The clicks of one input with one reader; its data set is checked after each.
Outcome load(trend::TrendFileReader& reader, trend::TrendDataSet& loaded, const std::string& path,
             const std::string& decimation, int clicks) {
    Outcome outcome;
    trend::LoadRequest request;
    request.decimationSeconds = trend::StrToIntDef(decimation, 0);  // as the decimation box
    for (int click = 0; click < clicks; ++click) {
        request.mode = click == 0 ? trend::LoadMode::Read : trend::LoadMode::Add;
        trend::SingleFileHooks hooks(path);
        const trend::LoadResult result = reader.load(request, hooks);
        outcome.rows.push_back(result.rowsAccepted);
        try {
            result.rethrowError();
        } catch (const trend::TrendReadError& error) {
            if (error.file() != path) {
                trendfuzz::Fail("a read error names another file: " + error.file());
            }
            checkWhole(loaded);
            outcome.error = error.what();
            return outcome;
        }
        checkWhole(loaded);
    }
    return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t lineEnd = input.find('\n');
    if (input.empty() || lineEnd == std::string_view::npos) {
        return 0;
    }
    const uint8_t control = data[0];
    const std::string decimation(input.substr(1, lineEnd - 1));
    const std::string_view file = input.substr(lineEnd + 1);
    static const trendfuzz::ScratchFile scratch("trend.csv");
    scratch.write(reinterpret_cast<const uint8_t*>(file.data()), file.size());
    const int clicks = (control & 1) != 0 ? 2 : 1;

    // Readers kept for all inputs, so that their buffers are not made anew for each.
    static trend::TrendDataSet loaded;
    static trend::TrendFileReader reader(loaded);
    static trend::TrendDataSet reference;
    static trend::TrendFileReader oneThread(reference);
    static const unsigned kThreads[] = {1, 2, 3, 8};
    reader.setReaderThreads(kThreads[(control >> 1) & 3], 1 + (control >> 3) * 7u);
    oneThread.setReaderThreads(1);
    loaded = trend::TrendDataSet();
    reference = trend::TrendDataSet();
    const Outcome got = load(reader, loaded, scratch.path(), decimation, clicks);
    const Outcome want = load(oneThread, reference, scratch.path(), decimation, clicks);
    if (got.error != want.error) {
        trendfuzz::Fail("threads and ranges change the error: '" + got.error + "' against '" +
                        want.error + "'");
    }
    if (got.rows != want.rows || bitsOf(loaded) != bitsOf(reference)) {
        trendfuzz::Fail("threads and ranges change the data set");
    }
    return 0;
}
