// Times a step many times and prints the figures in milliseconds.
#pragma once

#include <functional>
#include <vector>

namespace bench {

struct Timings {
    double median = 0;
    double min = 0;
    double p95 = 0;
    double max = 0;
};

// The step's time in milliseconds.
double MillisecondsOf(const std::function<void()>& step);
Timings Summarised(std::vector<double> milliseconds);
void PrintTimings(const char* what, int runs, const Timings& timings);

// afterEach runs after each timed step, outside the time (a check of what the step did).
Timings PrintTimings(const char* what, int runs, const std::function<void()>& step,
                     const std::function<void()>& afterEach = {});

}  // namespace bench
