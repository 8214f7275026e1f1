/*
 * Lays out and draws a legend whose entries sit at places packed in advance, showing a window of
 * rowsShown_ rows that starts at firstRow_. arrange stores the packing and keeps the window inside
 * it, and scrollRows and pressScrollMark move the window. updateLayout then places or hides each
 * entry by its row, and draw adds the two scroll triangles while some rows are hidden. The size
 * hints give the legend the height of the rows shown, so the plot's layout follows the last
 * arrange call.
 */
#include "TrendLegend.h"

#include <algorithm>

namespace trend {

// The current scroll position survives but is clamped to the new rows. For example, with 5 rows
// packed and 2 shown, firstRow_ 4 becomes 3. When everything fits, the upper bound is 0 and the
// window goes back to the first row.
void TrendLegend::arrange(const LegendPacking& packing, int rowsShown, int rowHeight) {
    packing_ = packing;
    rowsShown_ = rowsShown;
    rowHeight_ = rowHeight;
    firstRow_ = std::clamp(firstRow_, 0, std::max(0, packing_.rows - rowsShown_));
}

// Returns false when the clamp leaves the window where it was, such as scrolling up at row 0, so
// callers can skip a replot.
bool TrendLegend::scrollRows(int delta) {
    const int first = std::clamp(firstRow_ + delta, 0, std::max(0, packing_.rows - rowsShown_));
    if (first == firstRow_) {
        return false;
    }
    firstRow_ = first;
    return true;
}

// Both marks are kScrollMarkWidth wide at the legend's right edge. The up mark takes the top half
// and the down mark the rest, so an odd height gives the extra pixel to the down mark.
QRect TrendLegend::scrollMark(bool up) const {
    const QRect r = rect();
    const int half = r.height() / 2;
    return up ? QRect(r.right() - kScrollMarkWidth + 1, r.top(), kScrollMarkWidth, half)
              : QRect(r.right() - kScrollMarkWidth + 1, r.top() + half, kScrollMarkWidth,
                      r.height() - half);
}

bool TrendLegend::pressScrollMark(const QPoint& pos) {
    // When nothing scrolls the marks are not drawn, and a press on the right edge goes on to the
    // entries.
    if (!scrolls()) {
        return false;
    }
    for (const bool up : {true, false}) {
        // A hit counts as taken even when scrollRows cannot move, so a press on a mark never
        // reaches an entry.
        if (scrollMark(up).contains(pos)) {
            scrollRows(up ? -1 : 1);
            return true;
        }
    }
    return false;
}

void TrendLegend::updateLayout() {
    const QRect r = rect();
    for (int i = 0; i < itemCount(); ++i) {
        QCPAbstractLegendItem* entry = item(i);
        if (entry == nullptr) {
            continue;
        }
        // Entries beyond the packing's places, or in rows outside the window, are hidden rather
        // than placed.
        const bool known = static_cast<size_t>(i) < packing_.places.size();
        const LegendPlace place = known ? packing_.places[static_cast<size_t>(i)] : LegendPlace{};
        const int row = place.row - firstRow_;
        const bool shown = known && row >= 0 && row < rowsShown_;
        entry->setVisible(shown);
        if (shown) {
            const int width = entry->minimumOuterSizeHint().width();
            // The y position comes from the row counted from firstRow_, and the width is cut so
            // that no entry runs past the legend's right edge.
            entry->setOuterRect(QRect(r.left() + place.x, r.top() + row * rowHeight_,
                                      std::min(width, r.width() - place.x), rowHeight_));
        }
    }
}

QSize TrendLegend::minimumOuterSizeHint() const {
    // With rowsShown_ at 0 the legend takes only its margins.
    return {0, rowsShown_ * rowHeight_ + mMargins.top() + mMargins.bottom()};
}

QSize TrendLegend::maximumOuterSizeHint() const {
    return {QWIDGETSIZE_MAX, minimumOuterSizeHint().height()};
}

void TrendLegend::draw(QCPPainter* painter) {
    QCPLegend::draw(painter);
    if (!scrolls()) {
        return;
    }
    // Two small triangles at the right end, grey where there is nothing more that way.
    painter->setPen(Qt::NoPen);
    for (const bool up : {true, false}) {
        const QRectF mark = scrollMark(up);
        // A mark is dark while rows lie beyond it that way: up while firstRow_ > 0, down while
        // firstRow_ + rowsShown_ is below the packed rows.
        const bool more = up ? firstRow_ > 0 : firstRow_ + rowsShown_ < packing_.rows;
        painter->setBrush(more ? QColor(60, 60, 60) : QColor(200, 200, 200));
        const double middle = mark.center().x();
        const double tip = up ? mark.top() + 2 : mark.bottom() - 2;
        // The triangle is 7 px tall, but it is held inside the mark so that a short legend does
        // not push it past the edge.
        const double base =
            up ? std::min(mark.bottom() - 1, tip + 7) : std::max(mark.top() + 1, tip - 7);
        const QPointF triangle[] = {{middle, tip}, {middle - 5, base}, {middle + 5, base}};
        painter->drawPolygon(triangle, 3);
    }
}

}  // namespace trend
