/*
 * Records the tick step the base ticker picks, so each label is formatted from the axis format,
 * that step and the regional settings.
 */
#include "TrendValueTicker.h"

#include "QtText.h"
#include "ValueFormat.h"

namespace trend {

double TrendValueTicker::getTickStep(const QCPRange& range) {
    step_ = QCPAxisTicker::getTickStep(range);
    return step_;
}

QString TrendValueTicker::getTickLabel(double tick, const QLocale&, QChar, int) {
    return toQ(AxisTickText(format_, tick, step_, regional_));
}

}  // namespace trend
