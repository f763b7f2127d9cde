/*
 * Passes each view to the part that uses it, null ones included.
 */
#include "measure/MeasureViews.h"

namespace diag {

void Main_InstallMeasureViews(const MeasureViews& views) {
    Main_SetValueListView(views.valueList);
    Main_SetPollTimerView(views.pollTimer);
    TheChart.SetView(views.chart);
    Main_SetTimeWindowField(views.timeWindow);
}

}  // namespace diag
