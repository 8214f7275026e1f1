/*
 * Checks RunIndicatorPass against pointByPoint, a scalar reference, on random trends from
 * randomTrend. The trends are run under several filter lengths, three limit sets, three start
 * offsets and each PassVectors choice. Both results go through describe, which prints every count
 * and maximum with 17 significant digits, so equal text means bit-equal totals. The reference
 * carries state from point to point: the previous value p, a countdown c started by each step, and
 * the sign g of the last excursion.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "IndicatorPass.h"

using namespace trend;

namespace {

// The computation one point at a time, step by step as the indicators are defined.
IndicatorTotals pointByPoint(const std::vector<double>& a, const std::vector<double>& b,
                             const IndicatorLimits& l) {
    IndicatorTotals t;
    // The first step is measured from the first point itself, so it is zero; a must not be empty.
    double p = a[0];
    int64_t c = 0;
    int g = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        // A point equal to 200.0 is skipped outright: it is not counted in tSample and does not
        // become p, so the next step is measured from the last point that was not skipped.
        if (a[i] == 200.0) {
            continue;
        }
        // The band is strict, so points lying exactly on a limit are outside it. A NaN in b makes
        // every comparison on d false: the point counts in vSample, adds no excursion and resets g
        // at the else branch.
        if (l.lower < a[i] && a[i] < l.upper) {
            t.vSample += 1;
            const double d = b[i] - a[i];
            if (std::fabs(d) > t.dvMax) {
                t.dvMax = std::fabs(d);
            }
            // p is updated for every point that was not skipped, in band or not, so a step can be
            // measured from a point outside the band.
            const double s = std::fabs(a[i] - p);
            if (s > t.spdvMax) {
                t.spdvMax = s;
            }
            // A step counts in spdvi, clears the excursion sign and restarts the countdown. The
            // "5" counters and dvspMax5 only move once c is back to zero. A negative filterSamples
            // only goes further below zero, so after the first step those counters stay frozen for
            // the rest of the run.
            if (s > l.threshold) {
                t.spdvi += 1;
                g = 0;
                c = l.filterSamples;
            } else {
                if (std::fabs(d) > t.dvspMax) {
                    t.dvspMax = std::fabs(d);
                }
                if (c == 0 && std::fabs(d) > t.dvspMax5) {
                    t.dvspMax5 = std::fabs(d);
                }
                if (std::fabs(d) > l.threshold) {
                    // An excursion opens a new episode only when it follows a calm point or has
                    // the other sign. With threshold 0.5, d = +0.7, +0.8, -0.6 gives dvsp 2 and
                    // dvspi 3.
                    const bool episode = d > 0 ? g <= 0 : g >= 0;
                    if (episode) {
                        t.dvsp += 1;
                        t.dvsp5 += c == 0 ? 1 : 0;
                    }
                    g = d > 0 ? 1 : -1;
                    t.dvspi += 1;
                    t.dvspi5 += c == 0 ? 1 : 0;
                } else {
                    g = 0;
                }
                // c is tested before it is decremented. With filterSamples 2, the two calm points
                // after a step are left out of the "5" counters and the third is counted. A run of
                // steps keeps c at filterSamples.
                if (c != 0) {
                    c = c - 1;
                }
            }
            // dvi counts every in-band excursion, whether or not the point was a step.
            if (std::fabs(d) > l.threshold) {
                t.dvi += 1;
            }
        }
        t.tSample += 1;
        p = a[i];
    }
    return t;
}

std::string describe(const IndicatorTotals& t) {
    char text[400];
    // %.17g writes enough digits to tell any two doubles apart, and 400 bytes hold all twelve
    // fields.
    std::snprintf(text, sizeof text,
                  "T%lld V%lld SP%lld DVI%lld DVSP%lld DVSPI%lld DVSP5 %lld DVSPI5 %lld "
                  "max %.17g %.17g %.17g %.17g",
                  static_cast<long long>(t.tSample), static_cast<long long>(t.vSample),
                  static_cast<long long>(t.spdvi), static_cast<long long>(t.dvi),
                  static_cast<long long>(t.dvsp), static_cast<long long>(t.dvspi),
                  static_cast<long long>(t.dvsp5), static_cast<long long>(t.dvspi5), t.spdvMax,
                  t.dvMax, t.dvspMax, t.dvspMax5);
    return text;
}

// Stretches of a few to a few hundred points: a level with noise, steps, excursions of either
// sign, points out of band or on its limits, invalid points, a NaN now and then.
void randomTrend(uint32_t seed, std::vector<double>& a, std::vector<double>& b) {
    // A fixed seed makes each trend reproducible, so the seed in a failure message is enough to
    // rebuild the input.
    std::mt19937 random(seed);
    auto uniform = [&](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    a.clear();
    b.clear();
    double level = 50.0;
    // Whole stretches are appended until there are at least 20000 points; the last one may run up
    // to 299 points past that.
    while (a.size() < 20000) {
        const size_t length = 1 + random() % 300;
        const unsigned kind = random() % 8;
        // A third of the stretches have b equal to a apart from noise. The rest carry an offset of
        // up to 1.2 either way, which crosses the thresholds used below.
        const double excursion = random() % 3 == 0 ? 0.0 : uniform(-1.2, 1.2);
        for (size_t k = 0; k < length; ++k) {
            double x = level + uniform(-0.3, 0.3);
            // The point on which the level moves was already drawn from the old level; the new
            // level holds for the rest of this stretch and for later stretches.
            if (kind == 0 && random() % 20 == 0) {
                level = uniform(2.0, 98.0);  // steps now and then
            } else if (kind == 1) {
                x = uniform(0.0, 101.0);  // steps nearly everywhere
            } else if (kind == 2) {
                // These lie outside the band of the first and third limit sets but inside the
                // second.
                x = random() % 2 ? 0.5 : 99.8;  // out of band
            } else if (kind == 3 && random() % 7 == 0) {
                // 1.0 and 99.5 sit exactly on the limits of the first and third sets, and 200.0 is
                // the value that is skipped.
                x = random() % 2 ? 200.0 : (random() % 2 ? 1.0 : 99.5);
            }
            double y = x + excursion + uniform(-0.3, 0.3);
            if (random() % 5000 == 0) {
                y = std::numeric_limits<double>::quiet_NaN();
            }
            a.push_back(x);
            b.push_back(y);
        }
    }
}

TEST(IndicatorPass, GivesTheResultsOfThePointByPointDefinition) {
    // Zero, negative and extreme filter lengths are mixed in with ordinary ones.
    const int64_t filters[] = {0, 1, 2, 5, 63, 64, 65, 300, -1, INT32_MIN, INT32_MAX};
    std::vector<double> a, b;
    for (uint32_t seed = 1; seed <= 4; ++seed) {
        randomTrend(seed, a, b);
        for (int64_t filter : filters) {
            // In the third set the threshold is negative, so any step s beats it. Every in-band
            // point is then a step and the calm branch never runs.
            for (const IndicatorLimits limits : {IndicatorLimits{0.5, 1.0, 99.5, filter},
                                                 IndicatorLimits{0.2, -1.0, 300.0, filter},
                                                 IndicatorLimits{-0.5, 1.0, 99.5, filter}}) {
                // Every start offset against the blocks of the pass.
                for (size_t skip : {size_t{0}, size_t{1}, size_t{37}}) {
                    // The copies start at a different element, so the pass sees the same values
                    // laid out at other offsets.
                    const std::vector<double> a1(a.begin() + skip, a.end());
                    const std::vector<double> b1(b.begin() + skip, b.end());
                    const std::string expected = describe(pointByPoint(a1, b1, limits));
                    for (PassVectors vectors :
                         {PassVectors::Best, PassVectors::Sse2, PassVectors::None}) {
                        EXPECT_EQ(describe(RunIndicatorPass(a1, b1, limits, vectors)), expected)
                            << "seed " << seed << " filter " << filter << " threshold "
                            << limits.threshold << " upper " << limits.upper << " skip " << skip
                            << " vectors " << static_cast<int>(vectors);
                    }
                }
            }
        }
    }
}

}  // namespace
