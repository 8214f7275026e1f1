#pragma once

#include <array>
#include <string>

#include "Regional.h"
#include "TrendAnalysisModel.h"
#include "TrendAnalysisTexts.h"
#include "TrendDataSet.h"

namespace trend {

// What the trend analysis window shows, without a display: the grid of 17 rows and 15
// columns, of which column 0 holds the indicator titles and column 1 their values; the other
// columns stay empty.
// Holds a reference to the data set: the window is modal over the main window, so the data
// set outlives it and does not change while it is open.
class TrendAnalysisView {
public:
    static constexpr int kRowCount = static_cast<int>(kIndicatorCount) + 1;
    static constexpr int kColumnCount = 15;

    // Reads the parameter texts and computes once. A Threshold, Upper or Lower text that is
    // not a number (ConversionError) or a data set without the two series the computation
    // needs (ListIndexError) raises the error: the window is not to open.
    TrendAnalysisView(const TrendDataSet& data, const RegionalSettings& regional,
                      const AnalysisParameterTexts& texts);

    // Reads the texts and computes again. On an error nothing changes, the grid included, and
    // the error is raised.
    void Recompute(const AnalysisParameterTexts& texts);

    // The text of a cell; empty outside columns 0 and 1.
    std::string Cell(int column, int row) const;

    const TrendAnalysisModel& model() const { return model_; }

private:
    const TrendDataSet& data_;
    RegionalSettings regional_;
    TrendAnalysisModel model_;
    std::array<std::string, kIndicatorCount> values_;
};

}  // namespace trend
