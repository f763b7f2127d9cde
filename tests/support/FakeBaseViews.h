// Recording stand-ins for the base layer's views: the message box and the progress bar.
#pragma once

#include "base/MessageBoxView.h"
#include "base/ProgressView.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace fake {

struct MessageBox : diag::MessageBoxView {
    std::vector<std::string> shown;
    std::function<void()> whileOpen;  // window events that run inside the box's loop
    void ShowError(const std::string& text) override {
        shown.push_back(text);
        if (whileOpen) {
            whileOpen();
        }
    }
};

// Behaves like a progress bar: values beyond the range leave it unchanged.
struct ProgressBar : diag::ProgressView {
    std::int32_t maximum = 100;
    std::int32_t minimum = 0;
    std::int32_t value = 0;
    int pumps = 0;
    std::function<void()> onPump;  // window events that run inside a wait
    void SetMaximum(std::int32_t m) override { maximum = m; }
    void SetMinimum(std::int32_t m) override { minimum = m; }
    std::int32_t Value() const override { return value; }
    void SetValue(std::int32_t v) override {
        if (v >= minimum && v <= maximum) {
            value = v;
        }
    }
    void PumpMessages() override {
        ++pumps;
        if (onPump) {
            onPump();
        }
    }
};

}  // namespace fake
