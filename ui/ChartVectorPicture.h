#pragma once

#include <QByteArray>

namespace trend {

class TrendChart;

enum class VectorFormat { Pdf, Svg };

// The chart as the screen shows it, drawn as lines and text: the plot (title, legend, series,
// the three axes) and the labels over it (the point count, the times at the window's ends). A
// one-page PDF or an SVG drawing of the plot's size at the screen's resolution. Raises
// WriteError when the drawing cannot be made.
QByteArray ChartVectorPicture(TrendChart& chart, VectorFormat format);

}  // namespace trend
