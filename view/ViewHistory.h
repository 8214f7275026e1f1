#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "AxisModel.h"

namespace trend {

struct TrendViewState;

// What the chart shows of the data: the three axes (their ranges, whether they follow the data,
// the value axes' label formats) and the three preset selections.
struct ChartView {
    AxisModel time;
    AxisModel left;
    AxisModel right;
    int hScaleIndex = -1;
    int leftVScaleIndex = -1;
    int rightVScaleIndex = -1;

    // Two views are the same when they show the same: an axis that follows the data is the
    // same whatever range it last took.
    bool operator==(const ChartView& other) const;
};

ChartView CurrentView(const TrendViewState& state);
// Shows view again; the axes that follow the data are fitted to it as it is now.
void ShowChartView(TrendViewState& state, const ChartView& view);

// The views the user went through, to step back and forward, oldest first, at most kMaxViews.
// The window notes the view before each change the user makes; the view after it is noted by
// the next change or by a step back. A view that something else brought (following the
// recorder, an added file) is kept the same way when the user moves on from it.
class ViewHistory {
public:
    static constexpr size_t kMaxViews = 100;

    // A new history whose first view is now: a read starts one.
    void restart(const ChartView& now);
    // The user is about to change the view from now.
    void noteBeforeChange(const ChartView& now);
    // The view before now, or nothing at the first view.
    std::optional<ChartView> back(const ChartView& now);
    // The view that a step back left, or nothing when the view has changed since.
    std::optional<ChartView> forward(const ChartView& now);

    size_t size() const { return views_.size(); }
    size_t position() const { return position_; }

private:
    // Keeps now as the view at the current position: after the position when it differs from
    // the view there, dropping the views ahead of it.
    void keep(const ChartView& now);

    std::vector<ChartView> views_;
    size_t position_ = 0;
};

// The history of the window's view: noted before a change, stepped by Backspace and Shift +
// Backspace (or the mouse's back and forward buttons). True when the view changed.
void NoteViewChange(TrendViewState& state);
bool StepViewBack(TrendViewState& state);
bool StepViewForward(TrendViewState& state);
void StartViewHistory(TrendViewState& state);

}  // namespace trend
