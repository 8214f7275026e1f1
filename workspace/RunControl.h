#pragma once

#include <functional>
#include <optional>
#include <string>

#include "FolderBrowser.h"
#include "FolderScanCache.h"
#include "TrendFileReader.h"

namespace trend {

// What the run control asks of the window. The window fills these with its widgets and its
// event loop; a caller without a window passes its own. An empty function counts as "no"
// (consecutive, escapePressed), as doing nothing (refreshWindow) and as 1 (refreshInterval).
struct RunControlHooks {
    std::function<bool()> consecutive;    // "consecutive mode" is ticked
    std::function<bool()> escapePressed;  // Escape is down or was pressed since the last query
    std::function<void()> refreshWindow;  // show the progress at once, process pending events
    // How many files are read between two refreshes, asked at every refresh.
    std::function<int()> refreshInterval;
};

// After every file of a click whose advance went on: whether the run goes on with the next
// file. One object per click (the refresh countdown starts at 0).
class RunControl {
public:
    explicit RunControl(RunControlHooks hooks);

    // true reads the selected file next, in add mode.
    bool continueRun(const RunProgress& progress);

private:
    RunControlHooks hooks_;
    int countdown_ = 0;
};

// The reader's hooks for a click of the window: the file selected in the browser, the file
// advance of the browser and the run control.
class BrowserRunHooks : public TrendRunHooks {
public:
    BrowserRunHooks(FolderBrowser& browser, RunControlHooks hooks);

    std::optional<std::string> selectedFilePath() override;
    bool advanceToNextFile() override;
    bool continueRun(const RunProgress& progress) override;

private:
    FolderBrowser& browser_;
    RunControl control_;
    FolderScanCache walk_;  // the listings of the folders this click's run passes through
};

}  // namespace trend
