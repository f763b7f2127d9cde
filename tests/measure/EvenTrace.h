// Traces for the chart's tests: values 1/300 s apart, as a bus at 300 Hz gives them.
#pragma once

#include "measure/ChartTrace.h"

#include <cstddef>
#include <vector>

diag::ChartTrace EvenTrace(std::size_t maxPoints, const std::vector<float>& values);
