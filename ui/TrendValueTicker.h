#pragma once

#include <qcustomplot.h>

#include <string>

#include "Regional.h"

namespace trend {

// Ticks of a value axis, labelled with the axis value format ("0.0", ".000" ...), or in
// exponent notation where that format would write a long label (AxisTickText).
class TrendValueTicker : public QCPAxisTicker {
public:
    void setFormat(const std::string& format) { format_ = format; }
    void setRegional(const RegionalSettings& regional) { regional_ = regional; }

protected:
    double getTickStep(const QCPRange& range) override;
    QString getTickLabel(double tick, const QLocale& locale, QChar formatChar,
                         int precision) override;

private:
    std::string format_ = "0.0";
    double step_ = 0.0;  // of the ticks being labelled
    RegionalSettings regional_;
};

}  // namespace trend
