/*
 * Keeps the analysis grid in step with the model. Parameters are read from the texts and
 * indicators computed from the referenced data set, then formatted into values_. Cell serves
 * values_ together with the fixed titles.
 */
#include "TrendAnalysisView.h"

namespace trend {

TrendAnalysisView::TrendAnalysisView(const TrendDataSet& data, const RegionalSettings& regional,
                                     const AnalysisParameterTexts& texts)
    : data_(data), regional_(regional) {
    ReadAnalysisParameters(texts, regional_, model_.parameters());
    model_.ComputeIndicators(data_);
    values_ = IndicatorTexts(model_.indicators());
}

void TrendAnalysisView::Recompute(const AnalysisParameterTexts& texts) {
    // Computed aside, so that a failure leaves the parameters, the indicators and the grid as
    // they were.
    TrendAnalysisModel next = model_;
    ReadAnalysisParameters(texts, regional_, next.parameters());
    next.ComputeIndicators(data_);
    // Reached only after both steps above succeeded, so an exception from either leaves model_ and
    // values_ untouched.
    model_ = std::move(next);
    values_ = IndicatorTexts(model_.indicators());
}

std::string TrendAnalysisView::Cell(int column, int row) const {
    if (row < 0 || row >= kRowCount) {
        return {};
    }
    if (column == 0) {
        return kAnalysisGridTitles[static_cast<size_t>(row)];
    }
    // Row 0 of column 1 is the title row and stays empty. Rows 1 to 16 map to values_[0] to
    // values_[15].
    if (column == 1 && row >= 1) {
        return values_[static_cast<size_t>(row - 1)];
    }
    return {};
}

}  // namespace trend
