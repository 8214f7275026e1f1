#pragma once

#include <string>
#include <vector>

namespace trendtool {

// Exit statuses of the tool.
constexpr int kExitOk = 0;
constexpr int kExitLoadFailed = 1;
constexpr int kExitNothingLoaded = 2;
constexpr int kExitUsage = 64;

struct Command {
    const char* name;
    const char* summary;
    const char* usage;  // the full help text of the command
    int (*run)(const std::vector<std::string>& args);
};

// Writes "trendtool: " and the message to stderr, with the texts of files and paths in it
// escaped so that they cannot reach the terminal as control characters.
void PrintError(const std::string& message);

// A write to standard output failed: says so once, with the system's reason (errno), so that the
// check of standard output at the end does not say it again.
void ReportStandardOutputFailure(int error);

// The commands, in the order --help lists them.
const std::vector<Command>& Commands();

int RunExport(const std::vector<std::string>& args);
int RunInfo(const std::vector<std::string>& args);
int RunAnalyze(const std::vector<std::string>& args);
int RunVersion(const std::vector<std::string>& args);
// Only in a build with the chart (TREND_BUILD_UI).
int RunPlot(const std::vector<std::string>& args);

extern const char* const kExportUsage;
extern const char* const kInfoUsage;
extern const char* const kAnalyzeUsage;
extern const char* const kVersionUsage;
extern const char* const kPlotUsage;

}  // namespace trendtool
