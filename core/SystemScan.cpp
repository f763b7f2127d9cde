/*
 * Rebuilds the system tree from the number of buses the device layer finds. Each bus gets a
 * top-level node with an information node whose two values are still unknown, then the first bus
 * is selected and made active. The control state is updated last, when tree, selection and
 * ActiveBus agree.
 */
#include "core/SystemScan.h"

#include "base/ErrorReporter.h"
#include "core/ControlStateView.h"
#include "core/Globals.h"
#include "core/NodeTexts.h"
#include "device/ActiveBus.h"
#include "device/modTarvex.h"

#include <string>

namespace diag {

namespace {

// Adds four nodes per bus, so bus 0 takes positions 1 to 4 and bus 1 starts at 5.
void AddScanSkeleton(SystemTree& tree, int bus) {
    const int busPosition = tree.AddTopLevel(kBusPrefix + std::to_string(bus), ICON_BUS);
    const int information = tree.AddChild(busPosition, kInformationText, ICON_INFO);
    tree.AddChild(information, std::string(kMeasureRatePrefix) + kUnknownText);
    tree.AddChild(information, std::string(kBufferSizePrefix) + kUnknownText);
}

}  // namespace

// Ends at its first failure: what was added stays, nothing else is updated.
void Main_ScanSystem() {
    Utils_RunStep("modMain", "Main_ScanSystem", [] {
        SystemTree& tree = TheSystemTree;
        tree.Clear();
        const std::int16_t buses = Tarvex_FindBusSystems();
        {
            // The inner scope ends the bulk update before the selection is set.
            SystemTree::BulkUpdate bulk(tree);
            for (int bus = 0; bus < buses; ++bus) {
                AddScanSkeleton(tree, bus);
            }
        }
        if (buses > 0) {
            tree.SetSelected(tree.NodeAt(1), true);
            ActiveBus = 0;
        }
        Main_UpdateControlState();
    });
}

}  // namespace diag
