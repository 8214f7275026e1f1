/*
 * Runs a ReadFile or AddFile click. RunLoadClick wraps the window's hooks into run-control hooks
 * and lets LoadAndShow do the load, through a browser hook that notes each file's progress. It
 * then turns how the load ended into an outcome. ThrottledRowsRead separately limits how often a
 * row count is passed on.
 */
#include "LoadClick.h"

#include <chrono>

#include "ChartViewRules.h"
#include "LoadIntoView.h"
#include "PlatformPath.h"
#include "RunControl.h"
#include "ViewHistory.h"

namespace trend {
namespace {

// The browser's run hooks, noting each file's progress for the window's refresh.
class NotingRunHooks : public BrowserRunHooks {
public:
    NotingRunHooks(FolderBrowser& browser, RunControlHooks hooks, RunProgress& progress)
        : BrowserRunHooks(browser, std::move(hooks)), progress_(progress) {}
    bool continueRun(const RunProgress& progress) override {
        // The progress is stored before the base hook decides, so refreshWindow passes on the
        // counts of the last file noted.
        progress_ = progress;
        return BrowserRunHooks::continueRun(progress);
    }

private:
    RunProgress& progress_;
};

}  // namespace

LoadClickOutcome RunLoadClick(TrendViewState& state, TrendFileReader& reader,
                              FolderBrowser& browser, const LoadRequest& request,
                              const LoadClickHooks& hooks, const RegionalSettings& regional) {
    RunProgress progress;
    RunControlHooks control;
    control.consecutive = hooks.consecutive;
    control.escapePressed = hooks.escapePressed;
    control.refreshInterval = hooks.refreshInterval;
    // Captures progress by reference: the NotingRunHooks below write into that same variable.
    control.refreshWindow = [&] {
        FitAutomaticAxes(state);  // the chart draws the rows read so far
        if (hooks.refreshWindow) {
            hooks.refreshWindow(progress);
        }
    };
    NotingRunHooks runHooks(browser, std::move(control), progress);
    LoadClickOutcome outcome;
    try {
        outcome.result = LoadAndShow(state, reader, request, runHooks, regional, hooks.rowsRead);
    } catch (...) {
        // Any exception, not only read errors, becomes the outcome's error, so the caller chooses
        // when to rethrow it.
        outcome.error = std::current_exception();
    }
    // Done before the error return, so a failed read restarts the history as well.
    if (request.mode == LoadMode::Read) {
        StartViewHistory(state);  // the views of the data read before lead nowhere now
    }
    if (outcome.error) {
        return outcome;
    }
    const LoadResult& result = outcome.result;
    if (!result.unopenedFile.empty()) {
        const std::string why = ": " + result.unopenedReason;
        outcome.endedAtText = "run ended at " + LastPathComponent(result.unopenedFile) + why;
        outcome.endedAtDetail = "run ended at " + result.unopenedFile + why;
    }
    return outcome;
}

std::function<void(size_t)> ThrottledRowsRead(std::function<void(size_t)> show) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    // shownAt starts at start, so the first call after half a second always shows. Example: calls
    // at 0.3 s, 0.52 s, 0.58 s and 0.63 s show only at 0.52 s and 0.63 s. A last count that falls
    // inside a quiet interval is not passed on.
    return [show = std::move(show), start, shownAt = start](size_t rows) mutable {
        const Clock::time_point now = Clock::now();
        if (now - start >= std::chrono::milliseconds(500) &&
            now - shownAt >= std::chrono::milliseconds(100)) {
            shownAt = now;
            show(rows);
        }
    };
}

}  // namespace trend
