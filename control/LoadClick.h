#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <string>

#include "FolderBrowser.h"
#include "Regional.h"
#include "TrendFileReader.h"
#include "TrendViewState.h"

namespace trend {

// What a load asks of the window while it runs. An empty function counts as "no"
// (consecutive, escapePressed), as 1 (refreshInterval) and as doing nothing.
struct LoadClickHooks {
    std::function<bool()> consecutive;    // "consecutive mode" is ticked
    std::function<bool()> escapePressed;  // Escape is down or was pressed since the last query
    // How many files a run reads between two refreshes, asked at every refresh.
    std::function<int()> refreshInterval;
    // Show the files and rows read so far at once, and let the window handle what is pending;
    // the state is ready to be drawn.
    std::function<void(const RunProgress&)> refreshWindow;
    // The rows taken so far in this load, after each part of a file.
    std::function<void(size_t)> rowsRead;
};

// What a click on "ReadFile" or "AddFile" ended with.
struct LoadClickOutcome {
    LoadResult result;
    // What ended the load with an error; what was read before it is shown all the same.
    std::exception_ptr error;
    // Where and why a run ended at a file it could not open, for the status line: with the
    // file's name, and with its whole path; both empty when the load ended otherwise.
    std::string endedAtText;
    std::string endedAtDetail;

    void rethrowError() const {
        if (error) {
            std::rethrow_exception(error);
        }
    }
};

// A click on "ReadFile" (request.mode Read) or "AddFile" (Add): reads the file selected in
// browser into state and shows it; in consecutive mode the run goes on with the files the
// browser's file advance selects, until the data ends, the row limit is reached or Escape is
// pressed. Never throws for what ends the load: the outcome carries it.
// Passes the rows read on to show while a long file is read: once the load has taken half a
// second, and then at most every tenth of a second, since each showing paints at once.
std::function<void(size_t)> ThrottledRowsRead(std::function<void(size_t)> show);

LoadClickOutcome RunLoadClick(TrendViewState& state, TrendFileReader& reader,
                              FolderBrowser& browser, const LoadRequest& request,
                              const LoadClickHooks& hooks, const RegionalSettings& regional);

}  // namespace trend
