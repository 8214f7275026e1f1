/*
 * Chooses tick times for a time axis from low to high, in days. It takes the smallest step no
 * finer than span/count: second steps up to two weeks, then whole-month steps, or whole-day steps
 * outside the calendar years 1 to 9999. Ticks closer than margin to either end are dropped.
 */
#include "TimeAxisTicks.h"

#include <algorithm>
#include <cmath>

#include "Mydatetimeunit.h"

namespace trend {
namespace {

// Steps up to two weeks, in seconds.
constexpr long long kSecondSteps[] = {1,     2,     5,      10,     15,     30,     60,    120,
                                      300,   600,   900,    1800,   3600,   7200,   10800, 21600,
                                      43200, 86400, 172800, 345600, 604800, 1209600};
// Steps of whole months beyond, and their multiples of ten.
constexpr int kMonthSteps[] = {1, 2, 3, 4, 6, 12, 24, 36, 60};

// The fewest days m calendar months in a row can hold.
double fewestDays(long long months) {
    // A lower bound of 365 days per whole year and 28 per leftover month, so 14 months count 421
    // days.
    return static_cast<double>(months / 12) * 365.0 + static_cast<double>(months % 12) * 28.0;
}

// The month count (year x 12 + month - 1) of a date value.
long long monthOf(double days) {
    const DateTimeParts parts = DecodeDateTime(days);
    return static_cast<long long>(parts.year) * 12 + parts.month - 1;
}

bool inside(double tick, double low, double high, double margin) {
    return tick >= low + margin && tick <= high - margin;
}

}  // namespace

std::vector<double> TimeAxisTicks(double low, double high, int count, double margin) {
    std::vector<double> ticks;
    // This also rejects NaN, since every comparison with it fails.
    if (!(high > low) || !std::isfinite(low) || !std::isfinite(high)) {
        return ticks;
    }
    // A count below 1 counts as 1. One day over 10 ticks gives a target of 0.1 day (8640 s), so
    // the 3-hour step is taken.
    const double target = (high - low) / std::max(1, count);  // days
    for (const long long seconds : kSecondSteps) {
        if (static_cast<double>(seconds) / kSecsPerDay < target) {
            continue;
        }
        const long long step = seconds * 1000;
        // The start is rounded down to a whole step, so every tick falls on a multiple of it.
        long long ms = ToMilliseconds(low) / step * step;
        for (; FromMilliseconds(ms) <= high; ms += step) {
            if (inside(FromMilliseconds(ms), low, high, margin)) {
                ticks.push_back(FromMilliseconds(ms));
            }
        }
        return ticks;
    }
    long long months = 0;
    // The month steps are multiplied by 10, 100 and so on until one covers the target.
    for (long long scale = 1; months == 0; scale *= 10) {
        for (const int step : kMonthSteps) {
            if (fewestDays(step * scale) >= target) {
                months = step * scale;
                break;
            }
        }
    }
    const double firstDay = static_cast<double>(EncodeDate(1, 1, 1));
    const double lastDay = static_cast<double>(EncodeDate(9999, 12, 31));
    if (low < firstDay || high > lastDay) {
        // Outside the calendar's years: steps of whole days, as many as the months would take.
        const double step = std::ceil(fewestDays(months));
        for (double tick = std::ceil(low / step) * step; tick <= high; tick += step) {
            if (inside(tick, low, high, margin)) {
                ticks.push_back(tick);
            }
        }
        return ticks;
    }
    // Starts at the multiple of the step at or before low's month and places a tick on the first
    // day of each stepped month. It stops past year 9999 or past high.
    for (long long month = monthOf(low) / months * months;; month += months) {
        const int year = static_cast<int>(month / 12);
        if (year > 9999) {
            break;
        }
        const double tick =
            static_cast<double>(EncodeDate(year, static_cast<int>(month % 12) + 1, 1));
        if (tick > high) {
            break;
        }
        if (year >= 1 && inside(tick, low, high, margin)) {
            ticks.push_back(tick);
        }
    }
    return ticks;
}

}  // namespace trend
