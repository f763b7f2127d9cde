/*
 * Remembers each child visited and stops at the first match, so without a match the last one
 * visited remains.
 */
#include "core/InformationNode.h"

#include "core/NodeLookup.h"

namespace diag {

NodeId InformationNodeOf(const SystemTree& tree, NodeId node) {
    NodeId information = kNoNode;
    VisitChildren(tree, node, [&](NodeId child) {
        information = child;
        return !IsInformationNode(tree.Text(child));
    });
    return information;
}

}  // namespace diag
