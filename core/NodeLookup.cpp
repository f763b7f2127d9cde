/*
 * Treats the node texts as the key to kind and index: the tests look for fixed prefixes,
 * Main_NumberFromText reads an index back out of a text, and Main_FindNodeIndex goes from a text
 * to a position in TheSystemTree. VisitChildren walks the siblings and leaves the work on each to
 * its caller.
 */
#include "core/NodeLookup.h"

#include "core/Globals.h"
#include "core/LeadingNumber.h"
#include "core/NodeTexts.h"

#include <cmath>
#include <limits>

namespace diag {

namespace {

bool Contains(const std::string& text, const char* marker) { return text.find(marker) != std::string::npos; }

// The text between the first and the second blank, or to the end.
std::string_view SecondPiece(std::string_view text, bool& found) {
    // "Module: 3" gives "3"; two blanks in a row give an empty piece that still counts as found.
    const auto firstBlank = text.find(' ');
    found = firstBlank != std::string_view::npos;
    if (!found) {
        return {};
    }
    const auto rest = text.substr(firstBlank + 1);
    return rest.substr(0, rest.find(' '));
}

}  // namespace

std::int16_t Main_FindNodeIndex(const std::string& text) {
    const SystemTree& tree = TheSystemTree;
    const int count = tree.Count();
    // Positions start at 1, which leaves 0 free to mean "not found".
    for (int position = 1; position <= count; ++position) {
        if (tree.TextAt(position) == text) {
            // A position beyond 16 bits cannot be answered; the failure leaves 0.
            return position <= std::numeric_limits<std::int16_t>::max() ? static_cast<std::int16_t>(position) : 0;
        }
    }
    return 0;
}

std::int16_t Main_NumberFromText(const std::string& text) {
    bool hasSecondPiece = false;
    const std::string_view piece = SecondPiece(text, hasSecondPiece);
    if (!hasSecondPiece) {
        return -1;
    }
    // "Bus: 2.5" gives 2 and "Bus: 3.5" gives 4.
    const double rounded = std::nearbyint(LeadingNumber(piece));  // the default rounding: halves to even
    // Infinity and values such as 70000 fail this test and give 0; casting them to 16 bits
    // unchecked would not yield a meaningful index.
    if (!(rounded >= std::numeric_limits<std::int16_t>::min() && rounded <= std::numeric_limits<std::int16_t>::max())) {
        return 0;
    }
    return static_cast<std::int16_t>(rounded);
}

void VisitChildren(const SystemTree& tree, NodeId node, const std::function<bool(NodeId child)>& visit) {
    for (NodeId child = tree.FirstChild(node);; child = tree.NextSibling(child)) {
        // The text is compared after the visit, so a child that visit rewrote counts with its new
        // text, and visit must not remove a child and answer true. With children A, B, A the walk
        // ends after the first A.
        if (!visit(child) || tree.Text(child) == tree.Text(tree.LastSibling(child))) {
            return;
        }
    }
}

// The position in the tree decides here, not the text: a bus node is one without a parent.
bool IsBusNode(const SystemTree& tree, NodeId node) { return tree.Parent(node) == kNoNode; }
bool IsInformationNode(const std::string& text) { return text == kInformationText; }
bool IsMeasureRateNode(const std::string& text) { return Contains(text, kMeasureRatePrefix); }
bool IsBufferSizeNode(const std::string& text) { return Contains(text, kBufferSizePrefix); }
bool IsModuleNode(const std::string& text) { return Contains(text, kModulePrefix); }
bool IsChannelNode(const std::string& text) { return Contains(text, kChannelPrefix); }
bool IsMeasureUnitNode(const std::string& text) { return Contains(text, kMeasureUnitPrefix); }

bool IsModuleConfigNode(const std::string& text) {
    // The plain "Filter Frequency: " node does not match, since the prefix searched for begins
    // with "IDS".
    return Contains(text, kSupplyVoltagePrefix) || Contains(text, kIdsFilterFrequencyPrefix);
}

bool IsChannelConfigNode(const std::string& text) {
    return Contains(text, kSensorTypePrefix) || Contains(text, kKFactorPrefix);
}

}  // namespace diag
