// Seam for the progress bar in the status bar, and the message pump that keeps
// the window alive while the device call layer waits.
#pragma once

#include <cstdint>

namespace diag {

class ProgressView {
public:
    virtual ~ProgressView() = default;
    virtual void SetMaximum(std::int32_t maximum) = 0;
    virtual void SetMinimum(std::int32_t minimum) = 0;
    virtual std::int32_t Value() const = 0;
    // A value beyond the range leaves the bar unchanged.
    virtual void SetValue(std::int32_t value) = 0;
    // Runs every pending window message, then returns.
    virtual void PumpMessages() = 0;
};

}  // namespace diag
