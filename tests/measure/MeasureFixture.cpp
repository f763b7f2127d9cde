/*
 * Connects the measuring tests to the program: the constructor installs the fixture's own library,
 * views and clock, and the helpers prepare what the program reads and collect what it shows. A
 * test either builds the system tree by hand, AddBus first and then the modules, or lets
 * BringUpBus0At300Hz go through the program's start-up and scan. Either way the state lies in the
 * program's globals, such as the tree, the active bus, the status buffer and the chart, and not in
 * the fixture alone.
 */
#include "MeasureFixture.h"

#include "StatusBytes.h"
#include "base/Progress.h"
#include "core/BusConfigNodes.h"
#include "core/Globals.h"
#include "core/NodeTexts.h"
#include "core/RealText.h"
#include "device/ActiveBus.h"
#include "device/EntryPoints.h"
#include "device/ValueBuffer.h"
#include "device/modTarvex.h"
#include "measure/Chart.h"
#include "measure/MeasureClock.h"
#include "ui/CommandDispatch.h"
#include "ui/StartUp.h"
#include "ui/SystemView.h"

MeasureTest::MeasureTest() {
    diag::Tarvex_SetLibraryBinder(&values);
    diag::Main_InstallMeasureViews(Views());
    // The lambda reads wallSeconds at each call, so a test moves time on by changing it. It holds
    // this, so the clock is usable only while the fixture lives.
    diag::Main_SetMeasureClock([this] { return wallSeconds; });
}

diag::MeasureViews MeasureTest::Views() { return {&valueList, &timer, &chartWindow, &timeWindow}; }

void MeasureTest::AddBus() {
    library.buses.resize(1);
    diag::SystemTree& tree = diag::TheSystemTree;
    const int bus = tree.AddTopLevel("Bus: 0", diag::ICON_BUS);
    const int information = tree.AddChild(bus, "Information", diag::ICON_INFO);
    tree.AddChild(information, "Measure Rate: 50 Hz");
    tree.AddChild(information, "Max Values in Buffer: 1000");
    diag::ActiveBus = 0;
}

void MeasureTest::AddModule(int module, const std::vector<std::pair<int, diag::IconId>>& channels,
                            bool withInformation) {
    // The module goes under node 1, which has to be the bus already, so AddBus comes first.
    diag::SystemTree& tree = diag::TheSystemTree;
    const int node = tree.AddChild(1, "Module: " + std::to_string(module), diag::ICON_MODULE);
    if (withInformation) {
        const int information = tree.AddChild(node, "Information", diag::ICON_INFO);
        tree.AddChild(information, "Shunt Channel: 4");
    }
    for (const auto& [channel, icon] : channels) {
        const int channelNode = tree.AddChild(node, "Channel: " + std::to_string(channel), icon);
        tree.AddChild(channelNode, "Measure Unit: mV/V");
    }
}

void MeasureTest::AddEmptyModule(int module) {
    diag::TheSystemTree.AddChild(1, "Module: " + std::to_string(module), diag::ICON_MODULE);
}

void MeasureTest::BringUpBus0At300Hz(diag::LibraryBinder& library, const std::string& decimalSeparator) {
    constexpr int kRateCode300Hz = 0;
    diag::Main_SetPause(nullptr);         // the simulated bus takes its real time,
    diag::Main_SetMeasureClock(nullptr);  // and the program reads it on the real clock
    diag::ProgramSeams seams = Seams();
    seams.library = &library;
    seams.measure = Views();
    seams.decimalSeparator = decimalSeparator;
    // The seams must be complete before this call, since it starts the program with them.
    diag::Main_FormLoad(seams);
    Select(1);
    diag::CXCommandBars_Execute(diag::CMD_SCAN);
    // A failed ASSERT leaves only this helper, not the test that called it; the caller has to
    // check for a fatal failure itself.
    ASSERT_EQ(commandBar.statePane, " State: Bus Ready For Measurement");
    ASSERT_EQ(diag::Tarvex_SetMeasureRate(diag::ActiveBus, kRateCode300Hz), 0);
    // The device was given its rate above; this brings the program's own configuration in line,
    // and the last check confirms that it took 300 Hz.
    diag::Main_UpdateBusConfig(kRateCode300Hz, 1000);
    ASSERT_EQ(diag::MeasureRateHz, 300.0f);
}

void MeasureTest::ChooseForChart(int module, int channel, const std::string& unit) {
    // Main_SetupChart takes no arguments, so the choice has to be in these globals before the
    // call.
    diag::ChartModuleIdx = static_cast<std::int16_t>(module);
    diag::ChartChannelIdx = static_cast<std::int16_t>(channel);
    diag::ChartUnit = unit;
    diag::Main_SetupChart();
}

// Fills the status buffer from its start, whatever the sample number: 150, 10, true puts samples
// 150 to 159 in entries 0 to 9, with the dropped mark on the first alone. The count must fit the
// buffer.
void StampSamples(std::int64_t first, std::int32_t count, bool dropped) {
    for (std::int32_t i = 0; i < count; ++i) {
        diag::ValueStatusBuffer[static_cast<std::size_t>(i)] = fake::StatusOfSample(first + i, dropped && i == 0);
    }
}

std::vector<float> MeasureTest::ChartTimes() const {
    std::vector<float> times;
    for (const diag::ChartPoint& point : diag::TheChart.Points()) {
        times.push_back(point.time);
    }
    return times;
}

std::vector<float> MeasureTest::ChartValues() const {
    std::vector<float> chartValues;
    for (const diag::ChartPoint& point : diag::TheChart.Points()) {
        chartValues.push_back(point.value);
    }
    return chartValues;
}

// Gives the newest text the list was handed, or an empty one if it has had none.
std::string MeasureTest::ValueListText() const { return valueList.texts.empty() ? "" : valueList.texts.back(); }

// Each value is computed from its index, so rounding errors do not add up: 4, 1, 0.5 gives 1, 1.5,
// 2 and 2.5. A negative count would become a huge size in reserve, which throws.
std::vector<float> Ramp(int count, float first, float step) {
    std::vector<float> ramp;
    ramp.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        ramp.push_back(first + static_cast<float>(i) * step);
    }
    return ramp;
}
