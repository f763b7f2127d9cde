// The information node under a bus or module node.
#pragma once

#include "core/SystemTree.h"

namespace diag {

// The first child whose text is "Information", else the last child; throws for a
// node without children.
NodeId InformationNodeOf(const SystemTree& tree, NodeId node);

}  // namespace diag
