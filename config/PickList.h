// The state of a dialog's pick list: entries that can only be chosen, not typed.
#pragma once

#include <string>
#include <vector>

namespace diag {

struct PickList {
    std::vector<std::string> entries;
    int chosen = -1;  // position of the chosen entry; -1: none
    bool enabled = true;

    void Clear();
    void Add(const std::string& entry);
    // The chosen entry's text; empty when none is chosen.
    std::string Text() const;
};

}  // namespace diag
