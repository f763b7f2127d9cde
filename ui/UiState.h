// The state of the shell: the views the window side installs, the exit and the recording
// start under way, and the bus state the menu bar was last set for.
#pragma once

#include <cstdint>

namespace diag {

class CommandBarView;
class MainWindowShell;
class MenuCommandView;
class PopupView;
class SetUpFileView;

struct UiState {
    MainWindowShell* mainWindowShell = nullptr;
    CommandBarView* commandBarView = nullptr;
    MenuCommandView* menuCommandView = nullptr;
    PopupView* popupView = nullptr;
    SetUpFileView* setUpFileView = nullptr;
    bool exitPending = false;        // "Exit" waits for the running command
    bool recordingStarting = false;  // a recording fault now is one of the start
    std::int32_t lastBusState = -1;  // none read yet
};

extern UiState TheUiState;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

}  // namespace diag
