// A program on the fake library with the measurement's own seams bound to
// recording stand-ins: the polling timer, the value list, the chart window and
// its time-window field; plus a tree of one initialised bus built directly.
#pragma once

#include "DiagFixture.h"
#include "ScriptedValues.h"
#include "core/SystemTree.h"
#include "device/ActiveBus.h"
#include "measure/Chart.h"
#include "measure/ChartModel.h"
#include "measure/MeasureViews.h"
#include "measure/PollTimer.h"
#include "measure/ValueList.h"

#include <new>
#include <string>
#include <utility>
#include <vector>

namespace fake {

// Writes what it is asked into the library's call record, so that the order
// of timer switches and library calls shows in one list.
struct PollTimer : diag::PollTimerView {
    explicit PollTimer(std::vector<std::string>& record) : calls(record) {}
    std::vector<std::string>& calls;
    void SetEnabled(bool enabled) override { calls.push_back(enabled ? "timer on" : "timer off"); }
    void PumpMessages() override { calls.push_back("pump"); }
};

struct ValueList : diag::ValueListView {
    std::vector<std::string> texts;  // every text written, in order
    bool windowGone = false;         // writing fails as on a destroyed window
    bool outOfMemory = false;        // writing runs out of memory
    void SetText(const std::string& text) override {
        if (windowGone) {
            throw diag::ObjectNotSet();
        }
        if (outOfMemory) {
            throw std::bad_alloc();
        }
        texts.push_back(text);
    }
};

struct TimeWindow : diag::TimeWindowField {
    std::string text = "10";
    std::string Text() const override { return text; }
};

struct Chart : diag::ChartView {
    int refreshes = 0;
    void RefreshRequested() override { ++refreshes; }
};

}  // namespace fake

class MeasureTest : public DiagTest {
protected:
    MeasureTest();

    // The stand-ins below as the measurement's views.
    diag::MeasureViews Views();

    // "Bus: 0" with its skeleton, ActiveBus 0.
    void AddBus();
    // A module node with an information node (when asked) and channel nodes
    // with the given icons, each with a "Measure Unit: " child.
    void AddModule(int module, const std::vector<std::pair<int, diag::IconId>>& channels, bool withInformation = true);
    // A childless module node, as for a module that answered nothing.
    void AddEmptyModule(int module);

    // The program started on the library, bus 0 brought up by "Scan" and its
    // rate set to 300 Hz as the bus dialog sets it, the user's decimal separator
    // as given; real time passes.
    void BringUpBus0At300Hz(diag::LibraryBinder& library, const std::string& decimalSeparator = ".");

    // The chart inputs of a double click, then the set-up.
    void ChooseForChart(int module, int channel, const std::string& unit = " mV/V");

    std::vector<float> ChartTimes() const;
    std::vector<float> ChartValues() const;
    std::string ValueListText() const;

    ScriptedValues values{library};
    fake::PollTimer timer{library.calls};
    fake::ValueList valueList;
    fake::TimeWindow timeWindow;
    fake::Chart chartWindow;
    double wallSeconds = 1000;  // the chart's clock
};

std::vector<float> Ramp(int count, float first = 0, float step = 1);
// The status bytes of count fetched values in ValueStatusBuffer: samples first, first + 1 ...,
// the first flagged when values were dropped just before it.
void StampSamples(std::int64_t first, std::int32_t count, bool dropped = false);
