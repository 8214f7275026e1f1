/*
 * Implements the info subcommand. It loads the trend through LoadTrend with only the load options.
 * It then prints the device title, the first and last time, the row count of the first column, the
 * sample interval and decimation as the load noted them, and one tab-separated line per column
 * with its title, points, nulls, smallest and largest value.
 */
#include <cstdio>

#include "Mydatetimeunit.h"
#include "NumberText.h"
#include "TrendToolCommands.h"
#include "TrendToolLoad.h"

namespace trendtool {

const char* const kInfoUsage =
    "usage: trendtool info [load options] FOLDER NAME [NAME...]\n"
    "\n"
    "Loads the files as export does and prints the device title, the time range, the rows,\n"
    "the sample interval, and per column its title, points, null points, smallest and largest\n"
    "value.\n";

int RunInfo(const std::vector<std::string>& args) {
    ToolOptions options(args, kLoadValuedOptions, kLoadFlagOptions);
    if (options.help()) {
        std::printf("%s\nload options:\n%s", kInfoUsage, kLoadOptionsHelp);
        return kExitOk;
    }
    LoadedTrend state;
    if (int status = LoadTrend(options, state); status != kExitOk) {
        return status;
    }
    const trend::TrendDataSet& chart = state.data;
    // The separators are quoted as literals, so the times always print as yyyy/mm/dd hh:nn:ss.zzz
    // whatever the regional separators are.
    const char* pattern = "yyyy'/'mm'/'dd hh':'nn':'ss'.'zzz";
    std::printf("device           %s\n", chart.DeviceTitle.c_str());
    std::printf("first time       %s\n", trend::FormatDateTime(pattern, chart.MinXValue()).c_str());
    std::printf("last time        %s\n", trend::FormatDateTime(pattern, chart.MaxXValue()).c_str());
    // Series(0) exists here because LoadTrend returns kExitOk only when the first column has at
    // least one row.
    std::printf("rows             %zu\n", chart.Series(0).Count());
    // This text is set only when the load reported a sample interval (see noteLoad).
    std::printf("sample interval  %s s\n", state.sampleIntervalText.c_str());
    std::printf("decimation       %d s\n", state.decimationSeconds);
    std::printf("columns          %zu\n", chart.SeriesCount());
    std::printf("\ncolumn\ttitle\tpoints\tnulls\tmin\tmax\n");
    for (size_t i = 0; i < chart.SeriesCount(); ++i) {
        const trend::TrendSeries& series = chart.Series(i);
        // Columns are numbered from 1 in the output, while Series is indexed from 0.
        std::printf("%zu\t%s\t%zu\t%zu\t%s\t%s\n", i + 1, series.Title.c_str(), series.Count(),
                    series.NullCount(), trend::FormatG(series.MinYValue()).c_str(),
                    trend::FormatG(series.MaxYValue()).c_str());
    }
    return kExitOk;
}

}  // namespace trendtool
