#pragma once

#include <qcustomplot.h>

#include <string>

#include "Regional.h"

namespace trend {

// Ticks of a value axis, labelled with the axis value format ("0.0", ".000" ...).
class TrendValueTicker : public QCPAxisTicker {
public:
    void setFormat(const std::string& format) { format_ = format; }
    void setRegional(const RegionalSettings& regional) { regional_ = regional; }

protected:
    QString getTickLabel(double tick, const QLocale& locale, QChar formatChar,
                         int precision) override;

private:
    std::string format_ = "0.0";
    RegionalSettings regional_;
};

}  // namespace trend
