// The whole reader on one file. The input's first line is a control byte (bit 0: read the
// file again in add mode) and the decimation text; the rest is the trend file. Every failure
// must be a read error naming the file, and the data set must stay whole: equal lengths,
// ascending times.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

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

    // One reader for all inputs, so that its chunk buffer is not made anew for each.
    static trend::TrendDataSet loaded;
    static trend::TrendFileReader reader(loaded);
    loaded = trend::TrendDataSet();
    trend::LoadRequest request;
    request.decimationSeconds = trend::StrToIntDef(decimation, 0);  // as the decimation box
    const int clicks = (control & 1) != 0 ? 2 : 1;
    for (int click = 0; click < clicks; ++click) {
        request.mode = click == 0 ? trend::LoadMode::Read : trend::LoadMode::Add;
        trend::SingleFileHooks hooks(scratch.path());
        try {
            reader.load(request, hooks).rethrowError();
        } catch (const trend::TrendReadError& error) {
            if (error.file() != scratch.path()) {
                trendfuzz::Fail("a read error names another file: " + error.file());
            }
            checkWhole(loaded);
            return 0;
        }
        checkWhole(loaded);
    }
    return 0;
}
