// Node kinds are told apart by a marker anywhere in the node's text.
#pragma once

#include <string>

namespace diag {

inline bool HoldsMarker(const std::string& text, const char* marker) { return text.find(marker) != std::string::npos; }

}  // namespace diag
