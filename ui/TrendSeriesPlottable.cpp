/*
 * Draws one series from the data set's time column and the series' values. draw narrows the rows
 * to the key axis window plus one neighbour on each side, then picks a path. Up to two rows per
 * pixel column go to drawPoints, which plots every row and its pointer shapes. More rows go to
 * drawColumns, which draws one vertical span per column from the block index's extent. Both paths
 * break the line at null rows and at time steps of joinLimit_ or more. pointerStyle maps pointer
 * style numbers to scatter shapes, and applySeriesFormat copies the series' colour, dash, name,
 * visibility and pointer into the plottable.
 */
#include "TrendSeriesPlottable.h"

#include <algorithm>
#include <cmath>

#include "QtText.h"
#include "SeriesColorContrast.h"

namespace trend {
namespace {

// Painters misbehave far outside the widget; points there are held to a wide margin.
double clampPixel(double p) {
    return std::clamp(p, -1e6, 1e6);
}

QPainterPath polygonPath(std::initializer_list<QPointF> points) {
    // The points are joined in order and the path is closed back to the first one.
    QPainterPath path;
    bool first = true;
    for (const QPointF& p : points) {
        if (first) {
            path.moveTo(p);
            first = false;
        } else {
            path.lineTo(p);
        }
    }
    path.closeSubpath();
    return path;
}

}  // namespace

TrendSeriesPlottable::TrendSeriesPlottable(QCPAxis* keyAxis, QCPAxis* valueAxis,
                                           const TrendDataSet& data, TrendDataSet::SeriesPtr series)
    : QCPAbstractPlottable(keyAxis, valueAxis), data_(data), series_(std::move(series)) {
    setAntialiased(true);
    setAntialiasedFill(false);
    applySeriesFormat();
}

QCPScatterStyle TrendSeriesPlottable::pointerStyle(int style, double size, const QColor& color) {
    // Sizes below 1 are raised to 1, and each shape spans 2r+1 px; a size of 3 gives 7 px.
    const double r = std::max(1.0, size);
    // Filled shapes get an outline darker than their face.
    const QPen pen(color.darker(140));
    const QBrush brush(color);
    switch (style) {
        case psRectangle:
            return QCPScatterStyle(QCPScatterStyle::ssSquare, pen, brush, 2 * r + 1);
        case psCircle:
            return QCPScatterStyle(QCPScatterStyle::ssDisc, pen, brush, 2 * r + 1);
        case psTriangle:
            return QCPScatterStyle(QCPScatterStyle::ssTriangle, pen, brush, 2 * r + 1);
        case psDownTriangle:
            return QCPScatterStyle(QCPScatterStyle::ssTriangleInverted, pen, brush, 2 * r + 1);
        case psCross:
            // Plus, cross and star are lines only, so they take the plain colour as their pen.
            return QCPScatterStyle(QCPScatterStyle::ssPlus, color, 2 * r + 1);
        case psDiagCross:
            return QCPScatterStyle(QCPScatterStyle::ssCross, color, 2 * r + 1);
        case psStar:
            return QCPScatterStyle(QCPScatterStyle::ssStar, color, 2 * r + 1);
        case psDiamond:
            return QCPScatterStyle(QCPScatterStyle::ssDiamond, pen, brush, 2 * r + 1);
        case psSmallDot:
            // The small dot ignores the size.
            return QCPScatterStyle(QCPScatterStyle::ssDot, color, 1);
        case psLeftTriangle:
            // Path shapes are given in coordinates centred on the point, from -r to r.
            return QCPScatterStyle(polygonPath({{-r, 0}, {r, -r}, {r, r}}), pen, brush, 2 * r + 1);
        case psRightTriangle:
            return QCPScatterStyle(polygonPath({{r, 0}, {-r, -r}, {-r, r}}), pen, brush, 2 * r + 1);
        case psHexagon: {
            // 0.866 is about sqrt(3)/2, which makes a regular hexagon with corners at distance r.
            const double h = r * 0.866;
            return QCPScatterStyle(
                polygonPath({{-r, 0}, {-r / 2, -h}, {r / 2, -h}, {r, 0}, {r / 2, h}, {-r / 2, h}}),
                pen, brush, 2 * r + 1);
        }
        case psVisual: {
            // A raised square: the face in the series colour with a light top-left edge.
            QPainterPath path;
            path.addRect(QRectF(-r, -r, 2 * r, 2 * r));
            return QCPScatterStyle(path, QPen(color.lighter(160)), brush, 2 * r + 1);
        }
        case psDonut: {
            QPainterPath path;
            path.addEllipse(QPointF(0, 0), r, r);
            // Under QPainterPath's default odd-even fill, the inner circle is left as a hole.
            path.addEllipse(QPointF(0, 0), r / 2, r / 2);
            return QCPScatterStyle(path, pen, brush, 2 * r + 1);
        }
        case psArrow: {
            QPainterPath path = polygonPath(
                {{0, -r}, {r, 0}, {r / 3, 0}, {r / 3, r}, {-r / 3, r}, {-r / 3, 0}, {-r, 0}});
            return QCPScatterStyle(path, pen, brush, 2 * r + 1);
        }
        default:
            return QCPScatterStyle(QCPScatterStyle::ssNone);  // psNothing and beyond
    }
}

void TrendSeriesPlottable::applySeriesFormat() {
    const TrendSeries& s = *series_;
    const QColor color = toQColor(ShownSeriesColor(s.SeriesColor));
    QPen pen(color);
    pen.setWidthF(1.0);
    // SmallDots chooses a dotted line; the width stays 1 either way.
    pen.setStyle(s.Format.SmallDots ? Qt::DotLine : Qt::SolidLine);
    setPen(pen);
    setBrush(Qt::NoBrush);
    setName(toQ(s.Title));
    // An inactive series is hidden, matching the unticked box in its legend entry.
    setVisible(s.Active);
    const auto& pointer = s.Format.Pointer;
    // The pointer is sized by the larger of the horizontal and vertical sizes.
    pointer_ = pointer.Visible ? pointerStyle(pointer.Style,
                                              std::max(pointer.HorizSize, pointer.VertSize), color)
                               : QCPScatterStyle(QCPScatterStyle::ssNone);
}

const SeriesLodIndex& TrendSeriesPlottable::lod() const {
    return data_.BlockIndex(*series_);
}

double TrendSeriesPlottable::selectTest(const QPointF&, bool, QVariant*) const {
    // -1 means no press ever hits the series, so the plot never selects it.
    return -1;
}

QCPRange TrendSeriesPlottable::getKeyRange(bool& foundRange, QCP::SignDomain) const {
    // The key range is the span of the whole data set, not of this series alone, and it is
    // reported only when both have rows.
    foundRange = data_.Count() > 0 && series_->Count() > 0;
    return foundRange ? QCPRange(data_.MinXValue(), data_.MaxXValue()) : QCPRange();
}

QCPRange TrendSeriesPlottable::getValueRange(bool& foundRange, QCP::SignDomain,
                                             const QCPRange&) const {
    // The value range is the block index's extent over all the series' rows, with no range when
    // the extent finds no value.
    const auto e = lod().extent(*series_, 0, series_->Count());
    foundRange = e.any;
    return e.any ? QCPRange(e.low, e.high) : QCPRange();
}

void TrendSeriesPlottable::draw(QCPPainter* painter) {
    QCPAxis* keyAxis = mKeyAxis.data();
    if (keyAxis == nullptr || mValueAxis.isNull()) {
        return;
    }
    const auto times = data_.times();
    // Only rows present in both the time column and the series are drawn.
    const size_t n = std::min(times.size(), series_->Count());
    if (n == 0) {
        return;
    }
    const QCPRange range = keyAxis->range();
    // Both bounds are clamped to n, so a window past the last row leaves an empty span before the
    // neighbours are added.
    size_t from = std::min(times.lowerBound(range.lower), n);
    size_t to = std::min(times.upperBound(range.upper, from), n);
    from = from > 0 ? from - 1 : 0;  // the neighbours outside the window carry the line in
    to = std::min(n, to + 1);
    if (from >= to) {
        return;
    }
    const double columns = std::max(1, keyAxis->axisRect()->width());
    applyDefaultAntialiasingHint(painter);
    painter->setPen(mPen);
    painter->setBrush(Qt::NoBrush);
    // For example, a 500 px wide rectangle draws up to 1000 rows one by one, counting the two
    // neighbours, and per column beyond that.
    if (static_cast<double>(to - from) <= 2.0 * columns) {
        drawPoints(painter, from, to);
    } else {
        drawColumns(painter, from, to);
    }
}

void TrendSeriesPlottable::drawPoints(QCPPainter* painter, size_t from, size_t to) const {
    // Few points: read at once.
    std::vector<double> times(to - from);
    std::vector<double> values(to - from);
    // A single read fetches every time and value in the span.
    data_.times().read(from, to - from, times.data());
    series_->readValues(from, to - from, values.data());
    QCPAxis* keyAxis = mKeyAxis.data();
    QCPAxis* valueAxis = mValueAxis.data();
    // nextNull gives the next null row at or after an index. It is refreshed after each null, so
    // the loop compares against one index only.
    size_t nextNull = series_->nextNull(from);
    QPolygonF line;
    double lastTime = 0.0;
    std::vector<QPointF> drawn;
    drawn.reserve(to - from);
    auto flush = [&] {
        if (line.size() > 1) {
            painter->drawPolyline(line);
        }
        line.clear();
    };
    for (size_t j = from; j < to; ++j) {
        if (j == nextNull) {
            nextNull = series_->nextNull(j + 1);
            flush();  // a null point breaks the line on both sides
            continue;
        }
        const double time = times[j - from];
        // Pixel positions are clamped to stay within ±1e6.
        const QPointF p(clampPixel(keyAxis->coordToPixel(time)),
                        clampPixel(valueAxis->coordToPixel(values[j - from])));
        if (!line.isEmpty() && tooFarApart(lastTime, time)) {
            flush();  // a stretch without rows, where no file had a gap point
        }
        lastTime = time;
        line.append(p);
        // drawn keeps every plotted point for the pointers, including a point left alone between
        // two breaks, which draws no line.
        drawn.push_back(p);
    }
    flush();
    const double columns = keyAxis->axisRect()->width();
    // Pointers are drawn only when each has at least 3 px of width, so a 500 px rectangle shows
    // them for up to 166 points.
    if (!pointer_.isNone() && static_cast<double>(drawn.size()) * 3.0 <= columns) {
        pointer_.applyTo(painter, mPen);
        for (const QPointF& p : drawn) {
            pointer_.drawShape(painter, p);
        }
    }
}

void TrendSeriesPlottable::drawColumns(QCPPainter* painter, size_t from, size_t to) const {
    const TimeView times = data_.times();
    const SeriesLodIndex& index = lod();
    QCPAxis* keyAxis = mKeyAxis.data();
    QCPAxis* valueAxis = mValueAxis.data();
    QPolygonF line;
    auto flush = [&] {
        if (line.size() > 1) {
            painter->drawPolyline(line);
        }
        line.clear();
    };
    double lastY = 0;
    size_t j = from;
    while (j < to) {
        // The column is the floor of the row's pixel x. columnEnd is the time at the next column's
        // left edge, so the rows from j up to the first at or after columnEnd share this column.
        const double column = std::floor(keyAxis->coordToPixel(times[j]));
        const double columnEnd = keyAxis->pixelToCoord(column + 1.0);
        size_t end = std::min(times.lowerBound(columnEnd, j), to);
        // At least one row is taken each step, so the loop always advances, even when rounding
        // puts the end at j.
        end = std::max(end, j + 1);
        // The gap is tested between the previous column's last row and this column's first row.
        if (j > from && tooFarApart(times[j - 1], times[j])) {
            flush();
        }
        const auto e = index.extent(*series_, j, end);
        const size_t null = series_->nextNull(j);
        // A null anywhere in the column breaks the line, after this column's span has been added.
        const bool hasNull = null != NullBits::kNone && null < end;
        if (e.any) {
            // The span is drawn at the pixel's centre.
            const double x = column + 0.5;
            const double high = clampPixel(valueAxis->coordToPixel(e.high));
            const double low = clampPixel(valueAxis->coordToPixel(e.low));
            // Enter the column at the end nearer to where the line comes from.
            const bool highFirst = line.isEmpty() || std::abs(lastY - high) < std::abs(lastY - low);
            line.append(QPointF(x, highFirst ? high : low));
            // A flat column adds a single point.
            if (high != low) {
                line.append(QPointF(x, highFirst ? low : high));
            }
            lastY = line.last().y();
        }
        if (hasNull) {
            flush();
        }
        j = end;
    }
    flush();
}

// The icon is a horizontal line through the rectangle's centre, with the pointer shape in the
// middle whenever the series has a pointer.
void TrendSeriesPlottable::drawLegendIcon(QCPPainter* painter, const QRectF& rect) const {
    applyDefaultAntialiasingHint(painter);
    painter->setPen(mPen);
    const double y = rect.center().y();
    painter->drawLine(QLineF(rect.left(), y, rect.right(), y));
    if (!pointer_.isNone()) {
        pointer_.applyTo(painter, mPen);
        pointer_.drawShape(painter, rect.center());
    }
}

}  // namespace trend
