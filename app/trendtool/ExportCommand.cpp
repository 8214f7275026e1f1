/*
 * Implements the export subcommand. It checks --format and -o, then loads the trend through
 * LoadTrend while collecting every path the reader was given. It then writes either the summary
 * bytes or the tab-separated Copy Data text. Output to standard output is written directly. Output
 * to a path goes through WriteThroughTemporaryFile and is refused when that path is the same file
 * as one of the inputs. Usage mistakes are thrown as UsageError, while load and write failures are
 * printed here and return kExitLoadFailed.
 */
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "AtomicFile.h"
#include "CopyDataText.h"
#include "Mydatetimeunit.h"
#include "PlatformPath.h"
#include "SummaryWriter.h"
#include "TrendErrors.h"
#include "TrendToolCommands.h"
#include "TrendToolLoad.h"

namespace trendtool {

const char* const kExportUsage =
    "usage: trendtool export [--format=summary|tsv] [load options] [-o PATH] FOLDER NAME "
    "[NAME...]\n"
    "\n"
    "Loads FOLDER/NAME as \"ReadFile\" does, then every further NAME as one \"AddFile\" each,\n"
    "and writes the loaded trend to standard output, or to PATH (only when the load succeeded).\n"
    "\n"
    "  --format=summary  the bytes \"save to RaDuvav\" writes (default), its texts in the code\n"
    "                    page (see --codepage)\n"
    "  --format=tsv      the \"Copy Data\" text: tab-separated, regional number and date texts\n"
    "  -o PATH           write to PATH instead of standard output\n";

namespace {

// The reason alone: the writer of the output names the path.
void writeAll(std::FILE* out, const std::string& text) {
    // A short fwrite and a failed flush both throw, so a buffered write that only fails at the
    // flush is still reported. The message carries errno's text from the failed call.
    if (std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fflush(out) != 0) {
        throw trend::WriteError(std::strerror(errno));
    }
}

// The input file that output names (the same file, through any name or link), if any.
std::optional<std::string> inputFileAt(const std::string& output,
                                       const std::vector<std::string>& inputs) {
    // A path that cannot be stat'ed, such as a new file that does not exist yet, can name no
    // input, so nothing is refused.
    struct stat target {};
    if (::stat(trend::ToFileSystemPath(output).c_str(), &target) != 0) {
        return std::nullopt;
    }
    for (const std::string& input : inputs) {
        struct stat file {};
        // Equal device and inode numbers mean the same file, even when it is reached through
        // another spelling of the path or a link. An input that cannot be stat'ed is skipped.
        if (::stat(trend::ToFileSystemPath(input).c_str(), &file) == 0 &&
            file.st_dev == target.st_dev && file.st_ino == target.st_ino) {
            return input;
        }
    }
    return std::nullopt;
}

void writeOutput(std::FILE* out, const std::string& format, const trend::TrendDataSet& data,
                 const trend::TextCodec& codec) {
    // Every format other than tsv writes the summary; RunExport has already rejected any value
    // other than summary and tsv.
    if (format == "tsv") {
        writeAll(out, trend::CopyDataText(data, trend::RegionalSettings::fromProcessLocale()));
    } else {
        trend::WriteSummary(out, data, trend::TimeZoneText(), codec);
    }
}

}  // namespace

int RunExport(const std::vector<std::string>& args) {
    std::vector<std::string> valued = kLoadValuedOptions;
    valued.insert(valued.end(), {"format", "output"});
    ToolOptions options(args, valued, kLoadFlagOptions);
    if (options.help()) {
        std::printf("%s\nload options:\n%s", kExportUsage, kLoadOptionsHelp);
        return kExitOk;
    }
    const std::string format = options.value("format").value_or("summary");
    if (format != "summary" && format != "tsv") {
        throw UsageError("--format takes summary or tsv, not '" + format + "'");
    }
    const std::optional<std::string> output = options.value("output");
    if (output && output->empty()) {
        throw UsageError("-o needs a PATH");
    }
    // The codec is chosen before the load, so an unknown --codepage is thrown as a usage error
    // before any file is read.
    const trend::TextCodec codec = CodecOf(options);
    LoadedTrend state;
    std::vector<std::string> inputs;
    // inputs receives every path handed to the reader, including files reached during a
    // consecutive run, for the clash check below.
    if (int status = LoadTrend(options, state, &inputs); status != kExitOk) {
        return status;
    }
    if (output) {
        // The check runs only after a successful load, so it covers every file the run actually
        // reached.
        if (auto input = inputFileAt(*output, inputs)) {
            PrintError("-o " + *output + " is the input file " + *input +
                       "; write the output to another file");
            return kExitLoadFailed;
        }
    }
    if (!output) {
        try {
            writeOutput(stdout, format, state.data, codec);
        } catch (const trend::WriteError&) {
            // errno is passed on as the failed write left it, so the system's reason is reported
            // once.
            ReportStandardOutputFailure(errno);
            return kExitLoadFailed;
        }
        return kExitOk;
    }
    try {
        // This is reached only when the load succeeded, so a failed load never writes to PATH.
        trend::WriteThroughTemporaryFile(
            *output, [&](std::FILE* out) { writeOutput(out, format, state.data, codec); });
    } catch (const std::exception& error) {
        PrintError(error.what());
        return kExitLoadFailed;
    }
    return kExitOk;
}

}  // namespace trendtool
