// ProgressBar1 in the status bar, as the program logic drives it.
#pragma once

#include "base/ProgressView.h"

#include <windows.h>

namespace diag {

class ProgressBarView final : public ProgressView {
public:
    void Create(HWND host, int id);
    HWND Handle() const { return bar_; }

    void SetMaximum(std::int32_t maximum) override;
    void SetMinimum(std::int32_t minimum) override;
    std::int32_t Value() const override;
    void SetValue(std::int32_t value) override;
    void PumpMessages() override;

private:
    void ApplyRange();

    HWND bar_ = nullptr;
    std::int32_t minimum_ = 0;
    std::int32_t maximum_ = 100;
};

}  // namespace diag
