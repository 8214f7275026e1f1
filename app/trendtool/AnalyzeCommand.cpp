/*
 * Implements the analyze subcommand. It adds four analysis texts to the load options and loads the
 * trend through LoadTrend. It then reads those texts the way the analysis window reads its edit
 * fields, and computes and prints the indicators. Any text left out keeps the value
 * AnalysisParameterTexts::atCreation gives it, so the output matches a window whose fields were
 * never touched. A failed load returns LoadTrend's own status, while an exception from reading the
 * parameters or computing the indicators ends the command with kExitLoadFailed.
 */
#include <cstdio>

#include "Regional.h"
#include "TrendAnalysisModel.h"
#include "TrendAnalysisTexts.h"
#include "TrendToolCommands.h"
#include "TrendToolLoad.h"

namespace trendtool {

const char* const kAnalyzeUsage =
    "usage: trendtool analyze [--threshold=TEXT] [--upper=TEXT] [--lower=TEXT] [--filter=TEXT]\n"
    "                         [load options] FOLDER NAME [NAME...]\n"
    "\n"
    "Loads the files as export does and prints the sixteen trend analysis indicators of the\n"
    "first two columns, one line each: the grid's title, a tab and the value.\n"
    "The options are the texts of the analysis window's edit fields, read as the window reads\n"
    "them (the regional decimal separator):\n"
    "\n"
    "  --threshold=TEXT  Threshold (default 0.5)\n"
    "  --upper=TEXT      Upper (default 100.0); the band ends at Upper - Threshold\n"
    "  --lower=TEXT      Lower (default 0.5); the band begins at Lower + Threshold\n"
    "  --filter=TEXT     Filter(s), settling samples after a step (default 5; text that is no\n"
    "                    whole number counts as 0)\n"
    "\n"
    "Threshold, Upper or Lower text that is not a number, or a trend with one column, exits 1.\n";

int RunAnalyze(const std::vector<std::string>& args) {
    std::vector<std::string> valued = kLoadValuedOptions;
    valued.insert(valued.end(), {"threshold", "upper", "lower", "filter"});
    ToolOptions options(args, valued, kLoadFlagOptions);
    if (options.help()) {
        std::printf("%s\nload options:\n%s", kAnalyzeUsage, kLoadOptionsHelp);
        return kExitOk;
    }
    LoadedTrend state;
    if (int status = LoadTrend(options, state); status != kExitOk) {
        return status;
    }
    const trend::RegionalSettings regional = trend::RegionalSettings::fromProcessLocale();
    trend::AnalysisParameterTexts texts = trend::AnalysisParameterTexts::atCreation(regional);
    // An absent option leaves the creation text, which is already written with the regional
    // decimal separator, so the default and an option given on the command line are parsed by the
    // same rules.
    texts.thresholdText = options.value("threshold").value_or(texts.thresholdText);
    texts.upperText = options.value("upper").value_or(texts.upperText);
    texts.lowerText = options.value("lower").value_or(texts.lowerText);
    texts.filterText = options.value("filter").value_or(texts.filterText);
    trend::TrendAnalysisModel analysis;
    try {
        // The parameters are read before ComputeIndicators because the computation uses
        // analysis.parameters(). An unreadable text therefore throws before any indicator exists.
        trend::ReadAnalysisParameters(texts, regional, analysis.parameters());
        analysis.ComputeIndicators(state.data);
    } catch (const std::exception& error) {
        PrintError(error.what());
        return kExitLoadFailed;
    }
    const auto values = trend::IndicatorTexts(analysis.indicators());
    for (size_t i = 0; i < values.size(); ++i) {
        // values[i] is paired with title i + 1, so the grid's first title is never printed. For
        // example, values[0] is printed after kAnalysisGridTitles[1] and a tab.
        std::printf("%s\t%s\n", trend::kAnalysisGridTitles[i + 1], values[i].c_str());
    }
    return kExitOk;
}

}  // namespace trendtool
