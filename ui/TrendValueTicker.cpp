#include "TrendValueTicker.h"

#include "QtText.h"
#include "ValueFormat.h"

namespace trend {

QString TrendValueTicker::getTickLabel(double tick, const QLocale&, QChar, int) {
    return toQ(FormatFloat(format_, tick, regional_));
}

}  // namespace trend
