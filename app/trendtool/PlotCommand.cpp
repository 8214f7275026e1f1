/*
 * Implements the plot subcommand. It checks the output name, the picture size and the optional
 * time window, then loads the trend through LoadAndShow so that a TrendViewState holds the chart
 * as the window would set it up. It then sets the time axis and draws the picture with
 * DrawChartPicture. The picture is drawn completely into memory before WriteThroughTemporaryFile
 * is called, so a drawing failure never opens the output path. Every usage error except a time
 * window that misses the loaded data is thrown before any file is read.
 */
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "AtomicFile.h"
#include "ChartPicture.h"
#include "ChartViewRules.h"
#include "LoadIntoView.h"
#include "Mydatetimeunit.h"
#include "SummaryWriter.h"
#include "TrendErrors.h"
#include "TrendToolCommands.h"
#include "TrendToolLoad.h"
#include "TrendViewState.h"

namespace trendtool {

const char* const kPlotUsage =
    "usage: trendtool plot [load options] [--from=TIME] [--to=TIME] [--width=PX] [--height=PX]\n"
    "                      -o FILE.png|FILE.pdf FOLDER NAME [NAME...]\n"
    "\n"
    "Loads the files as export does and draws the chart as TrendViewer shows it after the same\n"
    "clicks (title, legend, series colours and pointers, the time and both value axes), into a\n"
    "PNG image or a one-page PDF document. Needs no display.\n"
    "\n"
    "  --from=TIME   the time window starts at TIME (default: the first point)\n"
    "  --to=TIME     the time window ends at TIME (default: the last point)\n"
    "                TIME is yyyy/mm/dd, yyyy/mm/dd hh:nn, yyyy/mm/dd hh:nn:ss or\n"
    "                yyyy/mm/dd hh:nn:ss.zzz\n"
    "  --width=PX    the picture's width in pixels, 16 to 10000 (default 800)\n"
    "  --height=PX   the picture's height in pixels, 16 to 10000 (default 480)\n"
    "  -o FILE       the picture; its name ends in .png or .pdf\n";

namespace {

constexpr int kDefaultWidth = 800;
constexpr int kDefaultHeight = 480;
constexpr int kSmallestSide = 16;
constexpr int kLargestSide = 10000;

// A TIME of the command line: the fixed-position date-time text of the trend files, cut
// after the day, the minute, the second or the millisecond. ParseDateTimeText itself takes
// any text (a field that is no number takes its default), so the shape is checked first.
trend::TDateTime parseTime(const std::string& option, const std::string& text) {
    // Each 'd' in shape stands for one digit and every other character must match exactly. The
    // four accepted lengths cut shape after the day, the minute, the second and the millisecond.
    static const std::string shape = "dddd/dd/dd dd:dd:dd.ddd";
    const bool lengthFits =
        text.size() == 10 || text.size() == 16 || text.size() == 19 || text.size() == 23;
    bool fits = lengthFits;
    for (size_t i = 0; fits && i < text.size(); ++i) {
        const bool digit = std::isdigit(static_cast<unsigned char>(text[i])) != 0;
        // For example, a yyyy-mm-dd text of length 10 passes the length test but fails at index 4,
        // where shape wants '/'.
        fits = shape[i] == 'd' ? digit : text[i] == shape[i];
    }
    if (!fits) {
        throw UsageError("--" + option + ": '" + text +
                         "' is not a time of the form yyyy/mm/dd hh:nn:ss");
    }
    try {
        // A ConversionError from parsing a well-shaped text becomes a usage error that names the
        // option.
        return trend::ParseDateTimeText(text);
    } catch (const trend::ConversionError& error) {
        throw UsageError("--" + option + ": " + error.what());
    }
}

int parseSide(const ToolOptions& options, const std::string& option, int byDefault) {
    const std::optional<std::string> text = options.value(option);
    if (!text) {
        return byDefault;
    }
    // The cap of five digits keeps std::stoi far from int overflow. Empty text, text longer than
    // five characters and text with any non-digit all become 0, which the range check rejects. For
    // example, "800px" and "123456" both fail.
    const bool digits =
        !text->empty() && text->size() <= 5 && std::all_of(text->begin(), text->end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c)) != 0;
        });
    const int value = digits ? std::stoi(*text) : 0;
    // Both sides must lie in 16..10000 inclusive.
    if (value < kSmallestSide || value > kLargestSide) {
        throw UsageError("--" + option + " takes a whole number of pixels from " +
                         std::to_string(kSmallestSide) + " to " + std::to_string(kLargestSide) +
                         ", not '" + *text + "'");
    }
    return value;
}

PictureFormat formatOf(const std::string& path) {
    // The extension counts only when its dot lies after the last slash, so "out.d/picture" has
    // none.
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    std::string extension;
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
        extension = path.substr(dot + 1);
        // The comparison ignores case, so "A.PNG" is drawn as PNG.
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    }
    if (extension == "png") {
        return PictureFormat::Png;
    }
    if (extension == "pdf") {
        return PictureFormat::Pdf;
    }
    // A name with no extension, or any other extension, is refused.
    throw UsageError("-o " + path + ": the picture's name must end in .png or .pdf");
}

}  // namespace

int RunPlot(const std::vector<std::string>& args) {
    std::vector<std::string> valued = kLoadValuedOptions;
    valued.insert(valued.end(), {"from", "to", "width", "height", "output"});
    ToolOptions options(args, valued, kLoadFlagOptions);
    if (options.help()) {
        std::printf("%s\nload options:\n%s", kPlotUsage, kLoadOptionsHelp);
        return kExitOk;
    }
    const std::optional<std::string> path = options.value("output");
    if (!path) {
        // Unlike export, plot never writes to standard output, so -o is required.
        throw UsageError("-o FILE.png or -o FILE.pdf is needed");
    }
    // The format, the size and the times are all checked before the load, so these mistakes cost
    // no reading.
    const PictureFormat format = formatOf(*path);
    const int width = parseSide(options, "width", kDefaultWidth);
    const int height = parseSide(options, "height", kDefaultHeight);
    std::optional<trend::TDateTime> from;
    std::optional<trend::TDateTime> to;
    if (auto text = options.value("from")) {
        from = parseTime("from", *text);
    }
    if (auto text = options.value("to")) {
        to = parseTime("to", *text);
    }
    // This check applies only when both bounds are given; a single bound is compared with the data
    // after the load.
    if (from && to && *from >= *to) {
        throw UsageError("--from must lie before --to");
    }

    // The window's state after the same clicks: its chart title, axes and texts.
    trend::TrendViewState state;
    const trend::RegionalSettings regional = trend::RegionalSettings::fromProcessLocale();
    // LoadAndShow fills state.data and also the view state the window would have after the same
    // clicks. LoadTrend still supplies the folder, the codec and the hooks.
    const int status =
        LoadTrend(options, state.data,
                  [&](trend::TrendFileReader& reader, const trend::LoadRequest& request,
                      trend::TrendRunHooks& hooks) {
                      return trend::LoadAndShow(state, reader, request, hooks, regional);
                  });
    if (status != kExitOk) {
        return status;
    }
    // Between the clicks the window draws, and an AddFile keeps the width the draw gave the
    // time window; the picture shows the whole data or the window asked for instead.
    if (from || to) {
        // A missing bound takes the data's own end. For example, with only --from the window runs
        // from that time to the last point, so start >= end means the given bound lies beyond the
        // data.
        const trend::TDateTime start = from.value_or(state.data.MinXValue());
        const trend::TDateTime end = to.value_or(state.data.MaxXValue());
        if (start >= end) {
            // When --from was given, the failure is put on it. With both bounds given this line
            // cannot be reached, because from < to was already checked.
            throw UsageError(from ? "--from lies after the last point"
                                  : "--to lies before the first point");
        }
        state.timeAxis.SetMinMax(start, end);
    } else {
        // Without bounds the time axis is made automatic and refitted, which drops the width an
        // AddFile kept.
        state.timeAxis.Automatic = true;
        trend::FitAutomaticAxes(state);
    }

    try {
        // DrawChartPicture starts the toolkit itself, so it is called only once here.
        const std::string picture = DrawChartPicture(state, regional, format, width, height);
        trend::WriteThroughTemporaryFile(*path, [&](std::FILE* out) {
            if (std::fwrite(picture.data(), 1, picture.size(), out) != picture.size() ||
                std::fflush(out) != 0) {
                throw trend::WriteError(std::strerror(errno));  // the writer names the path
            }
        });
    } catch (const std::exception& error) {
        // A failure in drawing or in writing is printed and ends the command with kExitLoadFailed.
        PrintError(error.what());
        return kExitLoadFailed;
    }
    return kExitOk;
}

}  // namespace trendtool
