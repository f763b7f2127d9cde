// Times a step many times and prints the figures in milliseconds.
#pragma once

#include <functional>

namespace bench {

struct Timings {
    double median = 0;
    double min = 0;
    double p95 = 0;
    double max = 0;
};

// afterEach runs after each timed step, outside the time (a check of what the step did).
Timings PrintTimings(const char* what, int runs, const std::function<void()>& step,
                     const std::function<void()>& afterEach = {});

}  // namespace bench
