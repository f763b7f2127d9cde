// The state of the core: the model, the views the shell installs, the depth of the busy
// pointer and the user's decimal separator.
#pragma once

#include "core/SystemTree.h"

#include <string>

namespace diag {

class BusyPointerView;
class ControlStateView;

struct CoreState {
    SystemTree systemTree;    // TheSystemTree
    float measureRateHz = 0;  // MeasureRateHz
    ControlStateView* controlStateView = nullptr;
    BusyPointerView* busyPointerView = nullptr;
    int busyDepth = 0;  // nested procedures keep the pointer busy until the outermost ends
    std::string decimalSeparator = ".";
};

extern CoreState TheCoreState;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

}  // namespace diag
