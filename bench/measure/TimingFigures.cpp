/*
 * Runs a step repeatedly against the steady clock, collects the times, sorts them and prints
 * median, minimum, 95th percentile and maximum.
 */
#include "TimingFigures.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace bench {

double MillisecondsOf(const std::function<void()>& step) {
    const auto start = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Needs at least one time. Sorting its own copy leaves the caller's list in order.
Timings Summarised(std::vector<double> milliseconds) {
    std::sort(milliseconds.begin(), milliseconds.end());
    // The index is cut down, not interpolated: of 5 times, 0.5 picks index 2 and 0.95 picks index
    // 3 (from 3.8), so p95 lies below the maximum there.
    const auto at = [&](double share) {
        return milliseconds[static_cast<std::size_t>(share * static_cast<double>(milliseconds.size() - 1))];
    };
    return {at(0.5), at(0), at(0.95), at(1)};
}

void PrintTimings(const char* what, int runs, const Timings& timings) {
    std::printf("%s: %d runs, median %.3f ms, min %.3f ms, 95%% %.3f ms, max %.3f ms\n", what, runs, timings.median,
                timings.min, timings.p95, timings.max);
}

Timings PrintTimings(const char* what, int runs, const std::function<void()>& step,
                     const std::function<void()>& afterEach) {
    std::vector<double> milliseconds;
    for (int run = 0; run < runs; ++run) {
        milliseconds.push_back(MillisecondsOf(step));
        if (afterEach) {
            afterEach();
        }
    }
    const Timings timings = Summarised(std::move(milliseconds));
    PrintTimings(what, runs, timings);
    return timings;
}

}  // namespace bench
