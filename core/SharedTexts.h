// Texts kept once however many users hold them: a large bus's thousand channels repeat a
// few dozen property texts, and each copy would cost its own heap block.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>

namespace diag {

class SharedTexts {
public:
    // The kept copy of text, held once more; it stays where it is until its last holder lets go.
    const std::string* Hold(const std::string& text);
    // One holder fewer of a copy from Hold; the last one drops the copy.
    void LetGo(const std::string* text);
    void Clear();
    std::size_t Count() const;  // the different texts kept

private:
    std::unordered_map<std::string, std::size_t> holders_;
};

}  // namespace diag
