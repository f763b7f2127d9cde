/*
 * Checks how the state of the active bus decides which commands are enabled and what the state
 * pane says. One parameterised test gives a fake bus a state, runs CXUpdateControlState and
 * compares the fake command bar with a row of the state table. Two further tests take away the
 * library's answer and then the command bar itself.
 */
#include "DiagFixture.h"
#include "core/Globals.h"
#include "device/ActiveBus.h"
#include "support/CaseName.h"
#include "ui/ControlState.h"

#include <map>

namespace {

using diag::CommandId;

struct StateCase {
    tarvex::u32 state;
    std::vector<CommandId> enabled;
    const char* text;
};

class StateRule : public DiagTest, public ::testing::WithParamInterface<StateCase> {};

// The commands the rule must set on every run, whether on or off. The expected map is built from
// this list.
const std::vector<CommandId> kSwitched{diag::CMD_SCAN,          diag::CMD_SAMPLERATE, diag::CMD_SETUP_MODULE,
                                       diag::CMD_SETUP_CHANNEL, diag::CMD_MEASURE_ON, diag::CMD_MEASURE_OFF};

TEST_P(StateRule, EnablesWhatTheStateAllowsAndShowsItsText) {
    AddBuses(1);
    // No scan runs here, so the active bus is chosen by hand.
    diag::ActiveBus = 0;
    library.buses[0].states = {GetParam().state};
    diag::CXUpdateControlState();
    std::map<CommandId, bool> expected;
    for (const CommandId id : kSwitched) {
        expected[id] = false;
    }
    // For BS_MeasurementRunning only CMD_MEASURE_OFF turns true and the other five stay false.
    // Comparing whole maps also catches a command left unset or one switched beyond the six.
    for (const CommandId id : GetParam().enabled) {
        expected[id] = true;
    }
    // "Exit", "Activate" and "Deactivate" are never switched.
    EXPECT_EQ(commandBar.enabled, expected);
    EXPECT_EQ(commandBar.statePane, std::string(" State: ") + GetParam().text);
    EXPECT_TRUE(messages.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(
    States, StateRule,
    ::testing::Values(StateCase{tarvex::BS_Started, {diag::CMD_SCAN}, "Bus Started"},
                      StateCase{tarvex::BS_Initializing, {}, "Bus Initializing"},
                      StateCase{tarvex::BS_Initialized,
                                {diag::CMD_SCAN, diag::CMD_SAMPLERATE, diag::CMD_SETUP_MODULE, diag::CMD_SETUP_CHANNEL},
                                "Bus Initialized"},
                      StateCase{tarvex::BS_ReadyForMeasurement,
                                {diag::CMD_SCAN, diag::CMD_SAMPLERATE, diag::CMD_SETUP_MODULE, diag::CMD_SETUP_CHANNEL,
                                 diag::CMD_MEASURE_ON},
                                "Bus Ready For Measurement"},
                      StateCase{tarvex::BS_MeasurementRunning, {diag::CMD_MEASURE_OFF}, "Bus Measurement Running"},
                      StateCase{tarvex::BS_Error, {}, "Bus Error"}, StateCase{6, {}, "Bus State Unknown"},
                      StateCase{0xFFFFFFFFu, {}, "Bus State Unknown"}),
    test_names::NamedBy([](const StateCase& c) { return c.text; }));

using StateRuleFailures = DiagTest;

// A refused GetBusState gives the same pane text and disabled commands as BS_Error, and no message
// box.
TEST_F(StateRuleFailures, AFailedQueryReadsAsBusError) {
    AddBuses(1);
    diag::ActiveBus = 0;
    library.refusals["GetBusState"] = tarvex::ER_Can;
    diag::CXUpdateControlState();
    EXPECT_EQ(commandBar.statePane, " State: Bus Error");
    for (const CommandId id : kSwitched) {
        EXPECT_FALSE(commandBar.enabled.at(id)) << id;
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(StateRuleFailures, WithoutACommandBarEveryStepIsReported) {
    diag::CXSetCommandBarView(nullptr);
    diag::CXUpdateControlState();
    const auto functions = FunctionLines(messages.shown);
    // One report for each of the six switched commands: a failed step does not end the rule early.
    EXPECT_EQ(functions, std::vector<std::string>(6, "Function: CXDisableCommandBarItems"));
}

}  // namespace
