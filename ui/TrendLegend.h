#pragma once

#include <qcustomplot.h>

#include "LegendPacking.h"

namespace trend {

// The chart's legend above the plot: its entries packed row after row by the width of their
// text, as many rows shown as leave the plot its share of the chart; the wheel over it, or a
// click on the marks at its right end, scrolls through the rest.
class TrendLegend : public QCPLegend {
    Q_OBJECT
public:
    static constexpr int kScrollMarkWidth = 14;

    TrendLegend() = default;

    // Where the entries go (in entry order), and how many rows of rowHeight pixels show.
    void arrange(const LegendPacking& packing, int rowsShown, int rowHeight);
    int rowsNeeded() const { return packing_.rows; }
    int rowsShown() const { return rowsShown_; }
    int firstRowShown() const { return firstRow_; }
    bool scrolls() const { return rowsShown_ < packing_.rows; }
    // Moves the rows shown by delta rows, within the rows there are; true when they moved.
    bool scrollRows(int delta);
    // A press at pos: true when it was on a scroll mark (and scrolled when it could).
    bool pressScrollMark(const QPoint& pos);

protected:
    void updateLayout() override;
    QSize minimumOuterSizeHint() const override;
    QSize maximumOuterSizeHint() const override;
    void draw(QCPPainter* painter) override;

private:
    QRect scrollMark(bool up) const;

    LegendPacking packing_;
    int rowsShown_ = 0;
    int rowHeight_ = 0;
    int firstRow_ = 0;
};

}  // namespace trend
