/*
 * Loads the trend files named on a trendtool command line for every subcommand. LoadTrend checks
 * FOLDER and the NAMEs, chooses the code page and takes one of two paths. loadClicks reads the
 * first NAME as a ReadFile and each later one as an AddFile through SingleFileHooks.
 * loadConsecutive opens a FolderBrowser on FOLDER and lets BrowserRunHooks advance through the
 * device's files. Each step goes through a LoadStep callback, which a caller may replace, and
 * through NotingHooks, which can record every path the reader is given. A load that succeeds but
 * leaves no column or no row returns kExitNothingLoaded.
 */
#include "TrendToolLoad.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>

#include "DecimationControls.h"
#include "FolderBrowser.h"
#include "FolderScan.h"
#include "NameOrder.h"
#include "NumberText.h"
#include "PlatformPath.h"
#include "RowLimitEntry.h"
#include "RunControl.h"
#include "TrendErrors.h"
#include "TrendFileReader.h"
#include "TrendToolCommands.h"

namespace trendtool {

const char* const kLoadOptionsHelp =
    "  --decimation=SECONDS  decimation interval, the text of the decimation(s) box\n"
    "                        (default 0: every row; text that is no whole number counts as 0)\n"
    "  --consecutive         read FOLDER/NAME, then go on as a consecutive run: each next file\n"
    "                        as the browser's file advance selects it, walking on into the next\n"
    "                        folders of the device, until the data ends or the row limit is\n"
    "                        reached (one NAME only)\n"
    "  --diagdata            with --consecutive: the device has the DIAGDATA layout (the\n"
    "                        \"Generic PLUG-IN\" box cleared); FOLDER is a month folder below\n"
    "                        DIAGDATA, and the files are met in the browser's sorted order.\n"
    "                        Without it, FOLDER is one of the device's folders lying side by side\n"
    "  --row-limit=N         with --consecutive: the run ends after the file that brings the rows\n"
    "                        read to N (default 100000; text that is no whole number counts as\n"
    "                        100000)\n"
    "  --codepage=932|1252|utf-8\n"
    "                        the code page of texts that are not valid UTF-8 in the files read\n"
    "                        (titles, column titles), and of the summary files written (a\n"
    "                        character it lacks becomes \"?\"). Default: TRENDVIEWER_CODEPAGE\n"
    "                        when set, else 932 where the language (the first of LC_ALL,\n"
    "                        LC_CTYPE and LANG that is set) begins with \"ja\", else 1252\n";

namespace {

// --decimation is read as the decimation(s) box reads its text, --row-limit as the row-limit
// box does.
trend::LoadRequest loadRequest(const ToolOptions& options) {
    // The window's own controls parse the text, so a text that is no whole number falls back to 0
    // exactly as the decimation(s) box does.
    trend::DecimationControls decimation;
    decimation.setText(options.value("decimation").value_or("0"));
    trend::LoadRequest request;
    request.decimationSeconds = decimation.seconds();
    return request;
}

int rowLimitOf(const ToolOptions& options) {
    // Without --row-limit the entry keeps its own default.
    trend::RowLimitEntry rowLimit;
    if (auto text = options.value("row-limit")) {
        rowLimit.setText(*text);
    }
    return rowLimit.rowLimit();
}

int reportLoadError(const std::exception& error) {
    PrintError(error.what());
    return kExitLoadFailed;
}

int reportUnopened(const std::string& path, const trend::LoadResult& result) {
    // The reason is appended only when the load supplied one.
    PrintError("cannot open " + path +
               (result.unopenedReason.empty() ? "" : ": " + result.unopenedReason));
    return kExitLoadFailed;
}

// The hooks of a load that note every file the reader is given.
class NotingHooks : public trend::TrendRunHooks {
public:
    NotingHooks(trend::TrendRunHooks& hooks, std::vector<std::string>* files)
        : hooks_(hooks), files_(files) {}
    std::optional<std::string> selectedFilePath() override {
        // Only a path the wrapped hooks actually return is noted. files_ may be null when the
        // caller wants no list, and the other hooks pass straight through.
        auto path = hooks_.selectedFilePath();
        if (path && files_ != nullptr) {
            files_->push_back(*path);
        }
        return path;
    }
    bool advanceToNextFile() override { return hooks_.advanceToNextFile(); }
    bool continueRun(const trend::RunProgress& progress) override {
        return hooks_.continueRun(progress);
    }

private:
    trend::TrendRunHooks& hooks_;
    std::vector<std::string>* files_;
};

// Keeps what a load tells besides the data set, as the window's texts would show it.
void noteLoad(const trend::LoadResult& result, const trend::RegionalSettings& regional,
              LoadedTrend& loaded) {
    // The decimation is always copied. The interval text changes only when the load reported an
    // interval, so an earlier text survives a load that reports none.
    loaded.decimationSeconds = result.decimationSeconds;
    if (result.sampleInterval) {
        loaded.sampleIntervalText = trend::FloatToStr(*result.sampleInterval, regional);
    }
}

// FOLDER as the file advance walks from it: absolute and without "." or ".." steps, since the
// advance climbs by cutting off the last path component.
std::string runFolder(const std::string& folder) {
    // For example, "data/./dev1/" run from /work becomes "/work/data/dev1/" after normalizing. The
    // loop then cuts the trailing slash, so ParentPath gives the device folder. The size > 1 guard
    // keeps a bare "/" intact.
    std::filesystem::path path = std::filesystem::absolute(trend::ToFileSystemPath(folder));
    std::string text = path.lexically_normal().string();
    while (text.size() > 1 && trend::IsPathDelimiter(text.back())) {
        text.pop_back();
    }
    return text;
}

// The browser as it is after opening the device of folder and walking down to folder.
void openRunFolder(trend::FolderBrowser& browser, const std::string& folder, bool diagData) {
    // trail lists the folders from the outermost one down to FOLDER, the order in which showFolder
    // walks down.
    std::vector<std::string> trail{folder};
    if (diagData) {
        // The trail starts at the DIAGDATA folder above folder.
        std::string above = trend::ParentPath(folder);
        // The loop climbs one component at a time until a folder whose upper-cased name equals
        // kDiagDataFolder. Empty text from ParentPath means the search ran out without finding
        // one.
        while (!above.empty() &&
               trend::UpperCase(trend::LastPathComponent(above)) != trend::kDiagDataFolder) {
            trail.insert(trail.begin(), above);
            above = trend::ParentPath(above);
        }
        if (above.empty()) {
            throw UsageError("--diagdata: " + folder + " does not lie below a DIAGDATA folder");
        }
        trail.insert(trail.begin(), above);
    } else if (const std::string device = trend::ParentPath(folder); !device.empty()) {
        trail.insert(trail.begin(), device);
    }
    browser.showFolder(trail, diagData);
}

int loadConsecutive(const ToolOptions& options, const trend::TextCodec& codec,
                    trend::TrendDataSet& data, const LoadStep& step,
                    std::vector<std::string>* filesRead) {
    const auto& words = options.positional();
    // A consecutive run takes exactly one NAME, its starting file.
    if (words.size() != 2) {
        throw UsageError("--consecutive takes FOLDER and one NAME, the first file of the run");
    }
    const bool diagData = options.flag("diagdata");
    const std::string folder = runFolder(words[0]);
    const std::string& name = words[1];

    trend::FolderBrowser browser;
    openRunFolder(browser, folder, diagData);
    const int selected = browser.entryList.PositionOf(name);
    // Both a negative position and an entry that differs from name count as not found.
    if (selected < 0 || browser.entryList.Item(selected) != name) {
        const std::string path = trend::JoinPath(folder, name);
        std::error_code error;
        // A file that does not exist is told apart from an existing file the browser does not
        // list. The second case is reported with the trend-file mark the browser filters on.
        if (!std::filesystem::exists(path, error)) {
            PrintError("cannot open " + path + ": " + std::strerror(ENOENT));
            return kExitLoadFailed;
        }
        PrintError(name + " is not a trend file of " + folder +
                   ": a consecutive run starts at a file whose name contains \"" +
                   browser.FTrendFileMark + "\"");
        return kExitLoadFailed;
    }
    browser.entryList.setItemIndex(selected);

    trend::LoadRequest request = loadRequest(options);
    request.rowLimit = rowLimitOf(options);
    trend::RunControlHooks control;
    // consecutive always answers true, so the run goes on until the browser hooks or the reader
    // stop it.
    control.consecutive = [] { return true; };
    trend::BrowserRunHooks browserHooks(browser, control);
    NotingHooks hooks(browserHooks, filesRead);
    trend::TrendFileReader reader(data, trend::RegionalSettings::fromProcessLocale(), codec);
    try {
        const trend::LoadResult result = step(reader, request, hooks);
        // No file read at all means the first file itself could not be opened.
        if (result.filesRead == 0) {
            return reportUnopened(trend::JoinPath(folder, name), result);
        }
        // A later file that fails to open only ends the run. The rows read so far stay in data,
        // and the exit status is still kExitOk.
        if (!result.unopenedFile.empty()) {
            // The run ends there, as in the window; the user learns where and why.
            PrintError("the run ended at " + result.unopenedFile +
                       ": cannot open it: " + result.unopenedReason);
        }
    } catch (const std::exception& error) {
        return reportLoadError(error);
    }
    return kExitOk;
}

int loadClicks(const ToolOptions& options, const trend::TextCodec& codec, trend::TrendDataSet& data,
               const LoadStep& step, std::vector<std::string>* filesRead) {
    const auto& words = options.positional();
    // words has at least two entries here, since LoadTrend checked that.
    const std::string& folder = words[0];
    trend::LoadRequest request = loadRequest(options);
    trend::TrendFileReader reader(data, trend::RegionalSettings::fromProcessLocale(), codec);
    for (size_t i = 1; i < words.size(); ++i) {
        const std::string path = trend::JoinPath(folder, words[i]);
        // The first NAME loads in Read mode and each later one in Add mode, all through the one
        // reader over data.
        request.mode = i == 1 ? trend::LoadMode::Read : trend::LoadMode::Add;
        trend::SingleFileHooks fileHooks(path);
        NotingHooks hooks(fileHooks, filesRead);
        try {
            const trend::LoadResult result = step(reader, request, hooks);
            if (result.filesRead == 0) {
                // The loop stops at the first file that does not open or that throws. Files read
                // before it stay in data, but the status is kExitLoadFailed.
                return reportUnopened(path, result);
            }
        } catch (const std::exception& error) {
            return reportLoadError(error);
        }
    }
    return kExitOk;
}

}  // namespace

trend::TextCodec CodecOf(const ToolOptions& options) {
    try {
        // An unknown code page from --codepage or from the environment is turned into a usage
        // error.
        return trend::TextCodec::of(trend::ChooseCodePage(options.value("codepage")));
    } catch (const trend::UnknownCodePage& error) {
        throw UsageError(error.what());
    }
}

int LoadTrend(const ToolOptions& options, LoadedTrend& loaded,
              std::vector<std::string>* filesRead) {
    const trend::RegionalSettings regional = trend::RegionalSettings::fromProcessLocale();
    return LoadTrend(
        options, loaded.data,
        [&](trend::TrendFileReader& reader, const trend::LoadRequest& request,
            trend::TrendRunHooks& hooks) {
            // The decimation and sample interval are noted before rethrowError, so they are kept
            // even for a failed load whose error then propagates to the catch in loadClicks or
            // loadConsecutive.
            const trend::LoadResult result = reader.load(request, hooks);
            noteLoad(result, regional, loaded);
            result.rethrowError();
            return result;
        },
        filesRead);
}

int LoadTrend(const ToolOptions& options, trend::TrendDataSet& data, const LoadStep& step,
              std::vector<std::string>* filesRead) {
    const auto& words = options.positional();
    if (words.size() < 2) {
        // FOLDER plus at least one NAME are checked before anything else, so later code can index
        // words[0] and words[1].
        throw UsageError("FOLDER and at least one NAME are needed");
    }
    if (words[0].empty()) {
        throw UsageError("FOLDER is empty: name the folder of the files (\".\" for this one)");
    }
    const bool consecutive = options.flag("consecutive");
    // --diagdata and --row-limit only affect the consecutive path, so giving either without
    // --consecutive is a usage error rather than being silently ignored.
    if (!consecutive && (options.flag("diagdata") || options.value("row-limit"))) {
        throw UsageError(
            "--diagdata and --row-limit belong to a consecutive run: add --consecutive");
    }
    // The codec is chosen once, before any file is opened, and is shared by every file of the
    // load.
    const trend::TextCodec codec = CodecOf(options);
    if (int status = consecutive ? loadConsecutive(options, codec, data, step, filesRead)
                                 : loadClicks(options, codec, data, step, filesRead);
        status != kExitOk) {
        return status;
    }
    const trend::TrendDataSet& chart = data;
    // The column count is tested first so that Series(0) is never taken from an empty set. Only
    // the first column's rows decide whether anything was loaded.
    if (chart.SeriesCount() == 0 || chart.Series(0).Count() == 0) {
        PrintError(std::string("nothing loaded: ") + (chart.SeriesCount() == 0
                                                          ? "the files have no value column"
                                                          : "the files have no data row"));
        return kExitNothingLoaded;
    }
    return kExitOk;
}

}  // namespace trendtool
