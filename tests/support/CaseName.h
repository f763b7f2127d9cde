// Names of parameterised cases that say which case runs and stay the same from build to
// build, so that one can be picked and followed by name (ctest -R, --gtest_filter).
#pragma once

#include <cctype>
#include <cmath>
#include <cstddef>
#include <sstream>
#include <string>
#include <string_view>

namespace test_names {

// "3_Bus_Started": the case's place in its list, which keeps names apart, then the text
// with each run of characters that a test name cannot hold as one '_'.
inline std::string CaseName(std::size_t index, std::string_view text) {
    std::string name = std::to_string(index) + "_";
    for (const char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            name += c;
        } else if (name.back() != '_') {
            name += '_';
        }
    }
    if (name.back() == '_') {
        name.pop_back();
    }
    return name;
}

// A number of a case as a name can hold it: "2.5", "1e+06", "minus 31" (a name has no '-').
inline std::string Number(double value) {
    std::ostringstream text;
    text << std::abs(value);
    return (value < 0 ? "minus " : "") + text.str();
}

// The name generator of INSTANTIATE_TEST_SUITE_P for a text that describes each case.
template <typename Describe>
auto NamedBy(Describe describe) {
    return [describe](const auto& info) { return CaseName(info.index, std::string_view(describe(info.param))); };
}

}  // namespace test_names
