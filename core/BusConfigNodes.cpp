/*
 * Brings two texts of the tree in line with the settings given: it finds the bus node by its full
 * text, walks the children of its information node and rewrites those that carry a known prefix.
 */
#include "core/BusConfigNodes.h"

#include "base/ErrorReporter.h"
#include "core/Globals.h"
#include "core/InformationNode.h"
#include "core/LeadingNumber.h"
#include "core/NodeLookup.h"
#include "core/NodeTexts.h"
#include "device/ActiveBus.h"
#include "device/CodeTables.h"

#include <string>

namespace diag {

// Ends at its first failure; what was rewritten stays.
void Main_UpdateBusConfig(std::int32_t rateCode, std::int32_t bufferSize) {
    Utils_RunStep("modMain", "Main_UpdateBusConfig", [&] {
        SystemTree& tree = TheSystemTree;
        // The match is on the whole text, so "Bus: 1" is not mistaken for "Bus: 10".
        const NodeId busNode = tree.NodeAt(Main_FindNodeIndex(kBusPrefix + std::to_string(ActiveBus)));
        VisitChildren(tree, InformationNodeOf(tree, busNode), [&](NodeId child) {
            if (IsMeasureRateNode(tree.Text(child))) {
                const std::string rateText = Tarvex_MeasureRateText(rateCode);
                tree.SetText(child, kMeasureRatePrefix + rateText);
                // The rate in Hz is read from the front of the shown text, so a text that begins
                // with no number sets 0.
                MeasureRateHz = static_cast<float>(LeadingNumber(rateText));
            }
            if (IsBufferSizeNode(tree.Text(child))) {
                tree.SetText(child, kBufferSizePrefix + std::to_string(bufferSize));
            }
            return true;
        });
    });
}

}  // namespace diag
