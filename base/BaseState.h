// The state of the base layer: the views the shell installs, the pause of the waits, and
// the counts of the open modal windows and the running waits.
#pragma once

#include <cstdint>
#include <functional>

namespace diag {

class MessageBoxView;
class ProgressView;
class ReportFilter;

struct BaseState {
    MessageBoxView* messageBoxView = nullptr;
    ReportFilter* reportFilter = nullptr;
    ProgressView* progressView = nullptr;
    std::function<void(std::uint32_t milliseconds)> pause;  // none: the thread sleeps
    int openModalWindows = 0;
    void (*modalWindowsClosed)() = nullptr;
    int runningWaits = 0;
};

extern BaseState TheBaseState;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

}  // namespace diag
