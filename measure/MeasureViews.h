// The views of the measurement that the window side hands the program at
// start-up: the value list, the polling timer, the chart window and its time
// window field. A null view leaves the part without a window.
#pragma once

#include "measure/Chart.h"
#include "measure/ChartModel.h"
#include "measure/PollTimer.h"
#include "measure/ValueList.h"

namespace diag {

struct MeasureViews {
    ValueListView* valueList = nullptr;
    PollTimerView* pollTimer = nullptr;
    ChartView* chart = nullptr;
    const TimeWindowField* timeWindow = nullptr;
};

void Main_InstallMeasureViews(const MeasureViews& views);

}  // namespace diag
