// A long measurement at 300 Hz under Wine on every channel of the simulated
// library's built-in scenario: nothing lost or doubled in what the polls fetch,
// and the program's memory stays flat.
#include "ConfigDialog.h"
#include "MeasureProbe.h"
#include "SimulatorTrace.h"
#include "config/win32/ConfigDialogIds.h"
#include "ui/CommandTable.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr auto kWarmUp = 10s;
constexpr auto kSoak = 60s;
// In bytes, so 2 MiB: the most the highest working set may lie above the reading taken after the
// warm-up.
constexpr std::size_t kAllowedGrowth = 2 * 1024 * 1024;
constexpr std::size_t kBuiltInChannelsOfBus0 = 4 + 8 + 6 + 10;
constexpr int kRateHz = 300;

TEST(MeasureSoak, MinuteAt300HzLosesAndDoublesNothing) {
    const auto folder = e2e::MakeProgramFolder(L"soak", true, true);
    const std::wstring trace = folder.path + L"\\trace.txt";
    // Set before the driver is created, because a child process gets its copy of the environment
    // when it starts.
    SetEnvironmentVariableW(L"TARVEX_SIM_TRACE", trace.c_str());
    // Declared outside the block so that the fetches outlive the driver and the probe.
    std::map<e2e::ChannelKey, std::vector<e2e::Fetch>> fetches;
    {
        e2e::DiagDriver program(folder, L"");
        e2e::MeasureProbe probe(program);
        program.WaitForWindow();
        program.SelectNode(L"Bus: 0");
        program.Click(diag::CMD_SCAN);
        program.WaitForStateText(L" State: Bus Ready For Measurement");
        program.TakeMessages();  // the built-in modules refuse their missing channels
        e2e::ChooseMeasureRate(program, L"300 Hz");
        program.SelectNode(L"Channel: 0");
        probe.DoubleClickSelectedNode();
        // 10 * 300 = 3000 points show that both the chosen rate and the double-clicked channel
        // have reached the chart before measuring starts.
        program.WaitUntil([&] { return probe.ChartMaxPoints() == 10 * kRateHz; }, 5s, "the chart set-up");

        program.Click(diag::CMD_MEASURE_ON);
        program.WaitForStateText(L" State: Bus Measurement Running");
        EXPECT_EQ(probe.PollIntervalMs(), 500u);
        // Memory taken while measuring gets going belongs in the baseline, not in the growth.
        std::this_thread::sleep_for(kWarmUp);
        const std::size_t before = probe.WorkingSet();
        std::size_t highest = before;
        // The real timer through the soak: ten polls every 5 s, 500 ms apart.
        std::vector<e2e::Poll> polls;
        // Counts nominal time, not the clock: 60 / 5 = 12 passes of 10 polls give 120 polls,
        // whatever time they really take.
        for (auto waited = 0s; waited < kSoak; waited += 5s) {
            const std::vector<e2e::Poll> next = probe.NextPolls(10, 10s);
            polls.insert(polls.end(), next.begin(), next.end());
            highest = std::max(highest, probe.WorkingSet());
        }
        // The median hides a few late polls; the check of the total span catches them. 120 polls
        // have 119 gaps, about 59.5 s, against a limit of 63 s.
        const double spacing = e2e::MedianSpacingMs(polls);
        RecordProperty("MedianPollSpacingMs", std::to_string(spacing));
        EXPECT_NEAR(spacing, 500, 25);
        EXPECT_LT(std::chrono::duration<double>(polls.back().seen - polls.front().seen).count(),
                  std::chrono::duration<double>(kSoak).count() * 1.05);
        // The subtraction is unsigned but cannot wrap, as highest starts at before and only rises.
        EXPECT_LT(highest - before, kAllowedGrowth) << "working set " << before << " -> " << highest;
        RecordProperty("WorkingSetBefore", static_cast<int>(before));
        RecordProperty("WorkingSetHighest", static_cast<int>(highest));
        EXPECT_GT(probe.ChartPointCount(), 0);

        program.Click(diag::CMD_MEASURE_OFF);
        program.WaitForStateText(L" State: Bus Ready For Measurement");
        EXPECT_TRUE(program.TakeMessages().empty());
        program.Close();
        // Read after Close, so the trace covers the run to its end.
        fetches = e2e::FetchesOf(e2e::Narrow(trace));
    }
    SetEnvironmentVariableW(L"TARVEX_SIM_TRACE", nullptr);

    // The loop below visits only channels that were fetched, so a channel missing altogether shows
    // up only here.
    ASSERT_EQ(fetches.size(), kBuiltInChannelsOfBus0);
    for (const auto& [channel, channelFetches] : fetches) {
        const auto [bus, module, index] = channel;
        SCOPED_TRACE("module " + std::to_string(module) + " channel " + std::to_string(index));
        EXPECT_EQ(e2e::SampleSequenceFault(channelFetches), "");
        // Must reach 300 * 70 * 9 / 10 = 18900 of the nominal 21000 values.
        int fetched = 0;
        for (const e2e::Fetch& fetch : channelFetches) {
            fetched += fetch.count;
        }
        // The soak and its warm-up, less what was still buffered at the end.
        EXPECT_GE(fetched,
                  kRateHz * std::chrono::duration_cast<std::chrono::seconds>(kSoak + kWarmUp).count() * 9 / 10);
    }
}

}  // namespace
