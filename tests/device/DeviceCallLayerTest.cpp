/*
 * Drives the diag wrappers around the Tarvex library against a scripted fake, and checks both what
 * reaches the library and what the user is shown. A test sets up buses, refusals or missing entry
 * points in library, calls a wrapper, then compares the recorded calls, the message texts and the
 * progress bar. Wrappers that carry out a step answer true for failure, while counts fall back to
 * 0. Taking the calls also empties the record, so each comparison covers only what came since the
 * last one. Entry points stay bound once used, so a test that changes their availability after a
 * call must set the binder again.
 */
#include "DeviceFixture.h"
#include "device/ActiveBus.h"
#include "device/BusStateWait.h"
#include "device/EntryPoints.h"
#include "device/ValueBuffer.h"
#include "device/modTarvex.h"

#include <deque>
#include <utility>

namespace {

using Strings = std::vector<std::string>;
using tarvex::BS_Error;
using tarvex::BS_Initialized;
using tarvex::BS_Initializing;
using tarvex::BS_MeasurementRunning;
using tarvex::BS_ReadyForMeasurement;

class DeviceCallLayer : public DeviceTest {
protected:
    // Two buses, so that a wrapper that mixes up bus indices shows in the recorded calls; tests on
    // bus 1 rely on it.
    DeviceCallLayer() { library.buses.resize(2); }
    // Each state query takes the next entry, and the last one keeps being answered: a single
    // BS_Initializing is enough for a wait that never ends.
    void States(int bus, std::deque<tarvex::u32> states) {
        library.buses[static_cast<std::size_t>(bus)].states = std::move(states);
    }
    // Reduces each message to its "Function:" line, which holds either the text of a result code
    // or, for a run-time failure, the wrapper's name.
    Strings Functions() const { return FunctionLines(messages.shown); }
};

TEST_F(DeviceCallLayer, EntryPointsAreBoundOnFirstUseOnly) {
    diag::Tarvex_FindBusSystems();
    diag::Tarvex_FindBusSystems();
    diag::Tarvex_GetNoModules(0);
    // The second FindBusSystems adds no binding. The number after @ is the stdcall argument size
    // in bytes: 4 for one 32-bit argument, 8 for two.
    EXPECT_EQ(library.bound, (Strings{"_FindBusSystems@4", "_GetNoModules@8"}));
    // Setting the binder, even the same one, drops the bindings made so far, so the next call
    // binds a third time.
    diag::Tarvex_SetLibraryBinder(&library);
    diag::Tarvex_FindBusSystems();
    EXPECT_EQ(library.bound.size(), 3u);
}

TEST_F(DeviceCallLayer, CountsAnswerTheLibrarysCount) {
    library.buses[1].modules.resize(3);
    EXPECT_EQ(diag::Tarvex_FindBusSystems(), 2);
    EXPECT_EQ(diag::Tarvex_GetNoModules(1), 3);
    library.buses[1].valueCount = 17;
    EXPECT_EQ(diag::Tarvex_GetValueCount(1, 0, 2), 17);
    EXPECT_EQ(library.TakeCalls(), (Strings{"FindBusSystems()", "GetNoModules(1)", "GetValueCount(1,0,2)"}));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(DeviceCallLayer, ARefusedCountIsZeroAndShowsTheCodesText) {
    // The refusal comes back as a count of 0, the same as a bus without modules; only the message
    // tells the two apart.
    library.refusals["GetNoModules"] = tarvex::ER_Can;
    EXPECT_EQ(diag::Tarvex_GetNoModules(0), 0);
    EXPECT_EQ(Functions(), (Strings{"Function: Unknown Tarvex Error"}));
}

TEST_F(DeviceCallLayer, ACountBeyondSixteenBitsIsAnOverflow) {
    // 32767 is the largest signed 16-bit value and passes unchanged; one more gives 0 and the
    // Overflow message instead of a wrapped negative count.
    library.busCount = 32767;
    EXPECT_EQ(diag::Tarvex_FindBusSystems(), 32767);
    library.busCount = 32768;
    EXPECT_EQ(diag::Tarvex_FindBusSystems(), 0);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0],
              "Unvorhergesehener Fehler im Modul <modTarvex>: \r\nFunction: Tarvex_FindBusSystems\r\nOverflow (6)");
}

TEST_F(DeviceCallLayer, AMissingLibraryIsARunTimeFailureOfTheStep) {
    library.libraryMissing = true;
    EXPECT_EQ(diag::Tarvex_FindBusSystems(), 0);
    // True means failure here, whereas the count above answers 0. Both show a message, and neither
    // gets as far as a library call.
    EXPECT_TRUE(diag::Tarvex_GetModuleInformation(0, 0, *std::make_unique<tarvex::ModuleInf>()));
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0],
              "Unvorhergesehener Fehler im Modul <modTarvex>: \r\nFunction: Tarvex_FindBusSystems\r\n"
              "File not found: Tarvex.dll (53)");
    EXPECT_EQ(Functions()[1], "Function: Tarvex_GetModuleInformation");
    EXPECT_TRUE(library.calls.empty());
}

TEST_F(DeviceCallLayer, AMissingEntryPointFailsOnlyItsOwnWrappers) {
    // Binding is per function, so SetMeasureRate still works while SetMaxValsInBuffer answers
    // kNoLibraryAnswer, a value of its own for a call that never reached the library.
    library.missingEntryPoints = {"SetMaxValsInBuffer"};
    EXPECT_EQ(diag::Tarvex_SetMaxValsInBuffer(0, 1000), diag::kNoLibraryAnswer);
    EXPECT_EQ(diag::Tarvex_SetMeasureRate(0, 5), 0);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0],
              "Unvorhergesehener Fehler im Modul <modTarvex>: \r\nFunction: Tarvex_SetMaxValsInBuffer\r\n"
              "Can't find DLL entry point _SetMaxValsInBuffer@8 in Tarvex.dll (453)");
    EXPECT_EQ(library.TakeCalls(), (Strings{"SetMeasureRate(0,5)"}));
}

TEST_F(DeviceCallLayer, ResultCodesAreAnsweredAndShown) {
    library.refusals["SetMaxValsInBuffer"] = tarvex::ER_ValueOutOfRange;
    library.refusals["SetSensorType"] = tarvex::ER_WrongState;
    // The library's code is passed through as a number, 6 for ER_ValueOutOfRange and 1 for
    // ER_WrongState, and its text is shown as well; a 0 shows nothing.
    EXPECT_EQ(diag::Tarvex_SetMaxValsInBuffer(0, 1000), 6);
    EXPECT_EQ(diag::Tarvex_SetSensorType(0, 1, 2, 353), 1);
    EXPECT_EQ(diag::Tarvex_SetKFactorResistor(0, 1, 2, 2.5f), 0);
    EXPECT_EQ(Functions(), (Strings{"Function: Value Out Of Range", "Function: Wrong State"}));
    EXPECT_EQ(library.TakeCalls(),
              (Strings{"SetMaxValsInBuffer(0,1000)", "SetSensorType(0,1,2,353)", "SetKFactorResistor(0,1,2,2.5)"}));
}

TEST_F(DeviceCallLayer, ANegativeMeasureRateIsNotSent) {
    // A negative rate answers 0 just as an accepted one does, so the result does not tell the
    // caller that nothing was sent. Zero itself is a rate that is sent.
    EXPECT_EQ(diag::Tarvex_SetMeasureRate(0, -1), 0);
    EXPECT_TRUE(library.calls.empty());
    EXPECT_EQ(diag::Tarvex_SetMeasureRate(0, 0), 0);
    EXPECT_EQ(library.TakeCalls(), (Strings{"SetMeasureRate(0,0)"}));
}

TEST_F(DeviceCallLayer, ModuleConfigurationSendsOnlyPositiveCodesAndStopsAtTheFirstRefusal) {
    // A code of 0 means "leave as it is": with both at 0 there is no call and no failure.
    EXPECT_FALSE(diag::Tarvex_SetModuleConfiguration(0, 1, 0, 0));
    EXPECT_TRUE(library.calls.empty());
    EXPECT_FALSE(diag::Tarvex_SetModuleConfiguration(0, 1, 14, 941));
    EXPECT_EQ(library.TakeCalls(), (Strings{"SetSupplyVoltage(0,1,14)", "SetIDSFilterFrequency(0,1,941)"}));
    EXPECT_FALSE(diag::Tarvex_SetModuleConfiguration(0, 1, 0, 935));
    EXPECT_EQ(library.TakeCalls(), (Strings{"SetIDSFilterFrequency(0,1,935)"}));
    // With the voltage refused, the filter frequency is not sent, so the module keeps its earlier
    // filter setting.
    library.refusals["SetSupplyVoltage"] = tarvex::ER_ValueOutOfRange;
    EXPECT_TRUE(diag::Tarvex_SetModuleConfiguration(0, 1, 14, 941));
    EXPECT_EQ(library.TakeCalls(), (Strings{"SetSupplyVoltage(0,1,14)"}));
}

TEST_F(DeviceCallLayer, FlagsAreSentAsOneOrZero) {
    EXPECT_FALSE(diag::Tarvex_SetActiveForMeasurement(0, 1, 2, true));
    EXPECT_FALSE(diag::Tarvex_SetActiveForMeasurement(0, 1, 3, false));
    // This wrapper takes only the bus and sends a fixed 1; there is no argument for switching the
    // power off.
    diag::Tarvex_SetCanBusPower(1);
    EXPECT_EQ(library.TakeCalls(),
              (Strings{"SetActiveForMeasurement(0,1,2,1)", "SetActiveForMeasurement(0,1,3,0)", "SetCanBusPower(1,1)"}));
}

TEST_F(DeviceCallLayer, BusPowerIsOnOnlyWhenTheLibrarySaysSo) {
    library.buses[0].power = true;
    library.buses[1].power = false;
    EXPECT_TRUE(diag::Tarvex_GetCanBusPower(0));
    EXPECT_FALSE(diag::Tarvex_GetCanBusPower(1));
    // Bus 0 still has its power flag set, so the false below comes from the refusal alone. A false
    // can therefore mean either "off" or "not known".
    library.refusals["GetCanBusPower"] = tarvex::ER_Can;
    EXPECT_FALSE(diag::Tarvex_GetCanBusPower(0));
    EXPECT_EQ(Functions(), (Strings{"Function: Unknown Tarvex Error"}));
}

TEST_F(DeviceCallLayer, InformationRecordsAreFilled) {
    // The module has channels 0 and 3. Asking for 3 succeeds and 4 is refused, so the argument is
    // the channel's index and not its position in the list.
    library.buses[0].modules = {fake::ModuleWithChannels({0, 3})};
    tarvex::ModuleInf module{};
    tarvex::ChannelInf channel{};
    EXPECT_FALSE(diag::Tarvex_GetModuleInformation(0, 0, module));
    EXPECT_EQ(module.APType, 5102);
    EXPECT_FALSE(diag::Tarvex_GetChannelInformation(0, 0, 3, channel));
    EXPECT_EQ(channel.ChannelIdx, 3);
    EXPECT_TRUE(diag::Tarvex_GetChannelInformation(0, 0, 4, channel));
    EXPECT_EQ(Functions(), (Strings{"Function: Invalid Channel Index"}));
}

TEST_F(DeviceCallLayer, BusStateOfTheActiveBusAndErrorOnAnyFailure) {
    diag::ActiveBus = 1;
    States(1, {BS_ReadyForMeasurement});
    EXPECT_EQ(diag::Tarvex_GetBusState(), 3);
    // No active bus is -1, which the library's unsigned parameter receives as 4294967295 (2^32 -
    // 1). The failed query is answered as 5, BS_Error.
    diag::ActiveBus = -1;
    EXPECT_EQ(diag::Tarvex_GetBusState(), 5);
    EXPECT_EQ(library.TakeCalls(), (Strings{"GetBusState(1)", "GetBusState(4294967295)"}));
    library.missingEntryPoints = {"GetBusState"};
    diag::Tarvex_SetLibraryBinder(&library);
    diag::ActiveBus = 1;
    EXPECT_EQ(diag::Tarvex_GetBusState(), 5);
    // Neither the refused query nor the missing entry point shows a message; a caller sees only
    // the error state.
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(DeviceCallLayer, ValuesNeverGoPastTheValueBuffer) {
    // The buffer holds 10001 values, indices 0 to 10000. A request for 20000 is cut to 10001,
    // exactly 10001 passes, and -5 becomes 0.
    diag::Tarvex_GetValues(0, 1, 2, 20000);
    diag::Tarvex_GetValues(0, 1, 2, 10001);
    diag::Tarvex_GetValues(0, 1, 2, -5);
    diag::Tarvex_GetValues(0, 1, 2, 3);
    EXPECT_EQ(library.TakeCalls(), (Strings{"GetValues(0,1,2,10001)", "GetValues(0,1,2,10001)", "GetValues(0,1,2,0)",
                                            "GetValues(0,1,2,3)"}));
    // The fake writes each value's own index, so the last element proves that the full-length
    // fetch filled the buffer; the later fetch of 3 leaves it alone.
    EXPECT_EQ(diag::ValueBuffer[10000], 10000.0f);
    EXPECT_EQ(diag::ValueBuffer[2], 2.0f);
}

TEST_F(DeviceCallLayer, ValuesCountWhatTheFetchWrote) {
    diag::Tarvex_GetValues(0, 1, 2, 20000);
    // The count follows the number after cutting, 10001 and not the 20000 asked for, so a reader
    // that loops up to it stays inside the buffer.
    EXPECT_EQ(diag::ValueBufferCount, diag::kValueBufferSize);
    diag::Tarvex_GetValues(0, 1, 2, 3);
    EXPECT_EQ(diag::ValueBufferCount, 3u);
    diag::Tarvex_GetValues(0, 1, 2, -5);
    EXPECT_EQ(diag::ValueBufferCount, 0u);
}

// Whatever a refused fetch left in ValueBuffer, it counts nothing, and the user learns why.
TEST_F(DeviceCallLayer, RefusedValuesAreReportedAndCountNothing) {
    // A good fetch first sets the count to 3; without it, a zero after the refusal could simply be
    // the initial value.
    diag::Tarvex_GetValues(0, 1, 2, 3);
    library.refusals["GetValues"] = tarvex::ER_Overflow;
    diag::Tarvex_GetValues(0, 1, 2, 3);
    EXPECT_EQ(diag::ValueBufferCount, 0u);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(FunctionLines(messages.shown), Strings{"Function: Overflow"});
    library.missingEntryPoints = {"GetValues"};
    // GetValues is already bound, so the missing entry point takes effect only after the binder is
    // set again. The refusal is cleared so that the second message can only come from the failed
    // binding.
    diag::Tarvex_SetLibraryBinder(&library);
    library.refusals.clear();
    diag::Tarvex_GetValues(0, 1, 2, 3);
    EXPECT_EQ(diag::ValueBufferCount, 0u);
    EXPECT_EQ(FunctionLines(messages.shown), (Strings{"Function: Overflow", "Function: Tarvex_GetValues"}));
}

// Tarvex_Init

TEST_F(DeviceCallLayer, InitTakesTheFirstNetAndWaitsForTheBus) {
    // Three states make three polls, each with one pause and one message pump, the last successful
    // poll included. The bar ends with value and maximum back at 0.
    States(1, {BS_Initializing, BS_Initializing, BS_Initialized});
    library.buses[1].nets = {"NET-A", "NET-B"};
    // An empty name makes Init ask for the number of nets and take net 0, read into a buffer of
    // 256 bytes.
    EXPECT_FALSE(diag::Tarvex_Init(1, ""));
    EXPECT_EQ(library.TakeCalls(), (Strings{"GetNoNets(1)", "GetNetName(1,0,256)", "Init(1,\"NET-A\")",
                                            "GetBusState(1)", "GetBusState(1)", "GetBusState(1)"}));
    EXPECT_EQ(pauses, 3);
    EXPECT_EQ(progress.pumps, 3);
    EXPECT_EQ(progress.maximum, 0);
    EXPECT_EQ(progress.value, 0);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(DeviceCallLayer, InitOnABusWithoutNetsSendsAnEmptyName) {
    // With a net count of 0 the name query is skipped, and Init goes out with an empty name rather
    // than failing.
    library.buses[0].nets.clear();
    States(0, {BS_Initialized});
    EXPECT_FALSE(diag::Tarvex_Init(0, ""));
    EXPECT_EQ(library.TakeCalls(), (Strings{"GetNoNets(0)", "Init(0,\"\")", "GetBusState(0)"}));
}

TEST_F(DeviceCallLayer, InitTrimsTheNetNameAndReadsNoFurtherThanTheBuffer) {
    // 7 characters and 300 blanks are 307, more than the 256 bytes, so no terminator ends the
    // name; the read must stop at the buffer's end before the blanks are trimmed.
    library.rawNetName = "  NET-C" + std::string(300, ' ');  // fills all 256 bytes, no NUL
    States(0, {BS_Initialized});
    EXPECT_FALSE(diag::Tarvex_Init(0, ""));
    EXPECT_EQ(library.CallsOf("Init"), (Strings{"Init(0,\"NET-C\")"}));
    library.TakeCalls();
    // The length 12 keeps the NUL inside the string. The name is cut there and then trimmed to
    // "given", and a given name needs no net queries.
    EXPECT_FALSE(diag::Tarvex_Init(0, std::string(" given \0rest", 12)));
    EXPECT_EQ(library.TakeCalls(), (Strings{"Init(0,\"given\")", "GetBusState(0)"}));
}

TEST_F(DeviceCallLayer, InitOfABusThatGoesToErrorFailsSilentlyAfterOnePoll) {
    // BS_Error ends the wait at once as a failure, without using up the poll limit and without a
    // message.
    States(0, {BS_Error});
    EXPECT_TRUE(diag::Tarvex_Init(0, ""));
    EXPECT_EQ(library.CallsOf("GetBusState").size(), 1u);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(DeviceCallLayer, InitStopsAtARefusal) {
    library.refusals["GetNoNets"] = tarvex::ER_InvalidBusIndex;
    EXPECT_TRUE(diag::Tarvex_Init(0, ""));
    EXPECT_EQ(library.TakeCalls(), (Strings{"GetNoNets(0)"}));
    // Replaces the whole map, so GetNoNets works again and the failure moves on to Init. A refused
    // Init is not followed by any state query.
    library.refusals = {{"Init", tarvex::ER_WrongState}};
    EXPECT_TRUE(diag::Tarvex_Init(0, ""));
    EXPECT_EQ(library.TakeCalls(), (Strings{"GetNoNets(0)", "GetNetName(0,0,256)", "Init(0,\"CAN1\")"}));
    EXPECT_EQ(Functions(), (Strings{"Function: Invalid Bus Index", "Function: Wrong State"}));
}

TEST_F(DeviceCallLayer, AWaitThatNeverEndsGivesUpWithAMessage) {
    States(0, {BS_Initializing});
    EXPECT_TRUE(diag::Tarvex_Init(0, "CAN1"));
    // The limit counts polls, not measured time; the 30 seconds of the message hold only while the
    // pause per poll and kWaitPollLimit fit together.
    EXPECT_EQ(library.CallsOf("GetBusState").size(), static_cast<std::size_t>(diag::kWaitPollLimit));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0],
              "Unvorhergesehener Fehler im Modul <modTarvex>: \r\nFunction: Tarvex_Init\r\n"
              "The bus stayed in the state \"Bus Initializing\" for 30 seconds; the program stopped waiting (1001)");
}

TEST_F(DeviceCallLayer, AWaitWithoutTheStateEntryPointEndsAtOnce) {
    library.missingEntryPoints = {"GetBusState"};
    EXPECT_TRUE(diag::Tarvex_Init(0, "CAN1"));
    // Unlike Tarvex_GetBusState, which turns this failure silently into the error state, the wait
    // reports it, under the name of the function that waits.
    EXPECT_EQ(Functions(), (Strings{"Function: Tarvex_Init"}));
}

TEST_F(DeviceCallLayer, TheBarFillsInAHundredStepsAndStaysFull) {
    // 150 waiting states and the final one make 151 polls. The bar moves before each pump, so the
    // first pump sees 1, the hundredth 100, and the remaining 51 stay at 100.
    std::deque<tarvex::u32> states(150, BS_Initializing);
    states.push_back(BS_Initialized);
    States(0, states);
    std::vector<std::int32_t> seen;
    progress.onPump = [&] { seen.push_back(progress.value); };
    EXPECT_FALSE(diag::Tarvex_Init(0, "CAN1"));
    ASSERT_EQ(seen.size(), 151u);
    EXPECT_EQ(seen[0], 1);
    EXPECT_EQ(seen[99], 100);
    EXPECT_EQ(seen[150], 100);
    EXPECT_EQ(progress.value, 0);
    EXPECT_EQ(progress.maximum, 0);
}

// Tarvex_MeasureOnOff and Tarvex_Exit

TEST_F(DeviceCallLayer, MeasureOnWaitsUntilMeasurementRuns) {
    diag::ActiveBus = 1;
    // The first state is used to choose the direction: ready means Measure(1,1). The other two are
    // taken by the wait, which ends on the running state.
    States(1, {BS_ReadyForMeasurement, BS_ReadyForMeasurement, BS_MeasurementRunning});
    std::vector<std::int32_t> maxima;
    progress.onPump = [&] { maxima.push_back(progress.maximum); };
    EXPECT_FALSE(diag::Tarvex_MeasureOnOff());
    EXPECT_EQ(library.TakeCalls(), (Strings{"GetBusState(1)", "Measure(1,1)", "GetBusState(1)", "GetBusState(1)"}));
    EXPECT_EQ(maxima, (std::vector<std::int32_t>{100, 100}));
    EXPECT_EQ(progress.maximum, 0);
}

TEST_F(DeviceCallLayer, MeasureOffWaitsWithoutResettingTheBarFirst) {
    diag::ActiveBus = 0;
    States(0, {BS_MeasurementRunning, BS_MeasurementRunning, BS_ReadyForMeasurement});
    // With the maximum at 0 the bar cannot move, so both pumps see 0; switching on sets the
    // maximum to 100 before its wait.
    progress.maximum = 0;
    std::vector<std::int32_t> values;
    progress.onPump = [&] { values.push_back(progress.value); };
    EXPECT_FALSE(diag::Tarvex_MeasureOnOff());
    EXPECT_EQ(library.TakeCalls(), (Strings{"GetBusState(0)", "Measure(0,0)", "GetBusState(0)", "GetBusState(0)"}));
    EXPECT_EQ(values, (std::vector<std::int32_t>{0, 0}));
}

TEST_F(DeviceCallLayer, MeasureOnOffInAnyOtherStateTouchesNothing) {
    diag::ActiveBus = 0;
    // Only the ready and running states can be toggled. In these four the wrapper answers failure
    // after its single state query, sends no Measure and shows nothing.
    for (const tarvex::u32 state : {tarvex::BS_Started, BS_Initializing, BS_Initialized, BS_Error}) {
        States(0, {state});
        EXPECT_TRUE(diag::Tarvex_MeasureOnOff());
        EXPECT_EQ(library.TakeCalls(), (Strings{"GetBusState(0)"}));
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(DeviceCallLayer, MeasureOnThatEndsElsewhereFails) {
    diag::ActiveBus = 0;
    // Measure is accepted, but the bus goes to BS_Error: a silent failure. Only the refusal
    // further down adds a message, which is why one line is expected for two failures.
    States(0, {BS_ReadyForMeasurement, BS_Error});
    EXPECT_TRUE(diag::Tarvex_MeasureOnOff());
    library.refusals["Measure"] = tarvex::ER_NotPossible;
    States(0, {BS_ReadyForMeasurement});
    EXPECT_TRUE(diag::Tarvex_MeasureOnOff());
    EXPECT_EQ(Functions(), (Strings{"Function: Not Possible"}));
}

TEST_F(DeviceCallLayer, ExitStopsARunningMeasurementOfTheActiveBusFirst) {
    // The stop goes through the active bus, so it has to be the bus that is being closed.
    diag::ActiveBus = 1;
    States(1, {BS_MeasurementRunning, BS_MeasurementRunning, BS_ReadyForMeasurement});
    diag::Tarvex_Exit(1);
    // The first query is Exit's own check; the rest up to Exit(1) is the switch-off sequence:
    // state read again, Measure(1,0), then a wait until the bus is ready.
    EXPECT_EQ(library.TakeCalls(),
              (Strings{"GetBusState(1)", "GetBusState(1)", "Measure(1,0)", "GetBusState(1)", "Exit(1)"}));
}

TEST_F(DeviceCallLayer, ExitIgnoresEveryFailure) {
    library.refusals = {{"GetBusState", tarvex::ER_InvalidBusIndex}, {"Exit", tarvex::ER_InvalidBusIndex}};
    // Bus 7 does not exist and its state query is refused, yet Exit is still sent, so closing goes
    // as far as it can whatever state the bus is in.
    diag::Tarvex_Exit(7);
    EXPECT_EQ(library.TakeCalls(), (Strings{"GetBusState(7)", "Exit(7)"}));
    library.libraryMissing = true;
    // Needed for the missing library to be noticed, as GetBusState and Exit are bound by now. Even
    // then Exit shows no message.
    diag::Tarvex_SetLibraryBinder(&library);
    diag::Tarvex_Exit(0);
    EXPECT_TRUE(messages.shown.empty());
}

}  // namespace
