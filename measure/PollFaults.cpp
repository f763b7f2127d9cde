/*
 * Sorts the code of a value call into a PollFault, words the two failures that end a module's or
 * the bus's polling, holds reports back until ShowHeld, and keeps whether a module answers in its
 * tree icon alone.
 */
#include "measure/PollFaults.h"

#include "core/NodeTexts.h"
#include "device/CodeTables.h"
#include "device/TarvexLibrary.h"

#include <utility>

namespace diag {

PollFault PollFaultOf(std::int32_t code, const std::function<std::int32_t()>& busState) {
    if (code == tarvex::ER_Ok) {
        return PollFault::None;
    }
    if (code == tarvex::ER_InvalidModuleIndex) {
        return PollFault::ModuleNotAnswering;
    }
    // The bus is asked last, so an invalid module index counts as the module's fault whatever
    // state the bus is in.
    return busState() == tarvex::BS_Error ? PollFault::BusError : PollFault::Other;
}

RuntimeFailure ModuleNotAnsweringFailure(std::int16_t module, std::int32_t code) {
    return {"Module " + std::to_string(module) + " is not answering: " + Tarvex_ErrorName(code), code};
}

RuntimeFailure BusErrorFailure(std::int32_t bus, std::int32_t code) {
    return {"Bus " + std::to_string(bus) + " went to the state " + Tarvex_BusStateText(tarvex::BS_Error) +
                ": measurement has ended",
            code};
}

bool HeldReports::Shows(const std::string& message) {
    held_.push_back(message);
    return false;
}

void HeldReports::ShowHeld() {
    // The list is emptied before the first message shows, so a report held during the loop lands
    // in the new list.
    for (const std::string& message : std::exchange(held_, {})) {
        Utils_ShowMessage(message);
    }
}

bool Main_ShowModuleAnswering(SystemTree& tree, NodeId moduleNode, bool answering) {
    const IconId icon = answering ? ICON_MODULE : ICON_MODULE_LOST;
    if (tree.Icon(moduleNode) == icon) {
        return false;
    }
    tree.SetIcon(moduleNode, icon);
    return true;
}

bool Main_ModuleAnswers(const SystemTree& tree, NodeId moduleNode) { return tree.Icon(moduleNode) != ICON_MODULE_LOST; }

}  // namespace diag
