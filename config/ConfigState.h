// The state of the set-up: the module the module dialog works on and the dialogs' view.
#pragma once

#include <cstdint>

namespace diag {

class ConfigDialogView;

struct ConfigState {
    std::int16_t activeModule = -1;  // ActiveModule
    ConfigDialogView* configDialogView = nullptr;
};

extern ConfigState TheConfigState;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

}  // namespace diag
