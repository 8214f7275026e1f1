/*
 * Ticks the time axis in days. TimeAxisTicks places the ticks, getTickLabel formats each one with
 * the pattern and the regional settings, and sub-ticks are off.
 */
#include "TrendTimeTicker.h"

#include "Mydatetimeunit.h"
#include "QtText.h"
#include "TimeAxisTicks.h"

namespace trend {

double TrendTimeTicker::getTickStep(const QCPRange& range) {
    // createTickVector ignores this step and places its own ticks, keeping them endMargin_ from
    // the ends.
    return range.size() / std::max(1, tickCount());  // the closest the ticks may come
}

QVector<double> TrendTimeTicker::createTickVector(double, const QCPRange& range) {
    const std::vector<double> ticks =
        TimeAxisTicks(range.lower, range.upper, tickCount(), endMargin_);
    return QVector<double>(ticks.begin(), ticks.end());
}

int TrendTimeTicker::getSubTickCount(double) {
    return 0;
}

QString TrendTimeTicker::getTickLabel(double tick, const QLocale&, QChar, int) {
    return toQ(FormatDateTime(pattern_, tick, regional_));
}

}  // namespace trend
