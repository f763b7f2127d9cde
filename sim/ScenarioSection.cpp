/*
 * Splits scenario text into sections of key and value entries and reads the values by type.
 * splitSections creates the sections and fills them through add. A reader then asks for keys
 * through integer, real, flag, text or choice, which all go through find and so mark the entry as
 * used, and rejectUnused finally reports the keys nobody asked for. An absent key gives an empty
 * optional, while a bad value throws with its line.
 */
#include "sim/ScenarioSection.h"

#include <charconv>
#include <cstdio>

namespace tarvex::sim {
namespace {

// '\r' is included so that files with CRLF line ends read the same.
constexpr std::string_view kBlanks = " \t\r";

std::string_view trim(std::string_view text) {
    const auto begin = text.find_first_not_of(kBlanks);
    // Text of blanks alone gives an empty view; the subtraction below needs a character that is
    // not blank.
    if (begin == std::string_view::npos)
        return {};
    return text.substr(begin, text.find_last_not_of(kBlanks) - begin + 1);
}

// A comment starts with '#' at the start of the line or after a blank.
std::string_view withoutComment(std::string_view line) {
    // "net = CAN#1" keeps its '#', while "net = CAN1 # left" is cut before it; the blank that
    // remains is trimmed by the caller.
    for (std::size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t'))
            return line.substr(0, i);
    return line;
}

std::string range(std::int64_t low, std::int64_t high) { return std::to_string(low) + " to " + std::to_string(high); }

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

}  // namespace

// Never returns, which lets callers use the checked value right after the call without a branch of
// their own.
void throwBadValue(const ScenarioEntry& entry, const std::string& expected) {
    throw ScenarioFault(entry.line, "bad value \"" + entry.value + "\" for \"" + entry.key + "\" (" + expected + ")");
}

std::optional<std::int64_t> parseInteger(std::string_view text) {
    // Up to 18 characters cannot overflow 64 bits: 999999999999999999 is below 9.2e18. A '-'
    // counts towards the 18.
    if (text.empty() || text.size() > 18)
        return std::nullopt;
    std::size_t i = text[0] == '-' ? 1 : 0;
    // A lone '-' is no number.
    if (i == text.size())
        return std::nullopt;
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return text[0] == '-' ? -value : value;
}

// Checks the form by hand first, because from_chars alone would also take "inf" and "nan". "1."
// and ".5" pass, while "." and "1e" do not.
std::optional<double> parseReal(std::string_view text) {
    std::size_t i = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    // Moves i past a run of digits and returns its length, so 0 tells that none was there.
    const auto digits = [&] {
        const std::size_t start = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i;
        return i - start;
    };
    std::size_t mantissa = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissa += digits();
    }
    // This also turns away empty text, so text[0] exists further down.
    if (mantissa == 0)
        return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '-' || text[i] == '+'))
            ++i;
        if (digits() == 0)
            return std::nullopt;
    }
    if (i != text.size())
        return std::nullopt;
    // from_chars knows no '+' and no locale.
    const char* begin = text.data() + (text[0] == '+' ? 1 : 0);
    double value = 0;
    const auto [end, error] = std::from_chars(begin, text.data() + text.size(), value);
    // A well-formed number can still fail here: 1e999 does not fit a double.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

bool hasControlCharacter(std::string_view text) {
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up would be negative and count as below blank; the
        // cast lets UTF-8 text pass.
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && byte != '\t') || byte == 0x7f)
            return true;
    }
    return false;
}

std::string printable(std::string_view text) {
    std::string result;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f) {
            result += c;
        } else {
            // Four characters and the closing NUL: byte 0x1B becomes \x1B.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            result += escaped;
        }
    }
    return result;
}

void ScenarioSection::add(ScenarioEntry entry, bool repeatable) {
    if (!repeatable)
        for (const ScenarioEntry& known : entries_)
            if (known.key == entry.key)
                throw ScenarioFault(entry.line, "key \"" + entry.key + "\" given twice in [" + name_ +
                                                    "] (first at line " + std::to_string(known.line) + ")");
    entries_.push_back(std::move(entry));
}

// The pointer leads into entries_, so a later add may invalidate it.
const ScenarioEntry* ScenarioSection::find(std::string_view key) {
    for (ScenarioEntry& entry : entries_)
        if (entry.key == key) {
            entry.used = true;
            return &entry;
        }
    return nullptr;
}

// Keeps the order of the file and gives an empty list when the key is absent.
std::vector<const ScenarioEntry*> ScenarioSection::findAll(std::string_view key) {
    std::vector<const ScenarioEntry*> found;
    for (ScenarioEntry& entry : entries_)
        if (entry.key == key) {
            entry.used = true;
            found.push_back(&entry);
        }
    return found;
}

void ScenarioSection::rejectUnused() const {
    for (const ScenarioEntry& entry : entries_)
        if (!entry.used)
            throw ScenarioFault(entry.line, "unknown key \"" + entry.key + "\" in [" + name_ + "]");
}

std::optional<std::int64_t> ScenarioSection::integer(std::string_view key, std::int64_t low, std::int64_t high) {
    const ScenarioEntry* entry = find(key);
    if (!entry)
        return std::nullopt;
    const auto value = parseInteger(entry->value);
    if (!value || *value < low || *value > high)
        throwBadValue(*entry, "an integer from " + range(low, high));
    return value;
}

std::optional<double> ScenarioSection::real(std::string_view key, const RealRange& allowed) {
    const ScenarioEntry* entry = find(key);
    if (!entry)
        return std::nullopt;
    const auto value = parseReal(entry->value);
    if (!value || !allowed.contains(*value)) {
        throwBadValue(*entry, std::string("a number ") + (allowed.lowExclusive ? "above " : "from ") +
                                  number(allowed.low) + (allowed.lowExclusive ? " up to " : " to ") +
                                  number(allowed.high));
    }
    return *value;
}

std::optional<bool> ScenarioSection::flag(std::string_view key) {
    // The words come in pairs with the "off" word first, so an odd index means on: "yes" is 3 and
    // gives true, "false" is 4 and gives false. A new pair must keep that order.
    const auto index = choice(key, {"off", "on", "no", "yes", "false", "true", "0", "1"});
    if (!index)
        return std::nullopt;
    return *index % 2 == 1;
}

std::optional<std::string> ScenarioSection::text(std::string_view key, std::size_t maxLength) {
    const ScenarioEntry* entry = find(key);
    if (!entry)
        return std::nullopt;
    // The length counts bytes, so a UTF-8 letter beyond ASCII takes more than one.
    if (entry->value.empty() || entry->value.size() > maxLength)
        throwBadValue(*entry, "a text of 1 to " + std::to_string(maxLength) + " characters");
    if (hasControlCharacter(entry->value))
        throwBadValue(*entry, "a text without control characters");
    return entry->value;
}

std::optional<std::size_t> ScenarioSection::choice(std::string_view key,
                                                   std::initializer_list<std::string_view> choices) {
    const ScenarioEntry* entry = find(key);
    if (!entry)
        return std::nullopt;
    std::string expected;
    std::size_t index = 0;
    for (std::string_view c : choices) {
        if (entry->value == c)
            return index;
        // One pass both compares and collects the words for the error; index is 0 only for the
        // first, which gets no comma before it.
        expected += (index++ ? ", " : "") + std::string(c);
    }
    throwBadValue(*entry, "one of " + expected);
}

std::vector<ScenarioSection> splitSections(std::string_view text, bool (*repeatable)(std::string_view key)) {
    std::vector<ScenarioSection> sections;
    int lineNumber = 0;
    while (!text.empty() || lineNumber == 0) {
        const auto end = text.find('\n');
        const std::string_view raw = text.substr(0, end);
        // The last line may lack a newline; the rest is then empty and the loop ends.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++lineNumber;
        const std::string_view line = trim(withoutComment(raw));
        if (line.empty())
            continue;
        // A line that matches both brackets has at least two characters, so size() - 2 cannot
        // wrap. "[ bus ]" gives the name "bus".
        if (line.front() == '[' && line.back() == ']') {
            sections.emplace_back(std::string(trim(line.substr(1, line.size() - 2))), lineNumber);
            continue;
        }
        // The first '=' divides the line, so "unit = a=b" has the value "a=b".
        const auto equals = line.find('=');
        const std::string_view key =
            equals == std::string_view::npos ? std::string_view{} : trim(line.substr(0, equals));
        // Covers a line without '=' as well as one that starts with it, such as "= 5".
        if (key.empty())
            throw ScenarioFault(lineNumber, "\"" + std::string(line) + "\" is neither [section] nor key = value");
        if (sections.empty())
            throw ScenarioFault(lineNumber, "key \"" + std::string(key) + "\" before any section");
        // The value may be empty here; the typed readers refuse it when the key is read.
        sections.back().add({std::string(key), std::string(trim(line.substr(equals + 1))), lineNumber},
                            repeatable(key));
    }
    return sections;
}

}  // namespace tarvex::sim
