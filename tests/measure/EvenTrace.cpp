/*
 * Builds a trace whose point i lies at i/300 s; values beyond maxPoints push out the oldest.
 */
#include "EvenTrace.h"

diag::ChartTrace EvenTrace(std::size_t maxPoints, const std::vector<float>& values) {
    diag::ChartTrace trace;
    trace.SetMaxPoints(maxPoints);
    std::vector<float> times(values.size());
    for (std::size_t i = 0; i < times.size(); ++i) {
        times[i] = static_cast<float>(i) / 300;
    }
    trace.Append(times.data(), values.data(), values.size());
    return trace;
}
