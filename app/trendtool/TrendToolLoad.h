#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ToolOptions.h"
#include "TrendDataSet.h"
#include "TrendFileReader.h"

namespace trendtool {

// The options every loading command takes.
inline const std::vector<std::string> kLoadValuedOptions = {"decimation", "row-limit", "codepage"};
inline const std::vector<std::string> kLoadFlagOptions = {"consecutive", "diagdata"};

// Help text of the load options, for the commands' usage.
extern const char* const kLoadOptionsHelp;

// The code page the files are read in and summaries written in: --codepage, else
// TRENDVIEWER_CODEPAGE, else that of the language (932 for Japanese, otherwise 1252). Raises
// UsageError for a choice that names no code page.
trend::TextCodec CodecOf(const ToolOptions& options);

// Loads FOLDER NAME [NAME...] as the window does: the first name as a click on "ReadFile",
// every further one as a click on "AddFile". With --consecutive, FOLDER NAME starts a
// consecutive run that reads on file after file as the browser's file advance selects them.
// Returns an exit status; on success trend holds what was loaded. Errors go to stderr, and so
// does the file that ended a consecutive run because it could not be opened. filesRead, when
// given, receives the path of every file the load opened or tried to open.
struct LoadedTrend {
    trend::TrendDataSet data;
    std::string sampleIntervalText;  // seconds, of the last load that compared two rows
    int decimationSeconds = 0;
};
int LoadTrend(const ToolOptions& options, LoadedTrend& loaded,
              std::vector<std::string>* filesRead = nullptr);

// One click's load: the reader (over the data set being loaded), the click's request and the
// hooks that give it its files. Raises the error that ended the load.
using LoadStep = std::function<trend::LoadResult(trend::TrendFileReader& reader,
                                                 const trend::LoadRequest& request,
                                                 trend::TrendRunHooks& hooks)>;

// As above, loading into data with step for every click, so that a caller can show each load
// as the window does.
int LoadTrend(const ToolOptions& options, trend::TrendDataSet& data, const LoadStep& step,
              std::vector<std::string>* filesRead = nullptr);

}  // namespace trendtool
