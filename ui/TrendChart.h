#pragma once

#include <QLabel>
#include <QScrollBar>
#include <QWidget>
#include <memory>
#include <vector>

#include "CursorReadout.h"
#include "PointInspection.h"
#include "TrendPlot.h"
#include "TrendViewState.h"

namespace trend {

class CursorReadoutBox;
class TrendLegend;
class TrendSeriesPlottable;
class TrendTimeTicker;
class TrendValueTicker;

// The chart Chart1: the plot with its title, legend and three axes, the labels Label4, Label2
// and Label3, and the scroll bars ScrollBar1 (bottom) and ScrollBar2 (left). It shows the
// window state; it keeps no data of its own.
class TrendChart : public QWidget {
    Q_OBJECT
public:
    explicit TrendChart(QWidget* parent = nullptr);
    ~TrendChart() override;

    TrendPlot* plot() const { return plot_; }
    QLabel* Label4() const { return label4_; }
    QLabel* Label2() const { return label2_; }
    QLabel* Label3() const { return label3_; }
    QScrollBar* ScrollBar1() const { return scrollBar1_; }
    QScrollBar* ScrollBar2() const { return scrollBar2_; }

    // Shows the state before a draw: the series, the title, the three axes as the state holds
    // them, the time label pattern for the window's width, the texts at the window's ends and
    // the point count. Reads the state and never writes it.
    void showState(const TrendViewState& state);
    // The plot's axes as pixels, for finding what a press hit.
    PlotPixels plotPixels() const;
    // What a zoom or a pan did to the axes, written back into the axis models.
    void readAxes(TrendViewState& state) const;
    void setRegional(const RegionalSettings& regional);
    // The A/B cursors' lines and their readout box; hidden while no cursor is placed.
    void showCursors(const ChartCursors& cursors, const CursorReadout& readout);
    CursorReadoutBox* cursorBox() const { return cursorBox_; }
    TrendLegend* legend() const { return legend_; }
    // Draws now; the chart's draw-cycle signals of the plot run inside.
    void repaintNow();

    static void showScrollBar(QScrollBar* bar, const ScrollBarModel& model);

signals:
    // A legend entry's check box was clicked.
    void legendCheckClicked(int seriesIndex);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Brings the plottables and legend entries in line with the series list.
    void showSeries(const TrendDataSet& data);
    // Title, bottom axis title, and the three axes.
    void showView(const TrendViewState& state);
    void setTimeLabelPattern(const std::string& pattern);
    void placeLabels();
    // Packs the legend's entries into rows at the plot's width, and shows as many rows as
    // leave the plot its share of the chart's height.
    void layoutLegend();

    TrendPlot* plot_;
    QCPTextElement* title_;
    TrendLegend* legend_;
    QSharedPointer<TrendTimeTicker> ticker_;
    QSharedPointer<TrendValueTicker> leftTicker_;
    QSharedPointer<TrendValueTicker> rightTicker_;
    QLabel* label4_;
    QLabel* label2_;
    QLabel* label3_;
    QScrollBar* scrollBar1_;
    QScrollBar* scrollBar2_;
    CursorReadoutBox* cursorBox_;
    QCPItemStraightLine* cursorLines_[2];
    QCPItemText* cursorNames_[2];
    std::vector<TrendSeriesPlottable*> plottables_;
    std::vector<TrendDataSet::SeriesPtr> shownSeries_;
    const TrendDataSet* data_ = nullptr;
    RegionalSettings regional_ = RegionalSettings::cLocale();
};

}  // namespace trend

using trend::TrendChart;
