// The numbers the chart shows, in the user's decimal separator as the tree and the
// value list show theirs.
#pragma once

#include "core/RealText.h"
#include "measure/ChartModel.h"

#include <string>
#include <vector>

namespace diag {

// An axis tick's label with as many decimals as the step needs (at most 6); a tick a
// rounding away from 0 reads "0".
std::string TickLabel(double value, double step, const std::string& separator = UserDecimalSeparator());

// The read-out: the cursor's time with three decimals and "s", then each curve's value
// as the value list shows it ("-" where the curve has none), followed by its unit.
std::string CursorReadOut(const ChartModel::CursorReading& reading, const std::vector<std::string>& units,
                          const std::string& separator = UserDecimalSeparator());

}  // namespace diag
