/*
 * Keeps each different text once, as a map key with its number of holders. Hold returns the key's
 * address, which stays valid when the map grows, until the last LetGo or a Clear.
 */
#include "core/SharedTexts.h"

namespace diag {

const std::string* SharedTexts::Hold(const std::string& text) {
    const auto kept = holders_.try_emplace(text, 0).first;
    ++kept->second;
    return &kept->first;
}

// The text must still be held, since the lookup counts on finding it.
void SharedTexts::LetGo(const std::string* text) {
    const auto kept = holders_.find(*text);
    if (--kept->second == 0) {
        holders_.erase(kept);
    }
}

void SharedTexts::Clear() { holders_.clear(); }

std::size_t SharedTexts::Count() const { return holders_.size(); }

}  // namespace diag
