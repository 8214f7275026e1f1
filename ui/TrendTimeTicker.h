#pragma once

#include <qcustomplot.h>

#include <string>

#include "Regional.h"

namespace trend {

// Ticks of the time axis, in days (TimeAxisTicks), labelled with a date-time pattern of the
// program's own.
class TrendTimeTicker : public QCPAxisTicker {
public:
    void setPattern(const std::string& pattern) { pattern_ = pattern; }
    const std::string& pattern() const { return pattern_; }
    void setRegional(const RegionalSettings& regional) { regional_ = regional; }
    const RegionalSettings& regional() const { return regional_; }
    // No tick closer than this (days) to either end of the range.
    void setEndMargin(double days) { endMargin_ = days; }

protected:
    double getTickStep(const QCPRange& range) override;
    int getSubTickCount(double tickStep) override;
    QVector<double> createTickVector(double tickStep, const QCPRange& range) override;
    QString getTickLabel(double tick, const QLocale& locale, QChar formatChar,
                         int precision) override;

private:
    std::string pattern_ = "nn:ss";
    RegionalSettings regional_;
    double endMargin_ = 0.0;
};

}  // namespace trend
