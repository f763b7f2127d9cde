#include "measure/Measurement.h"

#include "core/WaitGuard.h"

namespace diag {

void Main_MeasureOn() {}

void Main_MeasureOff() {}

void Main_UpdateValues() {
    if (Main_WaitRunning()) {
        return;  // a tick inside a device wait: the tree may be half changed; the next tick polls
    }
}

}  // namespace diag
