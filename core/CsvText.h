// Comma-separated text as RFC 4180 has it ("," between fields, CR LF after each
// record, quotes only where a field needs them) and numbers in the one form
// every data tool reads: "." as the decimal point, whatever the user's locale.
#pragma once

#include <string>
#include <string_view>

namespace diag {

// Appends the field, quoted (its quotes doubled) when it holds a comma, a quote,
// CR or LF, or begins or ends with a blank.
void AppendCsvField(std::string& record, std::string_view field);

// Appends the fields, "," between them, and the CR LF that ends the record.
void AppendCsvRecord(std::string& text, std::initializer_list<std::string_view> fields);

// The shortest text that reads back as the same number ("0.1", "1e-06",
// "-2.5"); "nan", "inf" and "-inf" for the values that are no number.
std::string ShortestText(float value);
std::string ShortestText(double value);

}  // namespace diag
