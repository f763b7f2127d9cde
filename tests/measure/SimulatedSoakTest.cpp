// A minute of polls at 300 Hz on every channel of the simulated library's
// built-in bus 0, with the real clock and the real pauses: by the sample index
// in the status bytes, no value is lost or fetched twice.
#include "DiagFixture.h"
#include "MeasureFixture.h"
#include "SimulatedLibraryBinder.h"
#include "base/Progress.h"
#include "core/BusConfigNodes.h"
#include "core/Globals.h"
#include "device/ActiveBus.h"
#include "device/modTarvex.h"
#include "measure/Measurement.h"
#include "ui/CommandDispatch.h"

#include <chrono>
#include <map>
#include <thread>
#include <utility>

namespace {

using namespace std::chrono_literals;

// The polls' pace as the user sees it, not the program's own constant: the real timer is
// the Wine soak's (tests/measure-e2e).
constexpr auto kTwiceASecond = 500ms;

// Per channel: the sample index expected next and what went wrong first.
struct SampleSequence {
    int next = 0;
    long fetched = 0;
    std::string fault;
};

std::map<std::pair<tarvex::u32, tarvex::u32>, SampleSequence> sequences;

tarvex::u32 TARVEX_CALL CheckedGetValues(tarvex::u32 bus, tarvex::u32 module, tarvex::u32 channel, float* values,
                                         tarvex::u8* statuses, tarvex::u32 count) {
    const tarvex::u32 code = tarvex::GetValues(bus, module, channel, values, statuses, count);
    SampleSequence& sequence = sequences[{module, channel}];
    for (tarvex::u32 i = 0; code == tarvex::ER_Ok && i < count && sequence.fault.empty(); ++i) {
        if (statuses[i] & tarvex::kStatusGap) {
            sequence.fault = "values lost before sample " + std::to_string(sequence.fetched);
        } else if ((statuses[i] & tarvex::kStatusSampleIndex) != sequence.next) {
            sequence.fault = "sample " + std::to_string(sequence.fetched) + " has index " +
                             std::to_string(statuses[i]) + ", not " + std::to_string(sequence.next);
        }
        sequence.next = (sequence.next + 1) % static_cast<int>(tarvex::kStatusSampleIndexSpan);
        ++sequence.fetched;
    }
    return code;
}

class SimulatedSoak : public MeasureTest {};

TEST_F(SimulatedSoak, MinuteAt300HzLosesAndDoublesNothing) {
    WatchedValuesBinder simulated(&CheckedGetValues);
    ASSERT_NO_FATAL_FAILURE(BringUpBus0At300Hz(simulated));
    diag::Main_SetupChart();

    diag::CXCommandBars_Execute(diag::CMD_MEASURE_ON);
    ASSERT_TRUE(diag::Timer1_Enabled());
    const auto end = std::chrono::steady_clock::now() + 60s;
    int polls = 0;
    while (std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(kTwiceASecond);
        diag::Timer1_Timer();
        ++polls;
    }
    diag::CXCommandBars_Execute(diag::CMD_MEASURE_OFF);
    EXPECT_FALSE(diag::Timer1_Enabled());

    EXPECT_GE(polls, 100);
    EXPECT_EQ(sequences.size(), 4u + 8u + 6u + 10u);
    for (const auto& [channel, sequence] : sequences) {
        SCOPED_TRACE("module " + std::to_string(channel.first) + " channel " + std::to_string(channel.second));
        EXPECT_EQ(sequence.fault, "");
        EXPECT_GE(sequence.fetched, 60 * 300 * 95 / 100);
    }
    EXPECT_EQ(diag::TheChart.MaxPoints(), 3000);
    EXPECT_EQ(diag::TheChart.Points().size(), 3000u);
}

}  // namespace
