// A text of which one part, a file's name or path, gives way in its middle when the whole
// does not fit where it is shown; what stands before and after that part always shows.
#pragma once

#include <cstddef>
#include <string>

namespace diag {

struct ElidableText {
    std::string before;
    std::string part;  // what may shorten
    std::string after;
    std::string Whole() const { return before + part + after; }
    bool Empty() const { return before.empty() && part.empty() && after.empty(); }
};

// before + part + after with as much of part as fits: part loses characters from its middle
// to the ellipsis, its start and end kept alike (the start one longer); the ellipsis alone
// stands for part when nothing of it fits (an empty part stays empty). fits(text) answers whether a text fits; it must
// not answer true for a longer text and false for a shorter one of the same parts.
template <typename Text, typename Fits>
Text ElidedInTheMiddle(const Text& before, const Text& part, const Text& after, const Text& ellipsis, Fits fits) {
    if (part.empty() || fits(before + part + after)) {
        return before + part + after;
    }
    const auto kept = [&](std::size_t count) {
        const std::size_t end = count / 2;
        return before + part.substr(0, count - end) + ellipsis + part.substr(part.size() - end) + after;
    };
    // The most characters of part kept that still fit: fewer than all, which did not.
    std::size_t fitting = 0;
    std::size_t tooMany = part.size();
    while (tooMany - fitting > 1) {
        const std::size_t middle = fitting + (tooMany - fitting) / 2;
        (fits(kept(middle)) ? fitting : tooMany) = middle;
    }
    return kept(fitting);
}

}  // namespace diag
