/*
 * Draws a trend data set on a QCustomPlot. Each series gets a plottable on the left or right value
 * axis, under a time axis with its own ticker. The widget also holds a packed legend, two cursor
 * lines with a readout box, three overlay labels and two scroll bars. showState is the usual
 * entry: it rebuilds plottables only when the series or the data set changed, applies the title,
 * ranges and formats, sets the time labels' pattern and tick count, and then lays out the legend.
 * readAxes and plotPixels read the plot's ranges and pixel geometry back out. A legend click is
 * reported as the clicked series' index.
 */
#include "TrendChart.h"

#include <QGridLayout>
#include <QSignalBlocker>
#include <algorithm>
#include <cmath>

#include "ChartViewRules.h"
#include "CursorReadoutBox.h"
#include "Mydatetimeunit.h"
#include "QtText.h"
#include "TrendLegend.h"
#include "TrendLegendItem.h"
#include "TrendSeriesPlottable.h"
#include "TrendTimeTicker.h"
#include "TrendValueTicker.h"

namespace trend {

// The labels and the readout box are children of the plot, so they float over it.
TrendChart::TrendChart(QWidget* parent)
    : QWidget(parent),
      plot_(new TrendPlot(this)),
      ticker_(new TrendTimeTicker),
      leftTicker_(new TrendValueTicker),
      rightTicker_(new TrendValueTicker),
      label4_(new QLabel(plot_)),
      label2_(new QLabel(plot_)),
      label3_(new QLabel(plot_)),
      scrollBar1_(new QScrollBar(Qt::Horizontal, this)),
      scrollBar2_(new QScrollBar(Qt::Vertical, this)),
      cursorBox_(new CursorReadoutBox(plot_)) {
    setObjectName(QStringLiteral("Chart1"));
    label4_->setObjectName(QStringLiteral("Label4"));
    label2_->setObjectName(QStringLiteral("Label2"));
    label3_->setObjectName(QStringLiteral("Label3"));
    label3_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    scrollBar1_->setObjectName(QStringLiteral("ScrollBar1"));
    scrollBar2_->setObjectName(QStringLiteral("ScrollBar2"));
    // The labels pass mouse events through to the plot beneath them.
    for (QLabel* label : {label4_, label2_, label3_}) {
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    // The vertical bar sits in the left column, the plot to its right, and the horizontal bar
    // spans both columns below.
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(scrollBar2_, 0, 0);
    layout->addWidget(plot_, 0, 1);
    layout->addWidget(scrollBar1_, 1, 0, 1, 2);

    plot_->setAntialiasedElements(QCP::aePlottables);
    // Legend entries are added by hand in showSeries, as TrendLegendItems.
    plot_->setAutoAddPlottableToLegend(false);
    // After both insertions, row 0 holds the title, row 1 the legend and row 2 the axis rect.
    plot_->plotLayout()->insertRow(0);
    title_ = new QCPTextElement(plot_, QStringLiteral("TChart"));  // as the empty state has it
    plot_->plotLayout()->addElement(0, 0, title_);
    plot_->plotLayout()->insertRow(1);
    // The plot's own legend gives way to one that packs its entries by their text's width.
    plot_->axisRect()->insetLayout()->take(plot_->legend);
    // The old legend is taken out of the inset layout first, so no layout keeps a deleted element.
    delete plot_->legend;
    legend_ = new TrendLegend;
    plot_->plotLayout()->addElement(1, 0, legend_);
    // Pointing plot_->legend at the new legend makes legendClick report its entries.
    plot_->legend = legend_;
    legend_->setLayer(QStringLiteral("legend"));
    // Tiny stretch factors give almost all spare height to the axis rect, while the title and
    // legend keep their minimum heights.
    plot_->plotLayout()->setRowStretchFactor(0, 0.001);
    plot_->plotLayout()->setRowStretchFactor(1, 0.001);
    legend_->setVisible(true);
    // Wrap 0 turns off automatic wrapping; arrange places the entries itself.
    legend_->setWrap(0);
    legend_->setBorderPen(Qt::NoPen);
    legend_->setBrush(Qt::NoBrush);
    legend_->setMargins(QMargins(4, 2, 4, 2));
    plot_->axisRect()->setMargins(QMargins(0, 2, 0, 8));

    plot_->xAxis->setTicker(ticker_);
    plot_->yAxis2->setVisible(true);
    plot_->yAxis->setTicker(leftTicker_);
    plot_->yAxis2->setTicker(rightTicker_);

    // Cursor A uses index 0 of cursorLines_ and cursorNames_, and cursor B index 1.
    for (CursorName name : {CursorName::A, CursorName::B}) {
        const int i = name == CursorName::A ? 0 : 1;
        const QColor& color = CursorReadoutBox::cursorColor(name);
        cursorLines_[i] = new QCPItemStraightLine(plot_);
        cursorLines_[i]->setPen(QPen(color, 1));
        cursorLines_[i]->setVisible(false);
        cursorNames_[i] = new QCPItemText(plot_);
        cursorNames_[i]->setText(i == 0 ? QStringLiteral("A") : QStringLiteral("B"));
        cursorNames_[i]->setColor(color);
        cursorNames_[i]->setBrush(QBrush(Qt::white));
        cursorNames_[i]->setPadding(QMargins(2, 0, 2, 0));
        cursorNames_[i]->setPositionAlignment(Qt::AlignBottom | Qt::AlignHCenter);
        cursorNames_[i]->position->setTypeX(QCPItemPosition::ptPlotCoords);
        // X is a time and Y a fraction of the axis rect, so 1.0 is its bottom edge whatever the
        // value range.
        cursorNames_[i]->position->setTypeY(QCPItemPosition::ptAxisRectRatio);
        cursorNames_[i]->setVisible(false);
    }
    // A replot may move the axis rect, so the readout box is placed again after each one.
    connect(plot_, &QCustomPlot::afterReplot, this,
            [this] { cursorBox_->place(plot_->axisRect()->rect()); });

    connect(plot_, &QCustomPlot::legendClick, this,
            [this](QCPLegend*, QCPAbstractLegendItem* item, QMouseEvent*) {
                auto* entry = qobject_cast<TrendLegendItem*>(item);
                if (entry == nullptr) {
                    return;
                }
                // plottables_ is in the data set's series order, so the position found is the
                // series index.
                auto at = std::find(plottables_.begin(), plottables_.end(), entry->plottable());
                if (at != plottables_.end()) {
                    emit legendCheckClicked(static_cast<int>(at - plottables_.begin()));
                }
            });
}

TrendChart::~TrendChart() = default;

void TrendChart::setRegional(const RegionalSettings& regional) {
    regional_ = regional;
    ticker_->setRegional(regional);
    leftTicker_->setRegional(regional);
    rightTicker_->setRegional(regional);
}

void TrendChart::layoutLegend() {
    std::vector<int> widths;
    int rowHeight = 1;
    // Entries that are null are skipped.
    for (int i = 0; i < legend_->itemCount(); ++i) {
        if (const QCPAbstractLegendItem* entry = legend_->item(i)) {
            const QSize size = entry->minimumOuterSizeHint();
            widths.push_back(size.width());
            rowHeight = std::max(rowHeight, size.height());
        }
    }
    const QMargins margins = legend_->margins();
    // The room is the plot's width less the legend's side margins.
    const int room = plot_->width() - margins.left() - margins.right();
    constexpr int spacing = 12;
    LegendPacking packing = PackLegend(widths, room, spacing);
    // The plot's height without a legend, from a layout made now, before the draw's own.
    legend_->arrange(packing, 0, rowHeight);
    // Running the three update phases now, with the legend at zero rows, gives the axis rect's
    // height as if there were no legend.
    QCPLayoutGrid* layout = plot_->plotLayout();
    for (const auto phase : {QCPLayoutElement::upPreparation, QCPLayoutElement::upMargins,
                             QCPLayoutElement::upLayout}) {
        layout->update(phase);
    }
    const int withoutLegend = plot_->axisRect()->rect().height() - margins.top() - margins.bottom();
    // Rounding up keeps the plot's least height from falling below its share of the chart.
    const int least = static_cast<int>(std::ceil(kLeastPlotShare * height()));
    int shown = LegendRowsShown(packing.rows, rowHeight, withoutLegend, least);
    // Packing into less width can need more rows, so the shown count is worked out again.
    if (shown < packing.rows) {
        // The marks that scroll it take room at its right end.
        packing = PackLegend(widths, room - TrendLegend::kScrollMarkWidth - 2, spacing);
        shown = LegendRowsShown(packing.rows, rowHeight, withoutLegend, least);
    }
    // The final arrangement shows `shown` rows of the packing.
    legend_->arrange(packing, shown, rowHeight);
}

void TrendChart::showSeries(const TrendDataSet& dataSet) {
    std::vector<TrendDataSet::SeriesPtr> current;
    for (size_t i = 0; i < dataSet.SeriesCount(); ++i) {
        current.push_back(dataSet.SeriesHandle(i));
    }
    // Plottables are rebuilt only when the list of series handles or the data set object differs;
    // otherwise they are kept and only updated below.
    if (current != shownSeries_ || data_ != &dataSet) {
        for (TrendSeriesPlottable* p : plottables_) {
            // QCustomPlot deletes a plottable it removes; legend items are cleared separately.
            plot_->removePlottable(p);
        }
        plottables_.clear();
        legend_->clearItems();
        for (const auto& series : current) {
            QCPAxis* valueAxis =
                series->VertAxis == VertAxisSide::Right ? plot_->yAxis2 : plot_->yAxis;
            auto* plottable = new TrendSeriesPlottable(plot_->xAxis, valueAxis, dataSet, series);
            plottables_.push_back(plottable);
            legend_->addItem(new TrendLegendItem(legend_, plottable));
        }
        shownSeries_ = std::move(current);
        data_ = &dataSet;
    }
    // A kept series may have changed its axis side or format, so each plottable is updated on
    // every call.
    for (TrendSeriesPlottable* p : plottables_) {
        QCPAxis* valueAxis =
            p->series()->VertAxis == VertAxisSide::Right ? plot_->yAxis2 : plot_->yAxis;
        if (p->valueAxis() != valueAxis) {
            p->setValueAxis(valueAxis);
        }
        p->applySeriesFormat();
    }
}

namespace {
// A range whose maximum is not above its minimum is not applied, and the axis keeps its previous
// range.
void applyAxis(QCPAxis* axis, const AxisModel& model) {
    if (model.Maximum > model.Minimum) {
        axis->setRange(model.Minimum, model.Maximum);
    }
}
}  // namespace

void TrendChart::showState(const TrendViewState& state) {
    // Series come first so the join limit reaches the current plottables. The label pattern
    // follows showView because it reads the x range just set. The legend is laid out last.
    showSeries(state.data);
    showView(state);
    setTimeLabelPattern(BottomAxisLabelPattern(state.timeAxis));
    // The start and end texts of the time window go to the bottom-left and bottom-right labels.
    const auto [start, end] = WindowEndTexts(state.timeAxis, regional_);
    label2_->setText(toQ(start));
    label3_->setText(toQ(end));
    label4_->setText(toQ(state.pointCountText));
    layoutLegend();
}

void TrendChart::showView(const TrendViewState& state) {
    const TrendDataSet& dataSet = state.data;
    QStringList lines;
    for (const auto& line : state.chartTitle) {
        lines << toQ(line);
    }
    title_->setText(lines.join(QLatin1Char('\n')));
    // The title row stays when there is no title: the window-end labels sit in it, below the
    // time labels.
    plot_->xAxis->setLabel(dataSet.DeviceTitle.empty() ? QStringLiteral(" ")
                                                       : toQ(dataSet.DeviceTitle));
    applyAxis(plot_->xAxis, state.timeAxis);
    // The same gap limit goes to each plottable.
    const double joinLimit = GapJoinLimitDays(state);
    for (TrendSeriesPlottable* p : plottables_) {
        p->setJoinLimit(joinLimit);
    }
    leftTicker_->setFormat(state.leftAxis.valueFormat);
    rightTicker_->setFormat(state.rightAxis.valueFormat);
    applyAxis(plot_->yAxis, state.leftAxis);
    applyAxis(plot_->yAxis2, state.rightAxis);
}

void TrendChart::readAxes(TrendViewState& state) const {
    // Whatever ranges the plot holds now are written back into the state, mirroring showView.
    const QCPRange key = plot_->xAxis->range();
    state.timeAxis.SetMinMax(key.lower, key.upper);
    const QCPRange left = plot_->yAxis->range();
    state.leftAxis.SetMinMax(left.lower, left.upper);
    const QCPRange right = plot_->yAxis2->range();
    state.rightAxis.SetMinMax(right.lower, right.upper);
}

PlotPixels TrendChart::plotPixels() const {
    const QRect area = plot_->axisRect()->rect();
    // Each axis gives its range and its pixel start and length. Both value axes share the axis
    // rect's vertical span.
    auto pixels = [](const QCPAxis* axis, int start, int length, bool vertical) {
        return AxisPixels{axis->range().lower, axis->range().upper, static_cast<double>(start),
                          static_cast<double>(length), vertical};
    };
    return {pixels(plot_->xAxis, area.left(), area.width(), false),
            pixels(plot_->yAxis, area.top(), area.height(), true),
            pixels(plot_->yAxis2, area.top(), area.height(), true)};
}

void TrendChart::setTimeLabelPattern(const std::string& pattern) {
    ticker_->setPattern(pattern);
    // Ticks far enough apart for their labels, and none whose label would reach past either
    // end of the axis into the value axes' labels.
    const QCPRange range = plot_->xAxis->range();
    // The label width is measured on a sample: the range's centre time in the pattern.
    const QString sample = toQ(FormatDateTime(pattern, range.center(), ticker_->regional()));
    const int labelWidth = QFontMetrics(plot_->xAxis->tickLabelFont()).horizontalAdvance(sample);
    // The axis as wide as this draw will make it: the plot's width now, less the value axes'
    // margins of the last layout. The layout of a draw comes after its ticks, so the axis' own
    // width would be that of the size before a resize.
    constexpr int kMarginsBeforeALayout = 100;
    const QCPAxisRect* area = plot_->axisRect();
    // Before the first layout, outerRect has zero width, so a fixed 100 pixels is assumed.
    const int margins = area->outerRect().width() > 0 ? area->outerRect().width() - area->width()
                                                      : kMarginsBeforeALayout;
    const int axisWidth = std::max(1, plot_->viewport().width() - margins);
    // Example: an 800-pixel axis with 60-pixel labels gives 800 / 72 = 11 ticks.
    ticker_->setTickCount(std::max(1, axisWidth / (labelWidth + 12)));
    // Half a label plus 2 pixels, in axis units; with a range of 1.0, 60-pixel labels and 800
    // pixels, that is 32 / 800 = 0.04.
    ticker_->setEndMargin(range.size() * (labelWidth / 2.0 + 2.0) / axisWidth);
}

void TrendChart::showCursors(const ChartCursors& cursors, const CursorReadout& readout) {
    const std::optional<TDateTime> times[2] = {cursors.a, cursors.b};
    for (int i = 0; i < 2; ++i) {
        cursorLines_[i]->setVisible(times[i].has_value());
        cursorNames_[i]->setVisible(times[i].has_value());
        if (times[i]) {
            // Both points share the time, so the straight line is vertical at it.
            cursorLines_[i]->point1->setCoords(*times[i], 0.0);
            cursorLines_[i]->point2->setCoords(*times[i], 1.0);
            cursorNames_[i]->position->setCoords(*times[i], 1.0);  // at the bottom
        }
    }
    // With neither cursor set, the readout box is hidden and nothing else is done.
    if (!cursors.any()) {
        cursorBox_->hide();
        return;
    }
    cursorBox_->setReadout(readout);
    // The box is placed now as well, not only after the next replot.
    cursorBox_->place(plot_->axisRect()->rect());
    cursorBox_->show();
}

void TrendChart::repaintNow() {
    // The repaint happens at once instead of waiting for the event loop.
    plot_->replot(QCustomPlot::rpImmediateRefresh);
}

void TrendChart::showScrollBar(QScrollBar* bar, const ScrollBarModel& model) {
    // Blocking signals keeps setting the bar from emitting valueChanged back to its handlers.
    const QSignalBlocker blocker(bar);
    // A bar's thumb spans PageSize of the range Min .. Max, as the window's bars do.
    const int page = std::max(0, model.PageSize());
    // A scroll bar's maximum is where the thumb's start can go, so the last page value is removed.
    // Min 0, Max 99 and PageSize 10 give a range of 0..90 with a page step of 10; a page wider
    // than the range pins last at Min.
    const int last = std::max(model.Min(), model.Max() - std::max(0, page - 1));
    bar->setRange(model.Min(), last);
    bar->setPageStep(std::max(1, page));
    bar->setSingleStep(1);
    bar->setValue(std::clamp(model.Position(), model.Min(), last));
}

void TrendChart::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The labels are in no layout, so they are placed by hand after each resize.
    placeLabels();
}

void TrendChart::placeLabels() {
    const int width = plot_->width();
    const int height = plot_->height();
    // Label4 sits top left, at least 80 pixels wide. Labels 2 and 3 sit in the bottom corners, 18
    // pixels up, and label3, right-aligned, ends 4 pixels from the right edge.
    label4_->setGeometry(4, 2, std::max(80, width / 3), 16);
    label2_->setGeometry(4, height - 18, 120, 16);
    label3_->setGeometry(width - 124, height - 18, 120, 16);
}

}  // namespace trend
