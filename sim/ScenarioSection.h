// The text form of a scenario file: sections of `key = value` lines, and the
// typed reading of a section's values with errors that name their line.
#pragma once

#include "sim/SettingRanges.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tarvex::sim {

// A fault in a scenario file at a line (0: the file as a whole).
struct ScenarioFault : std::runtime_error {
    ScenarioFault(int line, const std::string& what) : std::runtime_error(what), line(line), text(what) {}
    int line;
    std::string text;  // whole: what() would end at a NUL that the fault quotes from the file
};

struct ScenarioEntry {
    std::string key;
    std::string value;
    int line;
    bool used = false;
};

class ScenarioSection {
public:
    ScenarioSection(std::string name, int line) : name_(std::move(name)), line_(line) {}

    const std::string& name() const { return name_; }
    int line() const { return line_; }
    // Throws when the key is there already (only `repeatable` keys may repeat).
    void add(ScenarioEntry entry, bool repeatable);

    // The entry of a key, marked as used; null when the key is not given.
    const ScenarioEntry* find(std::string_view key);
    std::vector<const ScenarioEntry*> findAll(std::string_view key);
    // Throws for the first entry that no reader asked for.
    void rejectUnused() const;

    std::optional<std::int64_t> integer(std::string_view key, std::int64_t low, std::int64_t high);
    std::optional<double> real(std::string_view key, const RealRange& range);
    std::optional<bool> flag(std::string_view key);
    std::optional<std::string> text(std::string_view key, std::size_t maxLength);
    // The index of the value among the choices.
    std::optional<std::size_t> choice(std::string_view key, std::initializer_list<std::string_view> choices);

private:
    std::string name_;
    int line_;
    std::vector<ScenarioEntry> entries_;
};

[[noreturn]] void throwBadValue(const ScenarioEntry& entry, const std::string& expected);

// A decimal integer: an optional '-' and digits.
std::optional<std::int64_t> parseInteger(std::string_view text);
// A decimal real: optional sign, digits with an optional '.', an optional exponent.
// No hexadecimal form, no inf or nan.
std::optional<double> parseReal(std::string_view text);

// Whether a text holds a byte below blank (tab aside) or DEL: a NUL would cut a name
// short in the library's records and calls.
bool hasControlCharacter(std::string_view text);

// The text with every byte outside printable ASCII as \xHH: what an error line may show
// of a file's content.
std::string printable(std::string_view text);

// Splits the text into sections; throws at a line that is none of section,
// comment, blank or `key = value`.
std::vector<ScenarioSection> splitSections(std::string_view text, bool (*repeatable)(std::string_view key));

}  // namespace tarvex::sim
