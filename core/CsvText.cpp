/*
 * Builds records by appending to the caller's string: AppendCsvRecord sets the separators and
 * AppendCsvField quotes where needed.
 */
#include "core/CsvText.h"

#include <charconv>

namespace diag {

namespace {

bool NeedsQuotes(std::string_view field) {
    return field.find_first_of(",\"\r\n") != std::string_view::npos ||
           (!field.empty() && (field.front() == ' ' || field.back() == ' '));
}

template <typename Real>
std::string Shortest(Real value) {
    char printed[32];
    // Without a format argument to_chars picks the shorter of fixed and exponent form. The longest
    // double takes 24 characters, so 32 cannot overflow and the error code needs no check.
    return {printed, std::to_chars(printed, printed + sizeof printed, value).ptr};
}

}  // namespace

void AppendCsvField(std::string& record, std::string_view field) {
    if (!NeedsQuotes(field)) {
        record += field;
        return;
    }
    record += '"';
    for (const char c : field) {
        record += c;
        if (c == '"') {
            record += '"';
        }
    }
    record += '"';
}

void AppendCsvRecord(std::string& text, std::initializer_list<std::string_view> fields) {
    bool first = true;
    for (const std::string_view field : fields) {
        if (!first) {
            text += ',';
        }
        first = false;
        AppendCsvField(text, field);
    }
    text += "\r\n";
}

// The float must not be widened first: 0.1f prints as "0.1", but as a double it would print
// "0.10000000149011612".
std::string ShortestText(float value) { return Shortest(value); }
std::string ShortestText(double value) { return Shortest(value); }

}  // namespace diag
