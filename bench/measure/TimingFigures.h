// Times a step many times and prints the figures in milliseconds.
#pragma once

#include <functional>

namespace bench {

void PrintTimings(const char* what, int runs, const std::function<void()>& step);

}  // namespace bench
