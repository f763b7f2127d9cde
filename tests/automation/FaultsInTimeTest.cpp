// A compiled client through the vtable meets each fault in time of scenarios/faults.txt:
// the codes TarvexAuto hands on, and the status bytes of the values it hands out.
#include "ClientFixture.h"
#include "device/TarvexLibrary.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Runs measurements through an ITarvex pointer and checks what the client gets while a fault is
// active, before it and after it. The fault times are held as sample numbers at 300 Hz, so a
// value's position in the buffer tells which status byte it must have: the sample number modulo
// kStatusSampleIndexSpan, with mark bits on top. A test brings a bus up, measures, then drains a
// channel with TakeAll or polls until a code or state appears. The bus must be up before it can
// measure, and the bus-off test does these steps itself on bus 1.
constexpr ULONG kMarkedFrom = 60;     // 200 ms at 300 Hz
constexpr ULONG kMarkedTo = 120;      // 400 ms
constexpr ULONG kReturnSample = 180;  // module 1 answers again at 600 ms

using FaultsInTime = ClientTest;

struct Values {
    std::vector<float> values;
    std::vector<unsigned char> stati;
};

// Asks for the count first and requests exactly that many values, then copies both arrays into
// vectors so that the VARIANTs can be cleared here. The checks are EXPECT_ because ASSERT_ needs a
// function that returns void. `code` starts as ER_Can, so a call that leaves it unwritten fails
// the ER_Ok check.
Values TakeAll(ITarvex* tarvex, ULONG bus, ULONG module, ULONG channel) {
    eErrors code = ER_Can;
    ULONG count = 0;
    EXPECT_EQ(tarvex->GetValueCount(bus, module, channel, &count, &code), S_OK);
    EXPECT_EQ(code, ER_Ok);
    VARIANT values, stati;
    VariantInit(&values);
    VariantInit(&stati);
    EXPECT_EQ(tarvex->GetValues(bus, module, channel, count, &values, &stati, &code), S_OK);
    EXPECT_EQ(code, ER_Ok);
    Values taken{Elements(values, VT_R4, &VARIANT::fltVal), Elements(stati, VT_UI1, &VARIANT::bVal)};
    VariantClear(&values);
    VariantClear(&stati);
    return taken;
}

// Polls GetValueCount of module 1 until it answers `wanted` (at most 5 s).
bool Module1Answers(ITarvex* tarvex, eErrors wanted) {
    for (int poll = 0; poll < 250; ++poll) {
        eErrors code = ER_Can;
        ULONG count = 0;
        // The HRESULT is S_OK even while the module is away; the refusal arrives in `code` alone,
        // so that is what the loop compares.
        EXPECT_EQ(tarvex->GetValueCount(0, 1, 0, &count, &code), S_OK);
        if (code == wanted)
            return true;
        Sleep(20);
    }
    return false;
}

TEST_F(FaultsInTime, ReadingsOverAndUnderRangeAndOfABrokenSensorCarryTheRangeMark) {
    bringUpBus0();
    measureOnBus0(700);
    // Channel 3 is the control: its value stays 1.5 and its status bytes carry no mark.
    const struct {
        ULONG channel;
        float marked;
    } cases[] = {{0, 2.5f}, {1, -2.5f}, {2, 5.0f}, {3, 1.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE("channel " + std::to_string(c.channel));
        const Values taken = TakeAll(tarvex.Get(), 0, 0, c.channel);
        // At least 121 values, so that one sample after the end of the marked range is checked
        // too.
        ASSERT_GE(taken.values.size(), kMarkedTo + 1);
        ASSERT_EQ(taken.stati.size(), taken.values.size());
        for (ULONG n = 0; n < taken.values.size(); ++n) {
            // The range is half open: samples 60 to 119 are marked, 120 is normal again.
            const bool marked = c.channel != 3 && n >= kMarkedFrom && n < kMarkedTo;
            EXPECT_EQ(taken.values[n], marked ? c.marked : 1.5f) << n;
            EXPECT_EQ(taken.stati[n], (n % tarvex::kStatusSampleIndexSpan) | (marked ? tarvex::kStatusRangeMark : 0))
                << n;
        }
    }
}

TEST_F(FaultsInTime, ADroppedOutModuleAnswersInvalidModuleIndexAndComesBackAfterAGap) {
    bringUpBus0();
    eErrors code = ER_Can;
    ASSERT_EQ(tarvex->Measure(0, 1, &code), S_OK);
    ASSERT_EQ(waitWhileBus0Is(BS_ReadyForMeasurement), BS_MeasurementRunning);
    // The drop-out has to be seen before the return is awaited below; otherwise the ER_Ok from
    // before the fault would pass for the return.
    ASSERT_TRUE(Module1Answers(tarvex.Get(), ER_InvalidModuleIndex));
    tagModuleInf_atl record{};
    ASSERT_EQ(tarvex->GetModuleInformation(0, 1, &record, &code), S_OK);
    EXPECT_EQ(code, ER_InvalidModuleIndex);
    ASSERT_EQ(tarvex->GetModuleInformation(0, 0, &record, &code), S_OK);
    EXPECT_EQ(code, ER_Ok);
    // The strings of a filled record belong to the client.
    SysFreeString(record.strSerNo);
    SysFreeString(record.strRevNo);
    ASSERT_TRUE(Module1Answers(tarvex.Get(), ER_Ok));
    // 100 ms at 300 Hz gives about 30 more samples, so that module 1 has values from after its
    // return.
    Sleep(100);
    ASSERT_EQ(tarvex->Measure(0, 0, &code), S_OK);
    ASSERT_EQ(waitWhileBus0Is(BS_MeasurementRunning), BS_ReadyForMeasurement);

    // What module 1 measured before the drop-out, then from its return on, the gap marked.
    const Values taken = TakeAll(tarvex.Get(), 0, 1, 0);
    ASSERT_GT(taken.stati.size(), kMarkedFrom + 1);
    for (ULONG i = 0; i < kMarkedFrom; ++i)
        EXPECT_EQ(taken.stati[i], i % tarvex::kStatusSampleIndexSpan) << i;
    // Buffer positions and sample numbers part here: entry 59 is sample 59, entry 60 is sample 180
    // and carries the gap mark, entry 61 is sample 181 without it.
    EXPECT_EQ(taken.stati[kMarkedFrom], (kReturnSample % tarvex::kStatusSampleIndexSpan) | tarvex::kStatusGap);
    for (ULONG i = kMarkedFrom + 1; i < taken.stati.size(); ++i)
        EXPECT_EQ(taken.stati[i], (kReturnSample + i - kMarkedFrom) % tarvex::kStatusSampleIndexSpan) << i;
    // Module 0 lost nothing.
    const Values other = TakeAll(tarvex.Get(), 0, 0, 3);
    EXPECT_GT(other.stati.size(), taken.stati.size());
}

// The fault a client makes itself: a buffer of 50 values, read after 0.7 s at 300 Hz.
TEST_F(FaultsInTime, AClientThatPollsTooSlowlyGetsTheNewestValuesAfterAGap) {
    // About 210 samples are measured for 50 places, so the older ones are pushed out before the
    // client reads.
    bringUpBus0(50);
    measureOnBus0(700);
    const Values taken = TakeAll(tarvex.Get(), 0, 0, 3);
    ASSERT_EQ(taken.stati.size(), 50u);
    // Just the mark is compared, as the number of the oldest kept sample depends on timing.
    EXPECT_EQ(taken.stati[0] & tarvex::kStatusGap, tarvex::kStatusGap);
    // The mask strips the gap mark from the predecessor before counting on; a mark on a later
    // entry fails the comparison.
    for (std::size_t i = 1; i < taken.stati.size(); ++i)
        EXPECT_EQ(taken.stati[i],
                  ((taken.stati[i - 1] & tarvex::kStatusSampleIndex) + 1) % tarvex::kStatusSampleIndexSpan)
            << i;
}

TEST_F(FaultsInTime, ABusOffEndsTheMeasurementUntilExitAndInit) {
    eErrors code = ER_Can;
    ASSERT_EQ(tarvex->Init(1, nullptr, &code), S_OK);
    ASSERT_EQ(code, ER_Ok);
    eBusState state = BS_Initializing;
    for (int poll = 0; poll < 250 && state == BS_Initializing; ++poll, Sleep(20))
        ASSERT_EQ(tarvex->GetBusState(1, &state, &code), S_OK);
    ASSERT_EQ(state, BS_Initialized);
    ASSERT_EQ(tarvex->SetMaxValsInBuffer(1, 1000, &code), S_OK);
    ASSERT_EQ(tarvex->SetMeasureRate(1, MR_HERTZ_300, &code), S_OK);
    ASSERT_EQ(tarvex->Measure(1, 1, &code), S_OK);
    ASSERT_EQ(code, ER_Ok);
    // `state` is still BS_Initialized here, so the loop is entered; it waits up to 5 s for the
    // fault.
    for (int poll = 0; poll < 250 && state != BS_Error; ++poll, Sleep(20))
        ASSERT_EQ(tarvex->GetBusState(1, &state, &code), S_OK);
    ASSERT_EQ(state, BS_Error);
    ULONG count = 7;
    ASSERT_EQ(tarvex->GetValueCount(1, 0, 0, &count, &code), S_OK);
    EXPECT_EQ(code, ER_WrongState);
    EXPECT_EQ(tarvex->Measure(1, 0, &code), S_OK);
    EXPECT_EQ(code, ER_WrongState);
    ASSERT_EQ(tarvex->Exit(1, &code), S_OK);
    EXPECT_EQ(code, ER_Ok);
    ASSERT_EQ(tarvex->GetBusState(1, &state, &code), S_OK);
    EXPECT_EQ(state, BS_Started);
    ASSERT_EQ(tarvex->Init(1, nullptr, &code), S_OK);
    EXPECT_EQ(code, ER_Ok);
    const std::vector<std::string> lines = trace.newCalls();
    const std::string told = "# fault: bus-off of bus 1 begins 0.3 s after the measurement started (scenario line ";
    // rfind from position 0 matches at the start of a line only, which leaves the scenario line
    // number after the prefix open.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(told, 0) == 0; }));
}

}  // namespace
