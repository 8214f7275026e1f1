#pragma once

#include <QPixmap>
#include <functional>
#include <string>

class QWidget;

namespace trend {

class TrendChart;

// The chart with the value panel beside it, as the window shows them: what "Copy Bitmap"
// copies and a PNG file holds.
QPixmap ChartAndValuesPicture(QWidget& window, const QWidget& chart, const QWidget& valuePanel);

// Puts the picture on the clipboard; says "Failed to copy image to clipboard!" when the
// clipboard does not take it whole.
void CopyPictureToClipboard(QWidget* owner, const QPixmap& picture);

// Writes the chart to path in the kind its extension names: picture() as PNG, or the chart as
// a vector PDF or SVG. Throws WriteError naming the path when it cannot.
void WriteChartPicture(const std::string& path, const std::function<QPixmap()>& picture,
                       TrendChart& chart);

}  // namespace trend
