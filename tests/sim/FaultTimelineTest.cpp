// Faults in time: each begins and ends at its sample, several overlap by their
// documented order, the calls answer as the documentation says, and the same
// scenario gives the same values, status bytes and trace messages every time.
#include "SimulatorFixture.h"
#include "sim/ValueGenerator.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace tarvex::sim::testing {
namespace {

using ::testing::ElementsAre;

// The expectations below are computed with this rate, so runs at another rate cannot use them. The
// 300 Hz test compares two sessions with each other instead.
constexpr std::int64_t kRateHz = 50;  // MR_HERTZ_50, the fixture's rate: sample n at n * 20 ms

// Times are given in milliseconds and stored in microseconds. An empty module or channel stands
// for all of them, and an empty duration leaves the fault without an end of its own.
TimedFaultSetup timedFault(TimedFaultKind kind, std::optional<u32> module, std::optional<u32> channel,
                           std::int64_t atMs, std::optional<std::int64_t> durationMs = std::nullopt,
                           FaultOrigin origin = FaultOrigin::MeasurementStart) {
    TimedFaultSetup fault;
    fault.kind = kind;
    fault.origin = origin;
    fault.at = millis(atMs);
    if (durationMs)
        fault.duration = millis(*durationMs);
    fault.bus = 0;
    fault.module = module;
    fault.channel = channel;
    return fault;
}

struct Fetched {
    std::vector<float> values;
    std::vector<u8> statuses;
};

// What sample n of a channel reads, as docs/simulator.md gives it: nothing while
// its module drops out; else a sensor break's value; else the first over- or
// under-range in file order; else the measured value.
struct Expected {
    // When set, the sample is not delivered at all and the other two fields carry no meaning.
    bool lost;
    float value;
    bool rangeMark;
};

class FaultTimelineTest : public SimulatorTest {
protected:
    // Keeps the faults in scenario_ as well as handing them to the simulator, because expected()
    // reads them from there. Setting them any other way would let the two drift apart.
    void with(std::vector<TimedFaultSetup> faults) {
        scenario_.timedFaults = std::move(faults);
        use(scenario_);
    }

    // Takes everything buffered for the channel, and fetching removes it: a second call at the
    // same time returns nothing.
    Fetched fetchAll(u32 module, u32 channel) {
        const u32 count = valueCount(0, module, channel);
        Fetched f{std::vector<float>(count), std::vector<u8>(count)};
        EXPECT_EQ(sim().GetValues(0, module, channel, f.values.data(), f.statuses.data(), count), ER_Ok);
        return f;
    }

    // Works out a sample from the scenario alone, without asking the simulator, so that the
    // simulator's answers can be checked against it.
    Expected expected(u32 module, u32 channel, std::uint64_t n) const {
        const ChannelSetup& setup = scenario_.buses[0].modules[module].channels[channel];
        // Sample n is taken n / rate seconds after the start: n * 1e6 / rate microseconds.
        const auto time = static_cast<std::int64_t>(n) * 1000000;
        // Both sides are multiplied by the rate instead of dividing, which keeps the comparison in
        // whole numbers. A fault at 200 ms gives 200000 * 50 = 10000000, which sample 10 reaches
        // exactly. The end is exclusive: with 200 ms duration, sample 20 is already free of it.
        const auto holds = [&](const TimedFaultSetup& f) {
            const bool begun = time >= f.at * kRateHz;
            const bool over = f.duration && time >= (f.at + *f.duration) * kRateHz;
            return begun && !over && (!f.module || *f.module == module) && (!f.channel || *f.channel == channel);
        };
        const TimedFaultSetup* reading = nullptr;
        for (const TimedFaultSetup& f : scenario_.timedFaults) {
            if (!holds(f))
                continue;
            // Returns at once, whatever reading fault was found earlier in the list: a lost sample
            // has no value to disturb.
            if (f.kind == TimedFaultKind::DropOut)
                return {true, 0, false};
            // The first range fault is kept against later range faults, but a sensor break
            // replaces it wherever it stands in the list. A bus-off is passed over, since it
            // changes the state of the bus and not a reading.
            if (f.kind == TimedFaultKind::SensorBreak || (!reading && f.kind != TimedFaultKind::BusOff))
                reading = reading && reading->kind == TimedFaultKind::SensorBreak ? reading : &f;
        }
        const float endScale = setup.info.EndScale;
        if (!reading)
            return {false,
                    sampleValue(makeSampleSource(setup.info, setup.signal, 0, module, channel), n,
                                static_cast<double>(kRateHz)),
                    false};
        // For an end scale of 2.5 this gives 5.0, so a sensor break can be told from an
        // over-range, which reads the end scale itself.
        if (reading->kind == TimedFaultKind::SensorBreak)
            return {false, static_cast<float>(kSensorBreakScale * endScale), true};
        return {false, reading->kind == TimedFaultKind::UnderRange ? -endScale : endScale, true};
    }

    // The values of samples first .. end - 1 that the channel must hand out, with their status bytes.
    void expectRun(const Fetched& f, u32 module, u32 channel, std::uint64_t first, std::uint64_t end,
                   std::optional<std::uint64_t> handedBefore = std::nullopt) {
        // Two counters run side by side: n over the samples produced, i over the values delivered.
        // They drift apart by one for each lost sample.
        std::size_t i = 0;
        // The sample that would follow without a gap. handedBefore is the last sample given out by
        // an earlier fetch; without it the run is expected to begin at 0, so a first value of
        // sample 1 already carries the gap mark.
        std::uint64_t expectedNext = handedBefore ? *handedBefore + 1 : 0;
        for (std::uint64_t n = first; n < end; ++n) {
            const Expected e = expected(module, channel, n);
            // Lost samples leave expectedNext where it was, so the next delivered value is the one
            // marked with the gap.
            if (e.lost)
                continue;
            SCOPED_TRACE("sample " + std::to_string(n));
            // Must stop the run here, as the next lines index the fetched vectors with i.
            ASSERT_LT(i, f.values.size());
            EXPECT_EQ(f.values[i], e.value);
            // The sample index wraps within its span, and the two marks are added as separate
            // bits.
            const u8 status = static_cast<u8>((n % kStatusSampleIndexSpan) | (e.rangeMark ? kStatusRangeMark : 0) |
                                              (n != expectedNext ? kStatusGap : 0));
            EXPECT_EQ(f.statuses[i], status);
            expectedNext = n + 1;
            ++i;
        }
        // Catches surplus values, which the loop would not look at.
        EXPECT_EQ(i, f.values.size());
    }

    // Returns the answer code only; used to see whether a module is reachable.
    u32 moduleAnswer(u32 module) {
        ModuleInf info{};
        return sim().GetModuleInformation(0, module, &info);
    }
};

TEST_F(FaultTimelineTest, ADroppedOutModuleAnswersAsAMissingOneAndComesBackWithAGap) {
    // The module is away from 1 s up to 3 s, which takes out samples 50 to 149.
    with({timedFault(TimedFaultKind::DropOut, 1, std::nullopt, 1000, 2000)});
    startMeasuring();
    waitMs(600);
    const Fetched early = fetchAll(1, 0);  // samples 0 .. 30
    expectRun(early, 1, 0, 0, 31);
    waitMs(399);
    EXPECT_EQ(moduleAnswer(1), ER_Ok);
    waitMs(1);  // 1 s: the module stops answering
    EXPECT_EQ(moduleAnswer(1), ER_InvalidModuleIndex);
    // A value the call would not produce, to show that a failing call leaves the output alone.
    u32 count = 77;
    EXPECT_EQ(sim().GetValueCount(0, 1, 0, &count), ER_InvalidModuleIndex);
    EXPECT_EQ(count, 77u);
    ChannelInf channel{};
    EXPECT_EQ(sim().GetChannelInformation(0, 1, 0, &channel), ER_InvalidModuleIndex);
    float value = 0;
    u8 status = 0;
    EXPECT_EQ(sim().GetValues(0, 1, 0, &value, &status, 1), ER_InvalidModuleIndex);
    // The state comes first, as for any module index; the bus and the other modules go on.
    EXPECT_EQ(sim().SetSensorType(0, 1, 0, 353), ER_WrongState);
    u32 modules = 0;
    EXPECT_EQ(sim().GetNoModules(0, &modules), ER_Ok);
    // The count of modules stays at 4, so it cannot be used to detect the drop-out.
    EXPECT_EQ(modules, 4u);
    EXPECT_EQ(moduleAnswer(0), ER_Ok);
    // Samples 0 to 50, the last one taken exactly at 1 s.
    EXPECT_EQ(valueCount(0, 0, 0), 51u);
    waitMs(1999);
    EXPECT_EQ(moduleAnswer(1), ER_InvalidModuleIndex);
    waitMs(1);  // 3 s: back
    EXPECT_EQ(moduleAnswer(1), ER_Ok);
    waitMs(500);
    // What it measured before the drop-out is still there; the samples of 1 s to 3 s are not.
    const Fetched after = fetchAll(1, 0);
    // At 3.5 s there are 19 values left from before, samples 31 to 49, and 26 from after the
    // return, samples 150 to 175.
    ASSERT_EQ(after.values.size(), 50u - 31u + 26u);
    // Sample 30 was handed out by the early fetch, so 31 follows on without a gap mark.
    expectRun(after, 1, 0, 31, 176, 30);
    // Position 19 comes right after the 19 old values and is sample 150, the first one after the
    // drop-out.
    EXPECT_EQ(after.statuses[19], 150 % kStatusSampleIndexSpan | kStatusGap);
    expectRun(fetchAll(0, 0), 0, 0, 0, 176);
}

struct ReadingCase {
    TimedFaultKind kind;
    float value;  // for an end scale of 2.5
};

// Runs the same checks for each kind of fault that changes a value without losing the sample.
class ReadingFaultTest : public FaultTimelineTest, public ::testing::WithParamInterface<ReadingCase> {};

TEST_P(ReadingFaultTest, ValuesFromItsFirstToItsLastSampleAreMarked) {
    with({timedFault(GetParam().kind, 0, 2, 200, 200)});
    startMeasuring();
    waitMs(1000);
    const Fetched f = fetchAll(0, 2);
    ASSERT_EQ(f.values.size(), 51u);
    expectRun(f, 0, 2, 0, 51);
    // Repeats the check with fixed sample numbers, independently of expected(), so an error in
    // that helper cannot hide one in the simulator.
    for (std::size_t n = 0; n < f.values.size(); ++n) {
        const bool inFault = n >= 10 && n < 20;  // 200 ms .. 400 ms at 50 Hz
        EXPECT_EQ((f.statuses[n] & kStatusRangeMark) != 0, inFault) << n;
        EXPECT_EQ(f.statuses[n] & kStatusSampleIndex, n % kStatusSampleIndexSpan) << n;
        EXPECT_EQ(f.statuses[n] & kStatusGap, 0) << n;
        if (inFault) {
            EXPECT_EQ(f.values[n], GetParam().value) << n;
        }
    }
    // Only the channel named.
    expectRun(fetchAll(0, 1), 0, 1, 0, 51);
    // The fetch just above emptied the channel and no time has passed since.
    EXPECT_EQ(fetchAll(0, 1).values.size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ReadingFaultTest,
                         ::testing::Values(ReadingCase{TimedFaultKind::OverRange, 2.5f},
                                           ReadingCase{TimedFaultKind::UnderRange, -2.5f},
                                           ReadingCase{TimedFaultKind::SensorBreak, 5.0f}));

// On channel 1 the faults give: samples 5 to 9 under-range, 10 to 19 over-range because it comes
// first in the list, 20 to 24 sensor break, 25 to 34 lost, then measured values again.
TEST_F(FaultTimelineTest, OverlappingFaultsFollowTheirDocumentedOrder) {
    // On channel 3 the sensor break begins at sample 33, inside the drop-out, so it is first seen
    // at sample 35.
    with({timedFault(TimedFaultKind::OverRange, 0, std::nullopt, 200, 400),  // samples 10 .. 29, every channel
          timedFault(TimedFaultKind::UnderRange, 0, 1, 100, 300),            // 5 .. 19 of channel 1
          timedFault(TimedFaultKind::SensorBreak, 0, 1, 400, 100),           // 20 .. 24
          timedFault(TimedFaultKind::DropOut, 0, std::nullopt, 500, 200),    // 25 .. 34 lost
          timedFault(TimedFaultKind::SensorBreak, 0, 3, 650)});              // 33 on, for the run
    startMeasuring(0, 1000, MR_HERTZ_50);
    waitMs(1000);
    for (u32 channel = 0; channel < 4; ++channel) {
        SCOPED_TRACE("channel " + std::to_string(channel));
        expectRun(fetchAll(0, channel), 0, channel, 0, 51);
    }
    waitMs(1000);
    // The sensor break without duration is still there in the second half. Sample 50 was the last
    // one fetched before, so 51 carries no gap mark.
    expectRun(fetchAll(0, 3), 0, 3, 51, 101, 50);
}

TEST_F(FaultTimelineTest, AFullBufferAcrossADropOutKeepsTheNewestDeliveredValues) {
    with({timedFault(TimedFaultKind::DropOut, 2, std::nullopt, 200, 400)});  // samples 10 .. 29 lost
    // A buffer of 20 is one less than the 21 values delivered. Lost samples take no room in it;
    // otherwise more of the early values would have been pushed out.
    startMeasuring(0, 20, MR_HERTZ_50);
    waitMs(800);  // samples 0 .. 40 produced, 21 of them delivered: 0 .. 9 and 30 .. 40
    const Fetched f = fetchAll(2, 0);
    ASSERT_EQ(f.values.size(), 20u);
    expectRun(f, 2, 0, 1, 41);  // sample 0 was dropped by the full buffer
    // Nothing was fetched before, so beginning at sample 1 counts as a gap.
    EXPECT_EQ(f.statuses[0], 1 | kStatusGap);
    // Samples 1 to 9 fill positions 0 to 8, and sample 30 follows at position 9.
    EXPECT_EQ(f.statuses[9], 30 | kStatusGap);
}

TEST_F(FaultTimelineTest, WithoutDurationAFaultLastsUntilTheRunEnds) {
    with({timedFault(TimedFaultKind::DropOut, 3, std::nullopt, 500)});
    startMeasuring();
    waitMs(2000);
    EXPECT_EQ(moduleAnswer(3), ER_InvalidModuleIndex);
    ASSERT_EQ(sim().Measure(0, 0), ER_Ok);
    // The stop request ends the run and the fault with it, before the switch time has passed.
    EXPECT_EQ(moduleAnswer(3), ER_Ok);
    // The range covers the whole run, but only samples 0 to 24 are delivered; from 25 on, at 500
    // ms, they are lost.
    expectRun(fetchAll(3, 0), 3, 0, 0, 101);
    // A new run counts the fault's time anew.
    wait(busSetup().measureSwitchTime);
    ASSERT_EQ(sim().Measure(0, 1), ER_Ok);
    // The fault's time counts from the completed switch, not from the call to Measure.
    wait(busSetup().measureSwitchTime + millis(499));
    EXPECT_EQ(moduleAnswer(3), ER_Ok);
    waitMs(1);
    EXPECT_EQ(moduleAnswer(3), ER_InvalidModuleIndex);
}

TEST_F(FaultTimelineTest, CountedFromInitAFaultMeetsTheBringUpToo) {
    // Counted from Init, the module is away from 300 ms up to 1000 ms, whether or not a
    // measurement runs.
    with({timedFault(TimedFaultKind::DropOut, 1, std::nullopt, 300, 700, FaultOrigin::Init)});
    ASSERT_EQ(sim().Init(0, nullptr), ER_Ok);
    waitMs(299);
    waitMs(1);
    // Together with the two waits before it this adds up to the init time, which must lie between
    // 300 ms and 1000 ms for the test to hold.
    wait(busSetup().initTime - millis(300));
    ASSERT_EQ(state(), BS_Initialized);
    EXPECT_EQ(moduleAnswer(0), ER_Ok);
    // The bus comes up normally even though one of its modules is already out of reach.
    EXPECT_EQ(moduleAnswer(1), ER_InvalidModuleIndex);
    EXPECT_EQ(sim().SetSupplyVoltage(0, 1, 10), ER_InvalidModuleIndex);
    wait(millis(1000) - busSetup().initTime);
    EXPECT_EQ(moduleAnswer(1), ER_Ok);
    // Init starts the fault's time anew.
    ASSERT_EQ(sim().Init(0, nullptr), ER_Ok);
    wait(busSetup().initTime);
    EXPECT_EQ(moduleAnswer(1), ER_InvalidModuleIndex);
    wait(millis(1000) - busSetup().initTime);
    EXPECT_EQ(moduleAnswer(1), ER_Ok);
}

// Bus-off acts on the whole bus: it ends in BS_Error, where value, module and settings calls are
// refused.
TEST_F(FaultTimelineTest, BusOffStopsTheMeasurementUntilInit) {
    with({timedFault(TimedFaultKind::BusOff, std::nullopt, std::nullopt, 1000)});
    startMeasuring();
    waitMs(999);
    EXPECT_EQ(state(), BS_MeasurementRunning);
    waitMs(1);
    EXPECT_EQ(state(), BS_Error);
    u32 count = 0;
    EXPECT_EQ(sim().GetValueCount(0, 0, 0, &count), ER_WrongState);
    EXPECT_EQ(sim().Measure(0, 0), ER_WrongState);
    EXPECT_EQ(moduleAnswer(0), ER_WrongState);
    EXPECT_EQ(sim().SetMaxValsInBuffer(0, 100), ER_WrongState);
    // Time alone does not bring the bus back; it takes a new Init, here after an Exit.
    waitMs(5000);
    EXPECT_EQ(state(), BS_Error);
    ASSERT_EQ(sim().Exit(0), ER_Ok);
    EXPECT_EQ(state(), BS_Started);
    // A new Init brings the bus back; the next run meets the fault again at its time.
    startMeasuring();
    // The new run starts with its own sample 0; the values of the interrupted run are gone.
    EXPECT_EQ(valueCount(0, 0, 0), 1u);
    waitMs(999);
    EXPECT_EQ(state(), BS_MeasurementRunning);
    waitMs(1);
    EXPECT_EQ(state(), BS_Error);
}

// The bus-off comes 100 ms after Init, before the init time is over. The bus goes from
// BS_Initializing to BS_Error, and the init that would have ended later does not bring it up.
TEST_F(FaultTimelineTest, ABusOffDuringTheMeasureSwitchComesFirst) {
    with({timedFault(TimedFaultKind::BusOff, std::nullopt, std::nullopt, 100, std::nullopt, FaultOrigin::Init)});
    ASSERT_EQ(sim().Init(0, nullptr), ER_Ok);
    wait(busSetup().initTime);
    EXPECT_EQ(state(), BS_Error);
    EXPECT_EQ(sim().Init(0, nullptr), ER_Ok);  // straight from BS_Error
    // The new Init restarts the fault's time, so the same bus-off strikes again after another 100
    // ms.
    waitMs(99);
    EXPECT_EQ(state(), BS_Initializing);
    waitMs(1);
    EXPECT_EQ(state(), BS_Error);
}

TEST_F(FaultTimelineTest, AMeasurementStoppedBeforeTheFaultNeverMeetsIt) {
    with({timedFault(TimedFaultKind::BusOff, std::nullopt, std::nullopt, 1000)});
    startMeasuring();
    waitMs(500);
    // Stopped at 500 ms, halfway to the fault. Without a running measurement its time does not go
    // on.
    ASSERT_EQ(sim().Measure(0, 0), ER_Ok);
    waitMs(2000);
    EXPECT_EQ(state(), BS_ReadyForMeasurement);
    // A fault that did not happen leaves no message either.
    EXPECT_TRUE(sim().takeFaultMessages().empty());
}

TEST_F(FaultTimelineTest, TheTraceTellsEachFaultOnceWhenACallMeetsIt) {
    std::vector<TimedFaultSetup> faults = {timedFault(TimedFaultKind::DropOut, 2, std::nullopt, 1000, 2500),
                                           timedFault(TimedFaultKind::OverRange, 0, 1, 1500, 250),
                                           timedFault(TimedFaultKind::BusOff, std::nullopt, std::nullopt, 5000)};
    // Only this fault has a scenario line, so only its messages end with the line number.
    faults[0].line = 12;
    with(faults);
    startMeasuring();
    EXPECT_TRUE(sim().takeFaultMessages().empty());
    waitMs(1600);
    // The result is not needed: the call makes the simulator catch up with the clock and note the
    // faults that have begun.
    state();
    EXPECT_THAT(
        sim().takeFaultMessages(),
        ElementsAre("fault: drop-out of bus 0 module 2 begins 1 s after the measurement started (scenario "
                    "line 12)",
                    "fault: over-range of bus 0 module 0 channel 1 begins 1.5 s after the measurement started"));
    // Messages are handed out once; a further call without a new event adds none.
    state();
    EXPECT_TRUE(sim().takeFaultMessages().empty());
    waitMs(5000);
    state();
    // The messages follow the order of the faults in the list, not that of their times: the end at
    // 3.5 s comes before the one at 1.75 s.
    EXPECT_THAT(sim().takeFaultMessages(),
                ElementsAre("fault: drop-out of bus 0 module 2 ends 3.5 s after the measurement started (scenario "
                            "line 12)",
                            "fault: over-range of bus 0 module 0 channel 1 ends 1.75 s after the measurement started",
                            "fault: bus-off of bus 0 begins 5 s after the measurement started"));
}

// Two simulators, the same scenario, the same calls at the same times: the same answers.
TEST_F(FaultTimelineTest, TheSameScenarioGivesTheSameAnswersValuesAndStatuses) {
    const std::vector<TimedFaultSetup> faults = {timedFault(TimedFaultKind::DropOut, 1, std::nullopt, 300, 450),
                                                 timedFault(TimedFaultKind::SensorBreak, 1, 4, 900, 30)};
    // Everything a client sees in one poll. Values are compared exactly, as the two sessions must
    // agree bit for bit and not just closely.
    struct Poll {
        u32 code;
        std::vector<float> values;
        std::vector<u8> statuses;
        bool operator==(const Poll& o) const { return code == o.code && values == o.values && statuses == o.statuses; }
    };
    // Sets up the scenario anew and polls eight times, 170 ms apart. The drop-out from 300 ms to
    // 750 ms is met by polls 1 to 3.
    const auto session = [&] {
        with(faults);
        startMeasuring(0, 1000, MR_HERTZ_300);
        std::vector<Poll> polls;
        for (int poll = 0; poll < 8; ++poll) {
            waitMs(170);
            Poll p{ER_Ok, {}, {}};
            // Stays 0 when the count call fails, so such a poll holds its code and two empty
            // vectors.
            u32 count = 0;
            p.code = sim().GetValueCount(0, 1, 4, &count);
            p.values.resize(count);
            p.statuses.resize(count);
            if (p.code == ER_Ok)
                p.code = sim().GetValues(0, 1, 4, p.values.data(), p.statuses.data(), count);
            polls.push_back(p);
        }
        return polls;
    };
    const std::vector<Poll> first = session();
    // Starts the second session at another clock time, to show that results depend on the time
    // since the start and not on the clock itself.
    clock_.advance(millis(123457));
    EXPECT_TRUE(first == session());
    ASSERT_EQ(first.size(), 8u);
    EXPECT_EQ(first[0].code, ER_Ok);
    EXPECT_EQ(first[3].code, ER_InvalidModuleIndex);  // 680 ms after the start
    ASSERT_EQ(first[4].code, ER_Ok);
    // The values from before the drop-out, then those from its end on, marked.
    EXPECT_EQ(std::count_if(first[4].statuses.begin(), first[4].statuses.end(), [](u8 s) { return s & kStatusGap; }),
              1);
}

}  // namespace
}  // namespace tarvex::sim::testing
