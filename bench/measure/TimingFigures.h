// Times a step many times and prints the figures in milliseconds.
#pragma once

#include <functional>

namespace bench {

// afterEach runs after each timed step, outside the time (a check of what the step did).
void PrintTimings(const char* what, int runs, const std::function<void()>& step,
                  const std::function<void()>& afterEach = {});

}  // namespace bench
