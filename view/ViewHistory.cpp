/*
 * Records chart views so the user can step back and forward. ChartView snapshots the three axes
 * and the three preset indexes of TrendViewState, and ViewHistory holds the snapshots with a
 * cursor position. noteBeforeChange, back and forward each pass the current view to keep first, so
 * a view is recorded when the user leaves it. Stepping puts a stored view back through
 * ShowChartView.
 */
#include "ViewHistory.h"

#include "ChartViewRules.h"
#include "TrendViewState.h"

namespace trend {

namespace {

bool sameAxis(const AxisModel& a, const AxisModel& b) {
    if (a.Automatic != b.Automatic || a.valueFormat != b.valueFormat) {
        return false;
    }
    // Automatic axes are equal whatever range they hold. The automatic flag and the format are
    // compared in every case.
    return a.Automatic || (a.Minimum == b.Minimum && a.Maximum == b.Maximum);
}

}  // namespace

bool ChartView::operator==(const ChartView& other) const {
    return sameAxis(time, other.time) && sameAxis(left, other.left) &&
           sameAxis(right, other.right) && hScaleIndex == other.hScaleIndex &&
           leftVScaleIndex == other.leftVScaleIndex && rightVScaleIndex == other.rightVScaleIndex;
}

ChartView CurrentView(const TrendViewState& state) {
    return {state.timeAxis,    state.leftAxis,        state.rightAxis,
            state.hScaleIndex, state.leftVScaleIndex, state.rightVScaleIndex};
}

void ShowChartView(TrendViewState& state, const ChartView& view) {
    state.timeAxis = view.time;
    state.leftAxis = view.left;
    state.rightAxis = view.right;
    state.hScaleIndex = view.hScaleIndex;
    state.leftVScaleIndex = view.leftVScaleIndex;
    state.rightVScaleIndex = view.rightVScaleIndex;
    // The stored ranges of automatic axes are replaced by a fit to the data as it is now.
    FitAutomaticAxes(state);
}

void ViewHistory::restart(const ChartView& now) {
    views_.assign(1, now);
    position_ = 0;
}

void ViewHistory::keep(const ChartView& now) {
    // A history never restarted takes now as its only view.
    if (views_.empty()) {
        restart(now);
        return;
    }
    // An unchanged view records nothing and keeps the views ahead. This is why forward still works
    // after a back.
    if (views_[position_] == now) {
        return;
    }
    // A changed view drops every view ahead of the position before it is appended.
    views_.resize(position_ + 1);
    views_.push_back(now);
    // The oldest views are dropped so at most kMaxViews remain: with 101 views the first one goes,
    // and the position lands on the newest.
    if (views_.size() > kMaxViews) {
        views_.erase(views_.begin(), views_.begin() + static_cast<long>(views_.size() - kMaxViews));
    }
    position_ = views_.size() - 1;
}

void ViewHistory::noteBeforeChange(const ChartView& now) {
    keep(now);
}

std::optional<ChartView> ViewHistory::back(const ChartView& now) {
    keep(now);
    // Only when now equals the first view, since a different now was appended by keep and moved
    // the position up.
    if (position_ == 0) {
        return std::nullopt;
    }
    --position_;
    return views_[position_];
}

std::optional<ChartView> ViewHistory::forward(const ChartView& now) {
    keep(now);
    // If the view changed since a step back, keep dropped the views ahead and the position is now
    // last, so this returns nothing.
    if (position_ + 1 >= views_.size()) {
        return std::nullopt;
    }
    ++position_;
    return views_[position_];
}

void NoteViewChange(TrendViewState& state) {
    state.viewHistory.noteBeforeChange(CurrentView(state));
}

bool StepViewBack(TrendViewState& state) {
    const auto view = state.viewHistory.back(CurrentView(state));
    if (view) {
        ShowChartView(state, *view);
    }
    return view.has_value();
}

bool StepViewForward(TrendViewState& state) {
    const auto view = state.viewHistory.forward(CurrentView(state));
    if (view) {
        ShowChartView(state, *view);
    }
    return view.has_value();
}

void StartViewHistory(TrendViewState& state) {
    state.viewHistory.restart(CurrentView(state));
}

}  // namespace trend
