#include "RunControl.h"

#include <algorithm>

namespace trend {

RunControl::RunControl(RunControlHooks hooks) : hooks_(std::move(hooks)) {}

bool RunControl::continueRun(const RunProgress& progress) {
    if (!hooks_.consecutive || !hooks_.consecutive()) {
        return false;
    }
    if (hooks_.escapePressed && hooks_.escapePressed()) {
        return false;
    }
    if (countdown_ == 0) {
        if (hooks_.refreshWindow) {
            hooks_.refreshWindow();
        }
        // A negative interval counts as 0: the window (and with it Escape) is not left
        // unattended for the rest of the run.
        countdown_ = std::max(0, hooks_.refreshInterval ? hooks_.refreshInterval() : 1);
    } else {
        --countdown_;
    }
    return static_cast<long long>(progress.rowsAccepted) < progress.rowLimit;
}

BrowserRunHooks::BrowserRunHooks(FolderBrowser& browser, RunControlHooks hooks)
    : browser_(browser), control_(std::move(hooks)) {}

std::optional<std::string> BrowserRunHooks::selectedFilePath() {
    return browser_.SelectedFilePath();
}

bool BrowserRunHooks::advanceToNextFile() {
    return browser_.AdvanceToNextFile(walk_);
}

bool BrowserRunHooks::continueRun(const RunProgress& progress) {
    return control_.continueRun(progress);
}

}  // namespace trend
