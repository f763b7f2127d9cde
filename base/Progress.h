// The progress procedures of the device waits, and the pause between polls.
#pragma once

#include "base/ProgressView.h"

#include <cstdint>
#include <functional>

namespace diag {

void Main_SetProgressView(ProgressView* view);

void Main_ProgressReset(std::int32_t steps);
void Main_ProgressStep();

// The pause between two polls; a real sleep unless replaced (tests do not sleep).
void Main_SetPause(std::function<void(std::uint32_t milliseconds)> pause);
void Main_Pause(std::uint32_t milliseconds);

}  // namespace diag
