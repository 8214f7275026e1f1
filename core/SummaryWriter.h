#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "TextCodec.h"
#include "TrendDataSet.h"

namespace trend {

// Where "save to RaDuvav" puts the summary file of a data set.
struct SummaryLocation {
    std::string deviceFolder;  // RaDuvav + delimiter + title
    std::string yearFolder;    // device folder + delimiter + yyyy of the first point
    std::string fileName;      // title + SumTrend_yyyymmdd_hhnnss- + yyyymmdd.csv
    std::string fullPath;
};

inline constexpr std::string_view kSummaryFolderName = "RaDuvav";

// summaryFolder: the program's one RaDuvav folder, the one start-up creates; never a path
// relative to the current folder. nullopt when nothing is loaded (no series, or no points in the
// first one). Raises WriteError for a device title that cannot name a folder inside the summary
// folder.
std::optional<SummaryLocation> SummaryLocationFor(const TrendDataSet& data,
                                                  const std::string& summaryFolder);

// Writes the summary file's bytes; timeZoneText is the text of line 2 after "Trend 1.1 ". The
// texts are written in codec's character set, a character it lacks as "?". Raises WriteError
// when the stream fails.
void WriteSummary(std::FILE* out, const TrendDataSet& data, const std::string& timeZoneText,
                  const TextCodec& codec = TextCodec::system());

// Creates the device and year folders (failures ignored), then writes the file through a
// temporary file beside it, so a failed save leaves no half-written file. Raises WriteError.
void SaveSummaryFile(const TrendDataSet& data, const SummaryLocation& location,
                     const std::string& timeZoneText, const TextCodec& codec = TextCodec::system());

// Creates one folder level; false when it could not be created (it may exist already).
bool CreateFolder(const std::string& path);

}  // namespace trend
