// What the polls make of a failed value call: a module that stopped answering (the
// code of a module index the bus does not have: its supply went, say), the bus gone
// to Bus Error (bus-off: the measurement ended by itself), or another failure, shown
// as the call layer reported it. The library's reports of the call are held back
// till the poll knows which it is, so that a module or a bus gives one message, not
// one per channel.
#pragma once

#include "base/ErrorReporter.h"
#include "core/SystemTree.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace diag {

enum class PollFault { None, Other, ModuleNotAnswering, BusError };

// code: what the library answered the channel's value calls (the first nonzero);
// busState is asked only after a failure.
PollFault PollFaultOf(std::int32_t code, const std::function<std::int32_t()>& busState);

// The messages, in the style of the program's others.
RuntimeFailure ModuleNotAnsweringFailure(std::int16_t module, std::int32_t code);
RuntimeFailure BusErrorFailure(std::int32_t bus, std::int32_t code);

// While it filters, reports are kept, not shown; ShowHeld shows them through the filter in place then.
class HeldReports : public ReportFilter {
public:
    bool Shows(const std::string& message) override;
    void ShowHeld();
    void Drop() { held_.clear(); }

private:
    std::vector<std::string> held_;
};

// The module node's icon says whether its module answers. Answers whether it changed.
bool Main_ShowModuleAnswering(SystemTree& tree, NodeId moduleNode, bool answering);
bool Main_ModuleAnswers(const SystemTree& tree, NodeId moduleNode);

}  // namespace diag
