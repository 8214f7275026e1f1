/*
 * Turns the loader's notifications into the window's state: each callback writes titles, grid
 * text, scroll bars and the time window into the shared TrendViewState, formatted with the
 * regional settings. LoadAndShow runs one load through TrendFileReader with a LoadIntoView as its
 * observer, then finishes the view and fits the axes. ShowFollowedRows replays fileLoaded and
 * loadFinished over the whole data set after rows are appended. loadFinished is not an observer
 * callback, so callers run it once after the load.
 */
#include "LoadIntoView.h"

#include <algorithm>
#include <limits>

#include "ChartViewRules.h"
#include "HScalePresets.h"
#include "Mydatetimeunit.h"
#include "NumberText.h"

namespace trend {
namespace {

constexpr const char* kTitleTimePattern = "yyyy'/'mm'/'dd HH':'MM':'SS";

}  // namespace

void LoadIntoView::loadStarted(int decimationSeconds, long long rowLimit) {
    state_.FDecimationSeconds = decimationSeconds;
    state_.FRowLimit = rowLimit;
    state_.addFileEnabled = true;
}

void LoadIntoView::deviceTitleRead(const std::string& title, LoadMode) {
    // Resets the title to this one line. The device title is also kept on its own so
    // ShowFollowedRows can rebuild the title without the time ranges that fileLoaded appends.
    state_.chartTitle = {title};
    state_.chartTitleDevice = title;
}

void LoadIntoView::columnTitlesRead(const std::vector<std::string>& titles) {
    ValueGrid& grid = state_.valueGrid;
    // Each column takes two grid rows: its title in the even row and its value in the odd row
    // below, which loadFinished and ShowClickedPoint fill in later.
    grid.ColWidth0 = grid.Width - 1;
    grid.setRowCount(static_cast<int>(2 * titles.size()));
    for (size_t i = 0; i < titles.size(); ++i) {
        grid.cell(static_cast<int>(2 * i)) = titles[i];
    }
}

void LoadIntoView::sampleIntervalFound(double seconds) {
    state_.sampleIntervalText = FloatToStr(seconds, regional_);
    state_.sampleIntervalSeconds = seconds;
}

void LoadIntoView::fileLoaded(const FileLoaded& file) {
    const TrendDataSet& data = state_.data;
    if (file.hasSeries) {
        if (state_.chartTitle.empty()) {
            state_.chartTitle.emplace_back();
        }
        // Each file appends its own time range, so a load of several files lists several ranges.
        state_.chartTitle[0] += " " + FormatDateTime(kTitleTimePattern, file.firstTime, regional_) +
                                " - " + FormatDateTime(kTitleTimePattern, file.lastTime, regional_);
        // The time bar counts minutes of the data, one more than the whole minutes it spans.
        state_.FTimeSteps = TruncToInt32((file.lastTime - file.firstTime) * 1440.0 + 1.0);
        // The page size and minimum go to 0 before the new maximum is set, because setMax refuses
        // a maximum below either. The page size is set after it, because setPageSize ignores a
        // size above the maximum. With one day of data this gives 1441 steps, a page of 1441 and
        // 1/1441 day per step.
        state_.timeScroll.setPageSize(0);
        state_.timeScroll.setMin(0);
        state_.timeScroll.setMax(state_.FTimeSteps);
        state_.FDaysPerStep = (file.lastTime - file.firstTime) / state_.FTimeSteps;
        state_.timeScroll.setPageSize(state_.FTimeSteps);
    }
    // The value range is taken over every series. With no series, top stays at −∞ and bottom at
    // +∞.
    state_.FValueTop = -std::numeric_limits<double>::infinity();
    state_.FValueBottom = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < data.SeriesCount(); ++i) {
        state_.FValueTop = std::max(state_.FValueTop, data.Series(i).MaxYValue());
        state_.FValueBottom = std::min(state_.FValueBottom, data.Series(i).MinYValue());
    }
    state_.FValuePerStep = (state_.FValueTop - state_.FValueBottom) / 100.0;
    // The same order rule applies: the maximum goes first so that a page size of 100 is not
    // ignored.
    state_.valueScroll.setMax(100);
    state_.valueScroll.setPageSize(100);
    state_.valueScroll.setMin(0);
    // The position is clamped to the maximum, so the bar sits at the end of the data.
    state_.timeScroll.setPosition(state_.FTimeSteps);
    // The time window follows the end of the data when the same file is read again, when a
    // file is added, and when an H Scale width is selected.
    if (file.hasSeries) {
        AxisModel& axis = state_.timeAxis;
        const double width = axis.Maximum - axis.Minimum;
        // Reading the same file again, or adding one, moves the window only when the data now ends
        // past it, keeping its width; adding also clears the H Scale selection. A different file
        // read while an H Scale item is selected, Auto included, always moves the window to the
        // end.
        if (file.sameFileAsLastRead || file.mode == LoadMode::Add) {
            if (file.lastTime > axis.Maximum) {
                axis.SetMinMax(file.lastTime - width, file.lastTime);
            }
            if (file.mode == LoadMode::Add) {
                state_.hScaleIndex = -1;
            }
        } else if (state_.hScaleIndex >= 0) {
            axis.SetMinMax(file.lastTime - width, file.lastTime);
        }
    }
}

void LoadIntoView::advanced() {
    if (state_.data.SeriesCount() > 0) {
        // While the load runs, only the first series' point count is shown.
        state_.pointCountText = std::to_string(state_.data.Series(0).Count());
    }
}

void LoadIntoView::loadFinished() {
    const TrendDataSet& data = state_.data;
    if (data.SeriesCount() > 0) {
        const TrendSeries& first = data.Series(0);
        state_.leftTopText = FloatToStr(first.MaxYValue(), regional_);
        state_.leftBottomText = FloatToStr(first.MinYValue(), regional_);
        state_.pointCountText = std::to_string(first.Count());
    }
    // Auto marks the time axis automatic, which also exempts it from the window check below.
    if (state_.hScaleIndex == kHScaleAuto) {
        state_.timeAxis.Automatic = true;
    }
    AxisModel& axis = state_.timeAxis;
    // Only a ReadFile load with a fixed window is checked. If no time lies in Minimum..Maximum,
    // the window shifts to end at the last time, keeping its width: a window of 10..12 over data
    // 0..5 becomes 3..5.
    if (mode_ == LoadMode::Read && !axis.Automatic && data.SeriesCount() > 0 && data.Count() > 0) {
        const auto times = data.times();
        const size_t inside = times.lowerBound(axis.Minimum);
        if (inside == times.size() || times[inside] > axis.Maximum) {
            const double width = axis.Maximum - axis.Minimum;
            axis.SetMinMax(data.MaxXValue() - width, data.MaxXValue());
        }
    }
    if (data.SeriesCount() > 0) {
        state_.lastTimeText = FormatDateTime(kPointTimePattern, data.MaxXValue(), regional_);
        const size_t n = data.Series(0).Count();
        if (n > 0) {
            // After an AddFile at start-up the grid may have fewer rows than the series.
            ValueGrid& grid = state_.valueGrid;
            // The loop stops at the grid's last value row or the last series, whichever comes
            // first. A series shorter than the first one keeps its old text.
            for (int r = 0;
                 r + 1 < grid.RowCount() && static_cast<size_t>(r / 2) < data.SeriesCount();
                 r += 2) {
                const TrendSeries& series = data.Series(static_cast<size_t>(r / 2));
                if (series.Count() >= n) {
                    grid.cell(r + 1) = "  " + FormatG(series.YValue(n - 1));
                }
            }
        }
    }
}

void LoadIntoView::rowsRead(size_t rowsAccepted) {
    // With no callback set, no progress is shown.
    if (onRowsRead) {
        onRowsRead(rowsAccepted);
    }
}

LoadResult LoadAndShow(TrendViewState& state, TrendFileReader& reader, const LoadRequest& request,
                       TrendRunHooks& hooks, const RegionalSettings& regional,
                       std::function<void(size_t)> onRowsRead) {
    LoadIntoView view(state, regional, request.mode);
    view.onRowsRead = std::move(onRowsRead);
    // The view lives only for this load, and the reader calls it as it goes.
    LoadResult result = reader.load(request, hooks, &view);
    if (!result.error) {
        // The limits, count and last values are shown only after a load without error.
        view.loadFinished();
    }
    FitAutomaticAxes(state);  // also to what was read before an error
    // After the partial data is shown, the error is raised again; the result is returned only when
    // there was none.
    result.rethrowError();
    return result;
}

void ShowFollowedRows(TrendViewState& state, const RegionalSettings& regional, bool windowAtEnd) {
    const TrendDataSet& data = state.data;
    if (data.SeriesCount() == 0 || data.Count() == 0) {
        return;
    }
    // These are copied before fileLoaded, which may move the window and change hScaleIndex.
    const AxisModel window = state.timeAxis;
    const int hScale = state.hScaleIndex;
    // Add mode keeps loadFinished from moving a window that shows no data, as a ReadFile load
    // would.
    LoadIntoView view(state, regional, LoadMode::Add);
    // The title is rebuilt from the device title so that the time range is not appended again on
    // every follow.
    state.chartTitle = {state.chartTitleDevice};
    FileLoaded file;
    file.hasSeries = true;
    file.firstTime = data.MinXValue();
    file.lastTime = data.MaxXValue();
    // The call is marked as the same file, so the window moves only when the data passes its end.
    file.sameFileAsLastRead = true;
    view.fileLoaded(file);
    if (!windowAtEnd) {
        state.timeAxis = window;  // the user has scrolled away: the window stays
    }
    state.hScaleIndex = hScale;
    view.loadFinished();
    FitAutomaticAxes(state);
}

bool WindowShowsTheEnd(const TrendViewState& state) {
    // A data set with no points counts as showing the end.
    return state.timeAxis.Automatic || state.data.Count() == 0 ||
           state.timeAxis.Maximum >= state.data.MaxXValue();
}

}  // namespace trend
