// Values: produced at the measure rate from the clock, handed out oldest first,
// none lost or doubled, the oldest dropped and marked when the buffer is full.
#include "SimulatorFixture.h"
#include "sim/CodeTables.h"
#include "sim/ValueGenerator.h"
#include "support/CaseName.h"

#include <vector>

namespace tarvex::sim::testing {
namespace {

// Runs measurements on a simulator whose clock moves only by waitMs, then compares what the
// buffers hand out with samples computed independently of the buffer. Fetching asks for the count,
// takes exactly that many values and so empties the channel; expectSamples then recomputes each
// value from the channel's settings and its sample index. Tests that fetch repeatedly must carry
// the next index forward themselves. Starting takes 200 ms of clock time, which tests calling
// Measure directly have to add to their waits.
struct Fetched {
    std::vector<float> values;
    std::vector<u8> statuses;
};

class ValueBufferTest : public SimulatorTest {
protected:
    Fetched fetchAll(u32 module, u32 channel) {
        const u32 count = valueCount(0, module, channel);
        Fetched f{std::vector<float>(count), std::vector<u8>(count)};
        // EXPECT is needed here because ASSERT can only be used in a function that returns void.
        EXPECT_EQ(sim().GetValues(0, module, channel, f.values.data(), f.statuses.data(), count), ER_Ok);
        return f;
    }

    // The values that sample indices first.. of the channel must have.
    void expectSamples(const Fetched& f, u32 module, u32 channel, std::uint64_t first, double rateHz) {
        // The settings are read now, not at the time of measuring, so this check only suits
        // channels left unchanged since the run.
        ChannelInf info{};
        ASSERT_EQ(sim().GetChannelInformation(0, module, channel, &info), ER_Ok);
        const SignalSetup& signal = busSetup().modules[module].channels[channel].signal;
        const SampleSource source = makeSampleSource(info, signal, 0, module, channel);
        for (std::size_t i = 0; i < f.values.size(); ++i) {
            SCOPED_TRACE("value " + std::to_string(i));
            ASSERT_EQ(f.values[i], sampleValue(source, first + i, rateHz));
            // The status carries the index modulo the span; the mask removes the flag bits, so
            // values marked with a gap pass too.
            ASSERT_EQ(f.statuses[i] & kStatusSampleIndex, (first + i) % kStatusSampleIndexSpan);
        }
    }
};

class RateTest : public ValueBufferTest, public ::testing::WithParamInterface<u32> {};

TEST_P(RateTest, EveryChannelDeliversAtTheMeasureRate) {
    const u32 code = GetParam();
    // The buffer is made large so that no rate drops samples within the two seconds.
    startMeasuring(0, 100000, code);
    // Millihertz keep the arithmetic in integers: 300 Hz gives 2 * 300000 / 1000 + 1 = 601
    // samples, and a fraction is cut off.
    const std::int64_t milliHertz = *measureRateMilliHertz(code);
    waitMs(2000);
    // Samples at 0, 1/rate, ... up to 2 s inclusive.
    const u32 expected = static_cast<u32>(2 * milliHertz / 1000 + 1);
    EXPECT_EQ(valueCount(0, 0, 0), expected);
    EXPECT_EQ(valueCount(0, 3, 9), expected);
}

// The upper bound is excluded, so codes 0 to 14 run.
INSTANTIATE_TEST_SUITE_P(AllRates, RateTest, ::testing::Range(0u, 15u),
                         test_names::NamedBy([](u32 rate) { return "rate code " + std::to_string(rate); }));

TEST_F(ValueBufferTest, PollsAtIrregularTimesGetEverySampleOnceInOrder) {
    startMeasuring(0, 1000, MR_HERTZ_300);
    std::uint64_t next = 0;
    // A pause of 0 already yields sample 0, and the next 7 ms add samples 1 and 2, due at 3.3 and
    // 6.7 ms.
    for (std::int64_t pause : {0, 7, 499, 1, 1234, 3, 333, 2999}) {
        waitMs(pause);
        const Fetched f = fetchAll(1, 2);
        expectSamples(f, 1, 2, next, 300.0);
        for (u8 status : f.statuses)
            EXPECT_EQ(status & kStatusGap, 0);
        next += f.values.size();
    }
    // 300 * 5076 / 1000 is cut to 1522, plus the sample at time zero: 1523.
    EXPECT_EQ(next, 300u * 5076 / 1000 + 1);  // 5.076 s in all
}

TEST_F(ValueBufferTest, FullBufferDropsTheOldestAndMarksTheGap) {
    startMeasuring(0, 100, MR_HERTZ_50);
    waitMs(5000);  // 251 samples, 100 kept
    const Fetched f = fetchAll(0, 0);
    ASSERT_EQ(f.values.size(), 100u);
    // Of the samples 0 to 250 the newest 100 remain, so the first one is 251 - 100 = 151.
    expectSamples(f, 0, 0, 151, 50.0);
    EXPECT_EQ(f.statuses[0] & kStatusGap, kStatusGap);
    for (std::size_t i = 1; i < f.statuses.size(); ++i)
        EXPECT_EQ(f.statuses[i] & kStatusGap, 0);
    waitMs(100);
    const Fetched after = fetchAll(0, 0);
    ASSERT_EQ(after.values.size(), 5u);
    // Numbering goes on across the fetch, and the gap is not reported a second time.
    EXPECT_EQ(after.statuses[0], statusByte(251, false, false));
}

TEST_F(ValueBufferTest, ReadingPartOfTheBufferLeavesTheRestInOrder) {
    startMeasuring();
    waitMs(1000);
    ASSERT_EQ(valueCount(0, 0, 1), 51u);
    float values[10];
    u8 statuses[10];
    ASSERT_EQ(sim().GetValues(0, 0, 1, values, statuses, 10), ER_Ok);
    EXPECT_EQ(valueCount(0, 0, 1), 41u);
    // The ten values taken are samples 0 to 9, so the rest must begin at 10.
    EXPECT_EQ(statuses[9], 9);
    const Fetched rest = fetchAll(0, 1);
    expectSamples(rest, 0, 1, 10, 50.0);
}

TEST_F(ValueBufferTest, AskingForMoreThanIsBufferedIsRefusedAndRemovesNothing) {
    startMeasuring();
    waitMs(100);
    const u32 count = valueCount(0, 0, 0);
    // The fill values show whether the refused call wrote anything.
    std::vector<float> values(count + 1, -1.0f);
    std::vector<u8> statuses(count + 1, 0xee);
    EXPECT_EQ(sim().GetValues(0, 0, 0, values.data(), statuses.data(), count + 1), ER_ValueOutOfRange);
    EXPECT_EQ(values[0], -1.0f);
    EXPECT_EQ(valueCount(0, 0, 0), count);
    // A request for no values succeeds even without buffers.
    EXPECT_EQ(sim().GetValues(0, 0, 0, nullptr, nullptr, 0), ER_Ok);
    EXPECT_EQ(valueCount(0, 0, 0), count);
}

TEST_F(ValueBufferTest, AfterStopTheRestStaysReadableAndNoNewValuesCome) {
    startMeasuring();
    waitMs(1000);
    ASSERT_EQ(sim().Measure(0, 0), ER_Ok);
    // Had sampling gone on, there would be 301 values instead of 51.
    waitMs(5000);
    EXPECT_EQ(state(), BS_ReadyForMeasurement);
    const Fetched f = fetchAll(2, 0);
    EXPECT_EQ(f.values.size(), 51u);
    expectSamples(f, 2, 0, 0, 50.0);
    EXPECT_EQ(valueCount(0, 2, 0), 0u);
}

TEST_F(ValueBufferTest, ANewMeasurementEmptiesTheBuffersAndStartsAtSampleZero) {
    startMeasuring();
    waitMs(1000);
    ASSERT_EQ(sim().Measure(0, 0), ER_Ok);
    waitMs(200);
    ASSERT_EQ(sim().Measure(0, 1), ER_Ok);
    // The old run's values were never fetched, so this zero shows that the start itself discards
    // them.
    EXPECT_EQ(valueCount(0, 0, 0), 0u);
    // These 200 ms are used up by the start, which leaves just sample 0 due.
    waitMs(200);
    const Fetched f = fetchAll(0, 0);
    ASSERT_EQ(f.values.size(), 1u);
    EXPECT_EQ(f.statuses[0], 0);
}

TEST_F(ValueBufferTest, OnlyChannelsThatTakePartHaveValues) {
    makeReady();
    ASSERT_EQ(sim().SetActiveForMeasurement(0, 1, 3, 0), ER_Ok);
    ASSERT_EQ(sim().Measure(0, 1), ER_Ok);
    waitMs(1200);
    EXPECT_EQ(valueCount(0, 1, 3), 0u);
    EXPECT_EQ(valueCount(0, 1, 2), 51u);
    float value = 0;
    u8 status = 0;
    EXPECT_EQ(sim().GetValues(0, 1, 3, &value, &status, 1), ER_ValueOutOfRange);
}

TEST_F(ValueBufferTest, SettingsWrittenAfterTheRunDoNotChangeMeasuredValues) {
    startMeasuring();
    waitMs(500);
    ASSERT_EQ(sim().Measure(0, 0), ER_Ok);
    waitMs(200);
    ChannelInf before{};
    ASSERT_EQ(sim().GetChannelInformation(0, 0, 0, &before), ER_Ok);
    ASSERT_EQ(sim().SetKFactorResistor(0, 0, 0, 4.0f), ER_Ok);
    const Fetched f = fetchAll(0, 0);
    // The settings saved before the change are used; expectSamples would read the new k-factor and
    // expect other values.
    const SampleSource source = makeSampleSource(before, busSetup().modules[0].channels[0].signal, 0, 0, 0);
    for (std::size_t i = 0; i < f.values.size(); ++i)
        EXPECT_EQ(f.values[i], sampleValue(source, i, 50.0));
}

TEST_F(ValueBufferTest, SignalsFollowSensorTypeKFactorAndZeroValue) {
    makeReady();
    ASSERT_EQ(sim().SetKFactorResistor(0, 0, 1, 4.0f), ER_Ok);  // twice the default gain
    // The zero value is subtracted, so the square reads 2.5 or -5.5 V; adding 1.5 back gives 4 V
    // in size either way.
    ASSERT_EQ(sim().SetZeroValue(0, 3, 1, 1.5f), ER_Ok);
    ASSERT_EQ(sim().Measure(0, 1), ER_Ok);
    waitMs(200 + 4000);
    float peakDefault = 0, peakDoubled = 0;
    for (float v : fetchAll(0, 0).values)
        peakDefault = std::max(peakDefault, std::abs(v));
    for (float v : fetchAll(0, 1).values)
        peakDoubled = std::max(peakDoubled, std::abs(v));
    EXPECT_NEAR(peakDefault, 1.0f, 0.01f);  // full bridge, k = 2: 1 mV/V
    EXPECT_NEAR(peakDoubled, 2.0f, 0.02f);
    // DC channel 1: square -4 / +4 V, less the zero value.
    for (float v : fetchAll(3, 1).values)
        EXPECT_NEAR(std::abs(v + 1.5f), 4.0f, 0.011f);
}

TEST_F(ValueBufferTest, SetZeroMakesTheChannelReadAboutZero) {
    makeReady();
    ASSERT_EQ(sim().SetSensorType(0, 3, 0, 426), ER_Ok);
    ASSERT_EQ(sim().SetZero(0, 3, 1), ER_Ok);  // square wave: starts at +4 V
    ASSERT_EQ(sim().Measure(0, 1), ER_Ok);
    // The 900 ms of signal stay within the first +4 V half; after the flip the channel would read
    // about -8 V.
    waitMs(200 + 900);
    for (float v : fetchAll(3, 1).values)
        EXPECT_NEAR(v, 0.0f, 0.011f);
    ASSERT_EQ(sim().Measure(0, 0), ER_Ok);
    // The bus is given time to return to ready, where SetZero worked before, so the refusal below
    // comes from the lock.
    waitMs(200);
    ASSERT_EQ(sim().SetZeroSetLocked(0, 3, 2, 1), ER_Ok);
    EXPECT_EQ(sim().SetZero(0, 3, 2), ER_NotPossible);
}

}  // namespace
}  // namespace tarvex::sim::testing
