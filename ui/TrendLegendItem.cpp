/*
 * Draws one legend entry for a TrendSeriesPlottable: a check box ticked while the series is
 * active, the plottable's own legend icon, and the series name in its shown colour. The size hint
 * and draw lay out the same sequence of box, gap, icon, gap and text, so the width measured for
 * packing matches what is painted.
 */
#include "TrendLegendItem.h"

#include "QtText.h"
#include "SeriesColorContrast.h"
#include "TrendSeriesPlottable.h"

namespace trend {

namespace {
constexpr int kGap = 4;
}

TrendLegendItem::TrendLegendItem(QCPLegend* legend, TrendSeriesPlottable* plottable)
    : QCPAbstractLegendItem(legend), plottable_(plottable) {
    setAntialiased(false);
}

QSize TrendLegendItem::minimumOuterSizeHint() const {
    const QFontMetrics metrics(mFont);
    // The name is measured in the entry's font. For example, a name 60 px wide gives kCheckBoxSize
    // + 4 + kIconWidth + 4 + 60, plus the margins.
    const QSize text = metrics.size(Qt::TextSingleLine, plottable_->name());
    const int width = kCheckBoxSize + kGap + kIconWidth + kGap + text.width();
    // The plot clips every legend entry one pixel above its bottom edge: a pixel more keeps the
    // underscores and descenders of the title, which sit on its last row, from being cut off.
    const int height = std::max(text.height(), kCheckBoxSize + 2) + 2;
    return QSize(width, height) +
           QSize(mMargins.left() + mMargins.right(), mMargins.top() + mMargins.bottom());
}

void TrendLegendItem::draw(QCPPainter* painter) {
    const TrendSeries& series = *plottable_->series();
    // The colour goes through ShownSeriesColor, as the plottable's pen does, so the text matches
    // the line.
    const QColor color = toQColor(ShownSeriesColor(series.SeriesColor));
    const QRect r = mRect;
    const int middle = r.top() + r.height() / 2;

    // The box is centred vertically in the entry's rectangle, whatever the text height.
    const QRect box(r.left(), middle - kCheckBoxSize / 2, kCheckBoxSize, kCheckBoxSize);
    painter->setPen(QPen(Qt::black));
    painter->setBrush(Qt::white);
    painter->drawRect(box);
    // The tick follows the same Active flag that makes the plottable visible, so a ticked box
    // means a drawn line.
    if (series.Active) {
        painter->setPen(QPen(Qt::black, 1.5));
        painter->drawLine(QPointF(box.left() + 2, middle),
                          QPointF(box.left() + 4.5, box.bottom() - 2));
        painter->drawLine(QPointF(box.left() + 4.5, box.bottom() - 2),
                          QPointF(box.right() - 2, box.top() + 2));
    }
    const QRectF icon(box.right() + kGap, r.top(), kIconWidth, r.height());
    // save and restore keep the pen and brush set by the icon drawing from carrying over into the
    // text.
    painter->save();
    plottable_->paintLegendIcon(painter, icon);
    painter->restore();
    painter->setFont(mFont);
    painter->setPen(QPen(color));
    // The text starts a gap after the icon and stops one pixel above the bottom, the row that the
    // plot clips away.
    const QRect text(static_cast<int>(icon.right()) + kGap, r.top(),
                     r.right() - static_cast<int>(icon.right()) - kGap, r.height() - 1);
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, plottable_->name());
}

}  // namespace trend
