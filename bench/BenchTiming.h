/*
 * Timing helpers for the benchmarks on the steady clock: SecondsSince measures one span, and
 * BestOf keeps the shortest of several runs of an action.
 */
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>

namespace benchtiming {

inline double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The shortest of repeat runs of action, in seconds.
inline double BestOf(const std::function<void()>& action, int repeat) {
    // Starts above any real run, so a repeat of zero or less returns 1e30.
    double best = 1e30;
    for (int i = 0; i < repeat; ++i) {
        const auto start = std::chrono::steady_clock::now();
        action();
        best = std::min(best, SecondsSince(start));
    }
    return best;
}

}  // namespace benchtiming
