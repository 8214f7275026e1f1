#include "TrendAnalysisView.h"

namespace trend {

TrendAnalysisView::TrendAnalysisView(const TrendDataSet& data, const RegionalSettings& regional,
                                     const AnalysisParameterTexts& texts)
    : data_(data), model_(regional) {
    model_.ReadParameters(texts);
    model_.ComputeIndicators(data_);
    values_ = model_.ShowIndicators();
}

void TrendAnalysisView::Recompute(const AnalysisParameterTexts& texts) {
    // Computed aside, so that a failure leaves the parameters, the indicators and the grid as
    // they were.
    TrendAnalysisModel next = model_;
    next.ReadParameters(texts);
    next.ComputeIndicators(data_);
    model_ = std::move(next);
    values_ = model_.ShowIndicators();
}

const std::string& TrendAnalysisView::Cell(int column, int row) const {
    static const std::string kEmpty;
    if (row < 0 || row >= kRowCount) {
        return kEmpty;
    }
    if (column == 0) {
        static const std::array<std::string, kRowCount> kTitles = [] {
            std::array<std::string, kRowCount> titles;
            for (int i = 0; i < kRowCount; ++i) {
                titles[static_cast<size_t>(i)] = kAnalysisGridTitles[static_cast<size_t>(i)];
            }
            return titles;
        }();
        return kTitles[static_cast<size_t>(row)];
    }
    if (column == 1 && row >= 1) {
        return values_[static_cast<size_t>(row - 1)];
    }
    return kEmpty;
}

}  // namespace trend
