/*
 * Turns the system tree into two texts: a CSV report and a tab-indented copy of one branch.
 * SetUpReportText writes the header and two general rows, then hands each bus node to a
 * ReportWriter, which walks down to modules and channels and appends rows to the same string as it
 * goes. A Place travels down that walk with the numbers found so far, so a property row states
 * where it belongs. The tree is only read.
 */
#include "core/SetUpReport.h"

#include "core/CsvText.h"
#include "core/NodeLookup.h"
#include "core/NodeTexts.h"

namespace diag {

namespace {

// The first three columns of a row; a field stays empty until the walk reaches its level.
struct Place {
    std::string bus;
    std::string module;
    std::string channel;
};

class ReportWriter {
public:
    ReportWriter(const SystemTree& tree, std::string& text) : tree_(tree), text_(text) {}

    void Bus(NodeId bus) {
        Place place;
        place.bus = std::to_string(Main_NumberFromText(tree_.Text(bus)));
        Contents(bus, place, IsModuleNode, &ReportWriter::Module);
    }

    void Row(const Place& place, std::string_view property, std::string_view value) {
        AppendCsvRecord(text_, {place.bus, place.module, place.channel, property, value});
    }

private:
    // Takes place by value: each module fills in its own copy, so its number does not reach the
    // bus's later properties or the next module.
    void Module(NodeId module, Place place) {
        place.module = std::to_string(Main_NumberFromText(tree_.Text(module)));
        Contents(module, place, IsChannelNode, &ReportWriter::Channel);
    }

    // What a bus or module holds: the modules or channels under it, and its properties.
    void Contents(NodeId node, const Place& place, bool (*isPart)(const std::string&),
                  void (ReportWriter::*part)(NodeId, Place)) {
        for (const NodeId child : tree_.Children(node)) {
            if (isPart(tree_.Text(child))) {
                (this->*part)(child, place);
            } else {
                Properties(child, place);
            }
        }
    }

    void Channel(NodeId channel, Place place) {
        place.channel = std::to_string(Main_NumberFromText(tree_.Text(channel)));
        // Any icon other than ICON_ACTIVE gives "no".
        Row(place, "Active for measurement", tree_.Icon(channel) == ICON_ACTIVE ? "yes" : "no");
        Properties(channel, place);
    }

    // An information node stands for its children; a node without children is a property.
    void Properties(NodeId node, const Place& place) {
        const std::vector<NodeId>& children = tree_.Children(node);
        if (children.empty()) {
            Property(tree_.Text(node), place);
        }
        for (const NodeId child : children) {
            Properties(child, place);
        }
    }

    void Property(std::string_view text, const Place& place) {
        // Only the first ": " splits: "Note: a: b" gives "Note" and "a: b". A colon without a
        // blank after it stays in the property.
        const auto colon = text.find(": ");
        if (colon == std::string_view::npos) {
            Row(place, text, "");
        } else {
            Row(place, text.substr(0, colon), text.substr(colon + 2));
        }
    }

    const SystemTree& tree_;
    std::string& text_;
};

void AppendBranch(const SystemTree& tree, NodeId node, int depth, std::string& text) {
    text.append(static_cast<std::size_t>(depth), '\t');
    text += tree.Text(node);
    text += "\r\n";
    for (const NodeId child : tree.Children(node)) {
        AppendBranch(tree, child, depth + 1, text);
    }
}

}  // namespace

std::string SetUpReportText(const SystemTree& tree, const std::string& dateAndTime, const std::string& programVersion) {
    std::string text;
    AppendCsvRecord(text, {"Bus", "Module", "Channel", "Property", "Value"});
    ReportWriter writer(tree, text);
    writer.Row({}, "Date and time", dateAndTime);
    writer.Row({}, "Program version", programVersion);
    // Positions run over nodes of every level; what lies under a bus is reached through Bus, so
    // other nodes are skipped here.
    for (int position = 1; position <= tree.Count(); ++position) {
        const NodeId node = tree.NodeAt(position);
        if (IsBusNode(tree, node)) {
            writer.Bus(node);
        }
    }
    return text;
}

std::string TreeBranchText(const SystemTree& tree, NodeId node) {
    std::string text;
    // Text would throw for kNoNode, so no node is answered with an empty text here.
    if (node != kNoNode) {
        AppendBranch(tree, node, 0, text);
    }
    return text;
}

}  // namespace diag
