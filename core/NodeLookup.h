// Finding nodes and reading indices back from node texts, and the tests by which
// every procedure recognises the kind of a node.
#pragma once

#include "core/SystemTree.h"

#include <cstdint>
#include <functional>
#include <string>

namespace diag {

// Position of the first node whose text equals text exactly; 0 when none.
std::int16_t Main_FindNodeIndex(const std::string& text);

// Leading number of the second blank-separated piece, rounded half to even;
// -1 with fewer than two pieces, 0 when it is no number or outside 16 bits.
std::int16_t Main_NumberFromText(const std::string& text);

// Visits the children of a node from its first child on, ending after the child
// whose text equals that of its last sibling, or when visit answers false. A
// node without children fails (the walk reaches no node).
void VisitChildren(const SystemTree& tree, NodeId node, const std::function<bool(NodeId child)>& visit);

bool IsBusNode(const SystemTree& tree, NodeId node);
bool IsInformationNode(const std::string& text);
bool IsMeasureRateNode(const std::string& text);
bool IsBufferSizeNode(const std::string& text);
bool IsModuleNode(const std::string& text);
bool IsChannelNode(const std::string& text);
bool IsMeasureUnitNode(const std::string& text);
bool IsModuleConfigNode(const std::string& text);
bool IsChannelConfigNode(const std::string& text);

}  // namespace diag
