#include "TimingFigures.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace bench {

Timings PrintTimings(const char* what, int runs, const std::function<void()>& step,
                     const std::function<void()>& afterEach) {
    std::vector<double> milliseconds;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        step();
        milliseconds.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (afterEach) {
            afterEach();
        }
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    const auto at = [&](double share) { return milliseconds[static_cast<std::size_t>(share * (runs - 1))]; };
    const Timings timings{at(0.5), at(0), at(0.95), at(1)};
    std::printf("%s: %d runs, median %.3f ms, min %.3f ms, 95%% %.3f ms, max %.3f ms\n", what, runs, timings.median,
                timings.min, timings.p95, timings.max);
    return timings;
}

}  // namespace bench
