/*
 * Keeps entries and the chosen position in step, reading a position outside the entries as no
 * choice.
 */
#include "config/PickList.h"

namespace diag {

void PickList::Clear() {
    entries.clear();
    // The old position would otherwise pick an entry of the next filling.
    chosen = -1;
}

void PickList::Add(const std::string& entry) { entries.push_back(entry); }

std::string PickList::Text() const {
    if (chosen < 0 || static_cast<std::size_t>(chosen) >= entries.size()) {
        return {};
    }
    return entries[static_cast<std::size_t>(chosen)];
}

}  // namespace diag
