// The chart's points under Wine, read back through the chart's test messages: each at
// its sample also after the library dropped values, and the time window field under a
// decimal comma.
#include "ConfigDialog.h"
#include "DecimalSeparator.h"
#include "DiagDriver.h"
#include "MeasureProbe.h"
#include "ModalWindowProbe.h"
#include "ui/CommandTable.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// A ramp without noise at 300 Hz: sample n reads n. The other module's channel is
// refused once at the first poll, whose message box holds the polls while it is open.
constexpr char kRampWithOneRefusal[] = R"([bus]
[module]
type = RM-210
[channel]
signal = ramp
amplitude = 30000
period-s = 100
noise = 0
[module]
type = RM-240
channels = 1
[fault]
call = GetValueCount
module = 1
channel = 0
result = ER_Can
times = 1
)";
constexpr int kRampRateHz = 300;

// Two modules as the bring-up leaves them: 50 Hz.
constexpr char kTwoModules[] = R"([bus]
[module]
type = RM-210
[module]
type = RM-240
channels = 2
)";
constexpr int kRateHz = 50;

class ChartSamples : public ::testing::Test {
protected:
    void Start(const std::string& scenario) {
        folder_ = e2e::MakeProgramFolder(L"chart-samples", true, true);
        program_ = std::make_unique<e2e::DiagDriver>(folder_, e2e::ScenarioFileIn(folder_, scenario));
        probe_ = std::make_unique<e2e::MeasureProbe>(*program_);
        program_->WaitForWindow();
        program_->SelectNode(L"Bus: 0");
        program_->Click(diag::CMD_SCAN);
        program_->WaitForStateText(L" State: Bus Ready For Measurement");
        program_->TakeMessages();
    }
    // A plain double click on the first "Channel: 0" node: module 0's.
    void ChartChannelZero() {
        program_->SelectNode(L"Channel: 0");
        probe_->DoubleClickSelectedNode();
        program_->WaitUntil([&] { return probe_->ChartMaxPoints() > 0; }, 5s, "the chart set-up");
    }
    void MeasureOn(bool waitForState = true) {
        program_->Click(diag::CMD_MEASURE_ON);
        if (waitForState) {
            program_->WaitForStateText(L" State: Bus Measurement Running");
        }
    }
    void MeasureOff() {
        program_->Click(diag::CMD_MEASURE_OFF);
        program_->WaitForStateText(L" State: Bus Ready For Measurement");
    }

    e2e::ProgramFolder folder_;
    std::unique_ptr<e2e::DiagDriver> program_;
    std::unique_ptr<e2e::MeasureProbe> probe_;
};

// The polls held by a message box for longer than the channel's buffer of 1000 values
// lasts (3.3 s at 300 Hz): the library drops the oldest values. Every point, before and
// after the drop, stands at the time of its sample, and the curve breaks where values
// are missing.
TEST_F(ChartSamples, PointsStayAtTheirSamplesAfterDroppedValues) {
    ASSERT_NO_FATAL_FAILURE(Start(kRampWithOneRefusal));
    e2e::ChooseMeasureRate(*program_, L"300 Hz");
    ChartChannelZero();
    ASSERT_EQ(probe_->ChartMaxPoints(), 10 * kRampRateHz);
    MeasureOn(false);
    program_->WaitUntil([&] { return !e2e::ModalWindowsOf(*program_).empty(); }, 10s, "the refusal's box",
                        e2e::DiagDriver::Boxes::Leave);
    std::this_thread::sleep_for(5s);  // the user reads it
    program_->WaitUntil([&] { return e2e::ModalWindowsOf(*program_).empty(); }, 5s, "the box closed");
    program_->WaitForStateText(L" State: Bus Measurement Running");
    probe_->NextPolls(3, 10s);
    MeasureOff();

    const std::vector<e2e::ChartPoint> points = probe_->ChartPoints();
    ASSERT_GT(points.size(), 1000u);
    int breaks = 0;
    float before = -1;  // the value before the break
    for (std::size_t i = 0; i < points.size(); ++i) {
        const e2e::ChartPoint& point = points[i];
        if (std::isnan(point.value)) {
            ++breaks;
            ASSERT_GT(i, 0u);
            before = points[i - 1].value;
            continue;
        }
        ASSERT_NEAR(point.time * kRampRateHz, point.value, 0.05) << "point " << i << " of " << points.size();
    }
    EXPECT_EQ(breaks, 1);
    const auto after =
        std::find_if(points.begin(), points.end(), [](const e2e::ChartPoint& p) { return std::isnan(p.value); });
    ASSERT_NE(after, points.end());
    EXPECT_GT((after + 1)->value - before, 100) << "values dropped";
    EXPECT_EQ(program_->TakeMessages().size(), 1u);
}

// The same, with channel 0 over its range from 1 s to 5 s: its first value after the
// drop carries the range mark beside the gap; the marked values, at the end scale, stand
// at their samples as the others do.
TEST_F(ChartSamples, MarkedValuesAfterADropStayAtTheirSamples) {
    constexpr int kMarkedFrom = 1 * kRampRateHz;
    constexpr int kMarkedTo = 5 * kRampRateHz;
    constexpr float kEndScale = 2.5f;
    ASSERT_NO_FATAL_FAILURE(Start(std::string(kRampWithOneRefusal) + R"([fault]
kind = over-range
bus = 0
module = 0
channel = 0
at-ms = 1000
duration-ms = 4000
)"));
    e2e::ChooseMeasureRate(*program_, L"300 Hz");
    ChartChannelZero();
    MeasureOn(false);
    program_->WaitUntil([&] { return !e2e::ModalWindowsOf(*program_).empty(); }, 10s, "the refusal's box",
                        e2e::DiagDriver::Boxes::Leave);
    std::this_thread::sleep_for(5s);  // the buffer keeps the newest 1000 values, all of them marked
    program_->WaitUntil([&] { return e2e::ModalWindowsOf(*program_).empty(); }, 5s, "the box closed");
    program_->WaitForStateText(L" State: Bus Measurement Running");
    probe_->NextPolls(3, 10s);
    MeasureOff();

    const std::vector<e2e::ChartPoint> points = probe_->ChartPoints();
    int marked = 0;
    int breaks = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const e2e::ChartPoint& point = points[i];
        if (std::isnan(point.value)) {
            ++breaks;
            ASSERT_GT(i, 0u);
            ASSERT_LT(i + 1, points.size());
            EXPECT_EQ(points[i + 1].value, kEndScale) << "the first value after the drop is marked";
            continue;
        }
        const double sample = std::round(point.time * kRampRateHz);
        if (sample >= kMarkedFrom && sample < kMarkedTo) {
            ASSERT_EQ(point.value, kEndScale) << "point " << i << " at sample " << sample;
            ++marked;
        } else {
            ASSERT_NEAR(point.time * kRampRateHz, point.value, 0.05) << "point " << i << " of " << points.size();
        }
    }
    EXPECT_EQ(breaks, 1);
    EXPECT_GT(marked, 300);
    EXPECT_EQ(program_->TakeMessages().size(), 1u);
}

// Under a decimal comma, "2,5" is 2.5 s, as "2.5" is; a text that gives no window
// says so in the chart while measuring runs.
TEST_F(ChartSamples, TimeWindowTakesTheDecimalCommaAndNamesAWindowThatIsNone) {
    const e2e::DecimalSeparator comma(L",");
    ASSERT_NO_FATAL_FAILURE(Start(kTwoModules));
    ChartChannelZero();
    MeasureOn();
    const auto enter = [&](const wchar_t* text, int points) {
        probe_->EnterTimeWindow(text);
        program_->WaitUntil([&] { return probe_->ChartMaxPoints() == points; }, 5s, "the new time window");
    };
    enter(L"2,5", 25 * kRateHz / 10);
    enter(L"1", kRateHz);
    enter(L"2.5", 25 * kRateHz / 10);
    enter(L"0,5", kRateHz / 2);
    probe_->NextPolls(2, 10s);
    EXPECT_EQ(probe_->ChartPointCount(), kRateHz / 2);

    for (const wchar_t* none : {L"0", L"-1", L"abc"}) {
        probe_->EnterTimeWindow(none);
        program_->WaitUntil([&] { return probe_->ChartMaxPoints() == 0; }, 5s, "no time window");
        probe_->NextPolls(1, 10s);
        EXPECT_EQ(probe_->ChartPointCount(), 0);
        EXPECT_EQ(probe_->ChartEmptyText(), "Time window: a number of seconds above 0");
        enter(L"1", kRateHz);
    }
    EXPECT_TRUE(program_->TakeMessages().empty());
}

}  // namespace
