#include "base/ProgramState.h"

#include <vector>

namespace diag {

namespace {

// Filled while the program's statics are made, so held where it is made on first use.
std::vector<void (*)()>& Resets() {
    static std::vector<void (*)()> resets;
    return resets;
}

}  // namespace

StateReset::StateReset(void (*reset)()) { Resets().push_back(reset); }

void Program_ResetState() {
    for (void (*reset)() : Resets()) {
        reset();
    }
}

}  // namespace diag
