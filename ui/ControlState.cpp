/*
 * Matches the command bar, the state pane and the menu to the state of the bus.
 * CXUpdateControlState reads the state, looks up the commands it allows and passes both on through
 * the view in TheUiState, which CXSetCommandBarView must have set before. CXControlState offers
 * the same functions to the core through an interface.
 */
#include "ui/ControlState.h"

#include "base/ErrorReporter.h"
#include "core/Globals.h"
#include "device/CodeTables.h"
#include "device/modTarvex.h"
#include "ui/MainWindowLayout.h"
#include "ui/MenuCommands.h"
#include "ui/UiState.h"

namespace diag {

namespace {

// The commands the state rule switches; "Exit" and the popup items stay enabled.
const std::vector<CommandId> kSwitchedCommands{CMD_SCAN,          CMD_SAMPLERATE, CMD_SETUP_MODULE,
                                               CMD_SETUP_CHANNEL, CMD_MEASURE_ON, CMD_MEASURE_OFF};

// Each id is a step of its own under the calling procedure's name, and a missing view is raised
// inside the step, so Utils_RunStep deals with it.
void SetEnabled(const std::vector<CommandId>& ids, bool enabled, const char* procedure) {
    for (const CommandId id : ids) {
        Utils_RunStep("modCXRibbon", procedure, [&] {
            if (TheUiState.commandBarView == nullptr) {
                throw ObjectNotSet();
            }
            TheUiState.commandBarView->SetCommandEnabled(id, enabled);
        });
    }
}

}  // namespace

void CXSetCommandBarView(CommandBarView* view) { TheUiState.commandBarView = view; }

void CXEnableCommandBarItems(const std::vector<CommandId>& ids) { SetEnabled(ids, true, "CXEnableCommandBarItems"); }

void CXDisableCommandBarItems(const std::vector<CommandId>& ids) { SetEnabled(ids, false, "CXDisableCommandBarItems"); }

// Passes over every failure without a message.
void CXSetStatusText(const std::string& text) {
    // A missing view is passed over here, whereas SetEnabled raises ObjectNotSet for it.
    if (TheUiState.commandBarView == nullptr) {
        return;
    }
    try {
        TheUiState.commandBarView->SetStatePaneText(kStateTextPrefix + text);
    } catch (const RuntimeFailure&) {
    }
}

std::vector<CommandId> CommandsEnabledInState(std::int32_t state) {
    switch (state) {
    case tarvex::BS_Started:
        return {CMD_SCAN};
    case tarvex::BS_Initialized:
        return {CMD_SCAN, CMD_SAMPLERATE, CMD_SETUP_MODULE, CMD_SETUP_CHANNEL};
    case tarvex::BS_ReadyForMeasurement:
        return {CMD_SCAN, CMD_SAMPLERATE, CMD_SETUP_MODULE, CMD_SETUP_CHANNEL, CMD_MEASURE_ON};
    case tarvex::BS_MeasurementRunning:
        return {CMD_MEASURE_OFF};
    // Other states, such as BS_Initializing, leave every switched command disabled.
    default:
        return {};
    }
}

void CXUpdateControlState() {
    // Read once, so that buttons, text and menu show the same state.
    const std::int32_t state = Tarvex_GetBusState();
    // Everything is disabled first, so nothing allowed only by the previous state stays enabled.
    CXDisableCommandBarItems(kSwitchedCommands);
    CXEnableCommandBarItems(CommandsEnabledInState(state));
    CXSetStatusText(Tarvex_BusStateText(state));
    CXUpdateMenuState(state);
}

ControlStateView& CXControlState() {
    struct CommandBarState final : ControlStateView {
        void UpdateControlState() override { CXUpdateControlState(); }
        void SetStatusText(const std::string& text) override { CXSetStatusText(text); }
    };
    static CommandBarState state;
    return state;
}

}  // namespace diag
