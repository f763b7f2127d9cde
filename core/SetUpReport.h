// What the system tree shows, for keeping: the set-up report, a file that a
// person reads and a program parses, and the copy of a branch of the tree.
#pragma once

#include "core/SystemTree.h"

#include <string>

namespace diag {

// RFC 4180 rows "Bus,Module,Channel,Property,Value" after that header: first
// "Date and time" and "Program version" (bus, module and channel empty), then
// every property node of every bus, module and channel in the tree's order,
// its text split at the first ": " into property and value, the indices
// empty where the property belongs to a bus or module. Each channel also gets
// "Active for measurement", "yes" or "no", from its icon.
std::string SetUpReportText(const SystemTree& tree, const std::string& dateAndTime, const std::string& programVersion);

// The node and everything under it, one node a line in the tree's order, each
// indented by one tab per level below the node; lines end with CR LF. Empty
// for no node.
std::string TreeBranchText(const SystemTree& tree, NodeId node);

}  // namespace diag
