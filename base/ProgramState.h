// The one state of the program: a struct per layer (base/BaseState.h, device/DeviceState.h,
// core/CoreState.h, config/ConfigState.h, measure/MeasureState.h, ui/UiState.h) holds all
// that a run changes, and the design's names are its members. Each layer's struct registers
// its reset here, so that one call returns whatever is linked into a program to its start,
// and no layer knows the state of the layers above it.
#pragma once

namespace diag {

// Keeps a layer's reset for Program_ResetState; each layer's state file holds one.
class StateReset {
public:
    explicit StateReset(void (*reset)());
};

// Every layer's state as at the program's start: no view installed, an empty model,
// nothing running.
void Program_ResetState();

}  // namespace diag
