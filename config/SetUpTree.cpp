/*
 * Reads the active bus's settings out of the system tree and writes the outcome of a run back into
 * it. Nodes are found by their texts: a bus, module or channel by prefix and number, a property by
 * the part up to its colon. Main_BusSettingsOfTree supplies the bus values from before a run;
 * Main_ShowAppliedSetUp afterwards takes the run's result together with the bus settings then in
 * force. Both work on the shared TheSystemTree, so a change to the node texts affects them
 * directly.
 */
#include "config/SetUpTree.h"

#include "base/ErrorReporter.h"
#include "core/BusConfigNodes.h"
#include "core/Globals.h"
#include "core/InformationNode.h"
#include "core/NodeLookup.h"
#include "core/NodeTexts.h"
#include "core/PropertyTexts.h"
#include "device/ActiveBus.h"

#include <algorithm>
#include <string>

namespace diag {

namespace {

constexpr char kModMain[] = "modMain";

// The text after a node's fixed part.
std::string ValueText(const std::string& text, const std::string& prefix) { return text.substr(prefix.size()); }

// Compares whole texts, so the node of channel 1 is not mistaken for that of channel 10. Gives
// kNoNode when no child matches.
NodeId ChildWithText(const SystemTree& tree, NodeId parent, const std::string& text) {
    NodeId found = kNoNode;
    VisitChildren(tree, parent, [&](NodeId child) {
        if (tree.Text(child) != text) {
            return true;
        }
        found = child;
        return false;
    });
    return found;
}

// The part of a property text up to its ": ", by which its node is known.
std::string PropertyName(const std::string& text) { return text.substr(0, text.find(": ") + 2); }

// Each child whose property one of the texts names gets that text.
template <std::size_t N>
void RewriteProperties(SystemTree& tree, NodeId parent, const std::array<std::string, N>& texts) {
    VisitChildren(tree, parent, [&](NodeId child) {
        for (const std::string& text : texts) {
            // Two texts such as "Rate: 10" and "Rate: 50" share the name "Rate: ", so the new one
            // replaces the old. Children that no text names stay as they are, and no nodes are
            // added.
            if (PropertyName(tree.Text(child)) == PropertyName(text)) {
                tree.SetText(child, text);
            }
        }
        return true;
    });
}

NodeId ModuleNode(const SystemTree& tree, std::int32_t module) {
    return tree.NodeAt(Main_FindNodeIndex(kModulePrefix + std::to_string(module)));
}

}  // namespace

Settings Main_BusSettingsOfTree() {
    Settings settings;
    Utils_RunStep(kModMain, "Main_BusSettingsOfTree", [&] {
        const SystemTree& tree = TheSystemTree;
        const NodeId busNode = tree.NodeAt(Main_FindNodeIndex(kBusPrefix + std::to_string(ActiveBus)));
        VisitChildren(tree, InformationNodeOf(tree, busNode), [&](NodeId child) {
            const std::string& text = tree.Text(child);
            if (IsBufferSizeNode(text)) {
                // The shown text goes through the same parser as the file's, so a size outside 1
                // to 10000 or a rate with an unknown text yields no value and is left out.
                const ParsedValue size = ParseSettingValue(Setting::BufferSize, ValueText(text, kBufferSizePrefix));
                if (size.value) {
                    // The size goes to the front and the rate to the end, which gives the order of
                    // BusSettings() whichever node comes first in the tree.
                    settings.insert(settings.begin(), {Setting::BufferSize, *size.value});
                }
            }
            if (IsMeasureRateNode(text)) {
                const ParsedValue rate = ParseSettingValue(Setting::MeasureRate, ValueText(text, kMeasureRatePrefix));
                if (rate.value) {
                    settings.push_back({Setting::MeasureRate, *rate.value});
                }
            }
            return true;
        });
    });
    return settings;
}

void Main_ShowAppliedSetUp(const SetUpResult& result, const Settings& busSettings) {
    SystemTree& tree = TheSystemTree;
    const bool busChanged = std::any_of(result.settings.begin(), result.settings.end(), [](const SettingResult& r) {
        return r.planned.module < 0 && r.outcome == SettingOutcome::Applied;
    });
    const std::optional<double> rate = ValueOf(busSettings, Setting::MeasureRate);
    const std::optional<double> size = ValueOf(busSettings, Setting::BufferSize);
    // Main_UpdateBusConfig takes rate and size together, so both must be known even if the run
    // changed just one. The rate is passed as its code, not in hertz.
    if (busChanged && rate && size) {
        Main_UpdateBusConfig(static_cast<std::int32_t>(*rate), static_cast<std::int32_t>(*size));
    }
    for (const tarvex::ModuleInf& record : result.modulesRead) {
        Utils_RunStep(kModMain, "Main_ShowAppliedSetUp", [&] {
            const NodeId module = ModuleNode(tree, record.ModuleIdx);
            // A module's properties hang under its information node, whereas a channel's hang
            // directly under the channel node, as the second loop shows.
            RewriteProperties(tree, InformationNodeOf(tree, module), ModulePropertyTexts(record));
            tree.SetExpanded(module, true);
        });
    }
    for (const tarvex::ChannelInf& record : result.channelsRead) {
        Utils_RunStep(kModMain, "Main_ShowAppliedSetUp", [&] {
            const NodeId channel = ChildWithText(tree, ModuleNode(tree, record.ModuleIdx),
                                                 kChannelPrefix + std::to_string(record.ChannelIdx));
            // A channel that was read back but has no node in the tree is passed over.
            if (channel == kNoNode) {
                return;
            }
            // The icon follows the flag the device reported, which can differ from the planned one
            // when the setting was not confirmed.
            tree.SetIcon(channel, record.ActiveForMeasurement != 0 ? ICON_ACTIVE : ICON_INACTIVE);
            RewriteProperties(tree, channel, ChannelPropertyTexts(record));
            tree.SetExpanded(channel, true);
        });
    }
}

}  // namespace diag
