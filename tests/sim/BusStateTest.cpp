// The state sequence of a bus and which call is legal in which state.
#include "SimulatorFixture.h"
#include "sim/ScenarioDefaults.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace tarvex::sim::testing {
namespace {

using BusStateTest = SimulatorTest;

// Init answers at once and the bus works on by itself: the state changes when simulated time
// reaches initTime, not when a further call is made.
TEST_F(BusStateTest, InitPassesThroughInitializingForTheInitTime) {
    ASSERT_EQ(sim().Init(0, ""), ER_Ok);
    EXPECT_EQ(state(), BS_Initializing);
    // One microsecond short of the init time must still read BS_Initializing; the next microsecond
    // completes it. This pins the boundary as inclusive.
    wait(busSetup().initTime - 1);
    EXPECT_EQ(state(), BS_Initializing);
    wait(1);
    EXPECT_EQ(state(), BS_Initialized);
}

// The two settings may leave the bus in BS_Initialized singly; the second one given moves it on.
// Measure(1) is refused until then.
TEST_F(BusStateTest, ReadyOnlyOnceBothBufferSizeAndRateAreSet) {
    initialise();
    ASSERT_EQ(sim().SetMaxValsInBuffer(0, 1000), ER_Ok);
    EXPECT_EQ(state(), BS_Initialized);
    ASSERT_EQ(sim().SetMeasureRate(0, MR_HERTZ_50), ER_Ok);
    EXPECT_EQ(state(), BS_ReadyForMeasurement);
}

// Until the switch time has passed the bus reports the state it is leaving, both when measurement
// is switched on and when it is switched off.
TEST_F(BusStateTest, MeasureSwitchesAfterTheSwitchTimeBothWays) {
    makeReady();
    const Micros switchTime = busSetup().measureSwitchTime;
    ASSERT_EQ(sim().Measure(0, 1), ER_Ok);
    wait(switchTime - 1);
    EXPECT_EQ(state(), BS_ReadyForMeasurement);
    wait(1);
    EXPECT_EQ(state(), BS_MeasurementRunning);
    ASSERT_EQ(sim().Measure(0, 0), ER_Ok);
    wait(switchTime - 1);
    EXPECT_EQ(state(), BS_MeasurementRunning);
    wait(1);
    EXPECT_EQ(state(), BS_ReadyForMeasurement);
}

// Bus 1 of the default scenario starts without power. The refused Init leaves it in BS_Started, so
// the same call can be repeated once power is on.
TEST_F(BusStateTest, InitOnUnpoweredBusAnswersCanErrorUntilPowerIsOn) {
    // Preset to 1 so that the 0 expected below can only have been written by GetCanBusPower.
    u8 power = 1;
    ASSERT_EQ(sim().GetCanBusPower(1, &power), ER_Ok);
    EXPECT_EQ(power, 0);
    EXPECT_EQ(sim().Init(1, nullptr), ER_Can);
    EXPECT_EQ(state(1), BS_Started);
    ASSERT_EQ(sim().SetCanBusPower(1, 1), ER_Ok);
    ASSERT_EQ(sim().GetCanBusPower(1, &power), ER_Ok);
    EXPECT_EQ(power, 1);
    EXPECT_EQ(sim().Init(1, nullptr), ER_Ok);
    EXPECT_EQ(state(1), BS_Initializing);
}

// The name is compared case-sensitively, and an unknown name leaves the bus in BS_Started. A null
// or empty name, as other tests here pass, is accepted as well.
TEST_F(BusStateTest, InitTakesANetByItsExactName) {
    EXPECT_EQ(sim().Init(0, "CAN1 Nowhere"), ER_InvalidNetIndex);
    EXPECT_EQ(sim().Init(0, "can1 backup"), ER_InvalidNetIndex);
    EXPECT_EQ(state(), BS_Started);
    EXPECT_EQ(sim().Init(0, "CAN1 Backup"), ER_Ok);
}

TEST_F(BusStateTest, InitAgainStartsOverAndForgetsBufferAndRate) {
    makeReady();
    ASSERT_EQ(sim().Init(0, nullptr), ER_Ok);
    EXPECT_EQ(state(), BS_Initializing);
    // Long enough for the second init to end. BS_Initialized rather than BS_ReadyForMeasurement
    // shows that buffer size and rate must be set again.
    waitMs(600);
    EXPECT_EQ(state(), BS_Initialized);
}

// Sensor types belong to the modules, not to the session: unlike buffer size and rate, the 353 is
// still there after Exit and a fresh Init.
TEST_F(BusStateTest, SettingsOfModulesSurviveExitAndInit) {
    initialise();
    ASSERT_EQ(sim().SetSensorType(0, 3, 0, 353), ER_Ok);
    ASSERT_EQ(sim().Exit(0), ER_Ok);
    initialise();
    ChannelInf info{};
    ASSERT_EQ(sim().GetChannelInformation(0, 3, 0, &info), ER_Ok);
    EXPECT_EQ(info.IDSSensorType, 353);
}

// Builds a scenario of one bus with one module, so that only bus 0 and module 0 exist. The change
// is applied before the bus is copied into the scenario; a later change to the local bus would be
// lost.
Scenario withBusBehaviour(const std::function<void(BusSetup&)>& change) {
    Scenario scenario;
    BusSetup bus = defaultBus(0);
    // The lookup result is dereferenced unchecked, so 5102 must stay in the table of amplifier
    // types.
    bus.modules.push_back(defaultModule(*findAmplifierType(5102), 0, 0));
    change(bus);
    scenario.buses.push_back(bus);
    return scenario;
}

// The failure shows in the state after the init time, not in the answer of Init, which is ER_Ok.
TEST_F(BusStateTest, InitThatFailsEndsInErrorAndMayBeTriedAgain) {
    use(withBusBehaviour([](BusSetup& b) { b.init = InitOutcome::Error; }));
    ASSERT_EQ(sim().Init(0, nullptr), ER_Ok);
    EXPECT_EQ(state(), BS_Initializing);
    wait(busSetup().initTime);
    EXPECT_EQ(state(), BS_Error);
    u32 modules = 0;
    EXPECT_EQ(sim().GetNoModules(0, &modules), ER_WrongState);
    // BS_Error is left by a new Init without an Exit in between.
    EXPECT_EQ(sim().Init(0, nullptr), ER_Ok);
    EXPECT_EQ(state(), BS_Initializing);
}

TEST_F(BusStateTest, HangingInitNeverEndsUntilExit) {
    use(withBusBehaviour([](BusSetup& b) { b.init = InitOutcome::Hang; }));
    ASSERT_EQ(sim().Init(0, nullptr), ER_Ok);
    // One hour of simulated time, which costs no real waiting because the clock is advanced by
    // hand.
    waitMs(3600 * 1000);
    EXPECT_EQ(state(), BS_Initializing);
    // Init is refused while one is under way, so a hanging init has to be ended with Exit.
    EXPECT_EQ(sim().Init(0, nullptr), ER_WrongState);
    EXPECT_EQ(sim().Exit(0), ER_Ok);
    EXPECT_EQ(state(), BS_Started);
}

// The state alone does not tell whether settings are allowed: the bus still reads
// BS_ReadyForMeasurement, but the pending switch blocks them.
TEST_F(BusStateTest, HangingMeasureStartKeepsTheBusReadyAndRefusesSettings) {
    use(withBusBehaviour([](BusSetup& b) { b.measureStartHangs = true; }));
    makeReady();
    ASSERT_EQ(sim().Measure(0, 1), ER_Ok);
    waitMs(60 * 1000);
    EXPECT_EQ(state(), BS_ReadyForMeasurement);
    EXPECT_EQ(sim().SetMeasureRate(0, MR_HERTZ_1), ER_WrongState);
    EXPECT_EQ(sim().Measure(0, 1), ER_WrongState);
    // Values start with the completed switch, so a hanging start yields none even after a minute.
    EXPECT_EQ(valueCount(0, 0, 0), 0u);
    EXPECT_EQ(sim().Exit(0), ER_Ok);
    EXPECT_EQ(state(), BS_Started);
}

// Sampling ends with the accepted Measure(0, 0), although the state goes on reading
// BS_MeasurementRunning.
TEST_F(BusStateTest, HangingMeasureStopKeepsTheBusMeasuringWithoutNewValues) {
    use(withBusBehaviour([](BusSetup& b) { b.measureStopHangs = true; }));
    startMeasuring();
    waitMs(1000);
    ASSERT_EQ(sim().Measure(0, 0), ER_Ok);
    // Taken right after the stop request; the count a minute later must equal it.
    const u32 count = valueCount(0, 0, 0);
    waitMs(60 * 1000);
    EXPECT_EQ(state(), BS_MeasurementRunning);
    EXPECT_EQ(valueCount(0, 0, 0), count);
    EXPECT_EQ(sim().Measure(0, 0), ER_WrongState);
}

// Which calls each state allows: every call answers ER_WrongState outside its states.
struct LegalityCase {
    // Used as the trace label of a failing case; the call made is the one in invoke.
    const char* call;
    std::function<u32(Simulator&)> invoke;
    std::vector<eBusState> legalIn;
};

// The table pairs each call with the states that accept it. Arguments are valid for the default
// scenario where the call is legal, since the test looks for ER_WrongState alone.
std::vector<LegalityCase> legalityCases() {
    // The outputs are static because the lambdas capture nothing and run after this function has
    // returned. Cases share them, so their contents mean nothing between calls.
    static u32 count;
    static ModuleInf module;
    static ChannelInf channel;
    static float values[1];
    static u8 statuses[1];
    static char name[64];
    static u8 power;
    const std::vector<eBusState> always = {
        BS_Started, BS_Initializing, BS_Initialized, BS_ReadyForMeasurement, BS_MeasurementRunning, BS_Error};
    const std::vector<eBusState> up = {BS_Initialized, BS_ReadyForMeasurement, BS_MeasurementRunning};
    // Narrower than the list above by BS_MeasurementRunning: settings can be changed on a bus that
    // is up, but not while it measures.
    const std::vector<eBusState> configurable = {BS_Initialized, BS_ReadyForMeasurement};
    return {
        {"GetNoNets", [](Simulator& s) { return s.GetNoNets(0, &count); }, always},
        {"GetNetName", [](Simulator& s) { return s.GetNetName(0, 0, name, sizeof name); }, always},
        {"GetBusState", [](Simulator& s) { return s.GetBusState(0, &count); }, always},
        {"GetCanBusPower", [](Simulator& s) { return s.GetCanBusPower(0, &power); }, always},
        {"SetCanBusPower(1)", [](Simulator& s) { return s.SetCanBusPower(0, 1); }, always},
        {"SetCanBusPower(0)", [](Simulator& s) { return s.SetCanBusPower(0, 0); }, {BS_Started, BS_Error}},
        {"Init",
         [](Simulator& s) { return s.Init(0, nullptr); },
         {BS_Started, BS_Initialized, BS_ReadyForMeasurement, BS_Error}},
        {"GetNoModules", [](Simulator& s) { return s.GetNoModules(0, &count); }, up},
        {"GetModuleInformation", [](Simulator& s) { return s.GetModuleInformation(0, 0, &module); }, up},
        {"GetChannelInformation", [](Simulator& s) { return s.GetChannelInformation(0, 0, 0, &channel); }, up},
        {"GetValueCount", [](Simulator& s) { return s.GetValueCount(0, 0, 0, &count); }, up},
        {"GetValues", [](Simulator& s) { return s.GetValues(0, 0, 0, values, statuses, 0); }, up},
        {"SetSupplyVoltage", [](Simulator& s) { return s.SetSupplyVoltage(0, 0, 14); }, configurable},
        {"SetIDSFilterFrequency", [](Simulator& s) { return s.SetIDSFilterFrequency(0, 0, 941); }, configurable},
        {"SetFilterFrequency", [](Simulator& s) { return s.SetFilterFrequency(0, 0, 10.0f); }, configurable},
        {"SetShuntValue", [](Simulator& s) { return s.SetShuntValue(0, 0, 1.0f); }, configurable},
        {"SetDoShunt", [](Simulator& s) { return s.SetDoShunt(0, 0, 1); }, configurable},
        {"SetZero", [](Simulator& s) { return s.SetZero(0, 0, 1); }, configurable},
        {"SetKFactorResistor", [](Simulator& s) { return s.SetKFactorResistor(0, 0, 0, 2.0f); }, configurable},
        {"SetBridgeFactorResistor", [](Simulator& s) { return s.SetBridgeFactorResistor(0, 0, 0, 4.0f); },
         configurable},
        {"SetZeroValue", [](Simulator& s) { return s.SetZeroValue(0, 0, 0, 0.0f); }, configurable},
        {"SetSensorType", [](Simulator& s) { return s.SetSensorType(0, 0, 0, 353); }, configurable},
        {"SetActiveForMeasurement", [](Simulator& s) { return s.SetActiveForMeasurement(0, 0, 0, 1); }, configurable},
        {"SetZeroSetLocked", [](Simulator& s) { return s.SetZeroSetLocked(0, 0, 0, 0); }, configurable},
        {"SetMaxValsInBuffer", [](Simulator& s) { return s.SetMaxValsInBuffer(0, 1000); }, configurable},
        {"SetMeasureRate", [](Simulator& s) { return s.SetMeasureRate(0, MR_HERTZ_50); }, configurable},
        {"Measure(1)", [](Simulator& s) { return s.Measure(0, 1); }, {BS_ReadyForMeasurement}},
        {"Measure(0)", [](Simulator& s) { return s.Measure(0, 0); }, {BS_MeasurementRunning}},
    };
}

// Adds the target state as the test parameter to the simulator fixture.
class LegalityTest : public SimulatorTest, public ::testing::WithParamInterface<eBusState> {
protected:
    // Expects bus 0 in BS_Started and drives it to the target. A failed ASSERT here leaves only
    // this function, not the calling test, so the legality test checks the state itself
    // afterwards.
    void reach(eBusState target) {
        switch (target) {
        case BS_Started:
            return;
        case BS_Initializing:
            ASSERT_EQ(sim().Init(0, nullptr), ER_Ok);
            return;
        case BS_Initialized:
            initialise();
            return;
        case BS_ReadyForMeasurement:
            makeReady();
            return;
        case BS_MeasurementRunning:
            startMeasuring();
            return;
        case BS_Error:
            // The default scenario initialises without error, so this state needs a scenario of
            // its own. It replaces the simulator in use and has just one module.
            use(withBusBehaviour([](BusSetup& b) { b.init = InitOutcome::Error; }));
            ASSERT_EQ(sim().Init(0, nullptr), ER_Ok);
            wait(busSetup().initTime);
            return;
        }
    }
};

// Runs the whole table once for each state, checking both directions: a listed state must not
// answer ER_WrongState, an unlisted one must.
TEST_P(LegalityTest, EveryCallIsLegalExactlyInItsStates) {
    const eBusState target = GetParam();
    for (const LegalityCase& c : legalityCases()) {
        SCOPED_TRACE(c.call);
        // Each case gets a fresh scenario, because the call before it may have changed the state
        // or the power of the bus.
        use(defaultScenario());
        reach(target);
        ASSERT_EQ(state(), target);
        const bool legal = std::find(c.legalIn.begin(), c.legalIn.end(), target) != c.legalIn.end();
        // A legal call may still answer some other code; ER_WrongState is what counts as a
        // refusal.
        const u32 result = c.invoke(sim());
        if (legal)
            EXPECT_NE(result, ER_WrongState);
        else
            EXPECT_EQ(result, ER_WrongState);
    }
}

// Exit is accepted in all six states, which is why it is tested here and not listed in the table.
TEST_P(LegalityTest, ExitReturnsToStarted) {
    reach(GetParam());
    EXPECT_EQ(sim().Exit(0), ER_Ok);
    EXPECT_EQ(state(), BS_Started);
}

// The suffix is the number of the state. It must be unique for each value and made of letters,
// digits or underscores, as GoogleTest requires of test names.
INSTANTIATE_TEST_SUITE_P(States, LegalityTest,
                         ::testing::Values(BS_Started, BS_Initializing, BS_Initialized, BS_ReadyForMeasurement,
                                           BS_MeasurementRunning, BS_Error),
                         [](const auto& info) { return "State" + std::to_string(info.param); });

// The same refusal as for a hanging start, but with an ordinary switch: no time passes after
// Measure(0, 1), so the switch is still pending. Even the opposite Measure(0, 0) has to wait.
TEST_F(BusStateTest, SettingsAreRefusedWhileAMeasureSwitchIsUnderWay) {
    makeReady();
    ASSERT_EQ(sim().Measure(0, 1), ER_Ok);
    EXPECT_EQ(sim().SetSensorType(0, 0, 0, 354), ER_WrongState);
    EXPECT_EQ(sim().SetMaxValsInBuffer(0, 10), ER_WrongState);
    EXPECT_EQ(sim().Measure(0, 0), ER_WrongState);
}

}  // namespace
}  // namespace tarvex::sim::testing
