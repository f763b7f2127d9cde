/*
 * Checks the text written for CSV export: when a field is put in quotes, how records are joined
 * and ended, and how numbers become their shortest text. Fields and numbers run as tables of
 * cases, each pairing an input with the exact text expected, and finite numbers are also read
 * back.
 */
#include "core/CsvText.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <ostream>
#include <string>

namespace {

struct FieldCase {
    const char* field;
    const char* written;
};

// GoogleTest finds this overload by the type of the parameter and prints the field in a failure,
// not the bytes of the struct.
void PrintTo(const FieldCase& field, std::ostream* out) { *out << '"' << field.field << '"'; }

class CsvField : public ::testing::TestWithParam<FieldCase> {};

// A comma, a quote, a line break or a space at either end calls for quotes, and an inner quote is
// doubled. A single quote character thus becomes four: two doubled and two around them.
TEST_P(CsvField, QuotesOnlyWhereTheFieldNeedsIt) {
    std::string record;
    diag::AppendCsvField(record, GetParam().field);
    EXPECT_EQ(record, GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(Fields, CsvField,
                         ::testing::Values(FieldCase{"", ""}, FieldCase{"mV/V", "mV/V"},
                                           FieldCase{"Module 0 Channel 1 (V)", "Module 0 Channel 1 (V)"},
                                           FieldCase{"a,b", "\"a,b\""}, FieldCase{"say \"hi\"", "\"say \"\"hi\"\"\""},
                                           FieldCase{"two\r\nlines", "\"two\r\nlines\""},
                                           FieldCase{"line\n", "\"line\n\""}, FieldCase{" mV/V", "\" mV/V\""},
                                           FieldCase{"end ", "\"end \""}, FieldCase{"\"", "\"\"\"\""}),
                         test_names::NamedBy([](const FieldCase& c) { return c.field; }));

TEST(CsvRecord, SeparatesWithCommasAndEndsWithCrLf) {
    std::string text;
    diag::AppendCsvRecord(text, {"Bus", "0"});
    // The empty last field still gets its comma, so the record ends in a comma before the line
    // break.
    diag::AppendCsvRecord(text, {"Net", "CAN1, Test Bench", ""});
    EXPECT_EQ(text, "Bus,0\r\nNet,\"CAN1, Test Bench\",\r\n");
}

struct NumberCase {
    double value;
    // Chooses the float overload. The shortest text depends on the type: 123456789 becomes
    // 123456792 as a float, the nearest one there is.
    bool asFloat;
    const char* text;
};

void PrintTo(const NumberCase& number, std::ostream* out) { *out << number.text; }

class Shortest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(Shortest, ReadsBackAsTheSameNumber) {
    const NumberCase& number = GetParam();
    const std::string text =
        number.asFloat ? diag::ShortestText(static_cast<float>(number.value)) : diag::ShortestText(number.value);
    EXPECT_EQ(text, number.text);
    // A NaN is not equal to itself, so reading back could never succeed. For -0 the text
    // comparison is what counts, since -0 and 0 compare equal as numbers.
    if (std::isfinite(number.value)) {
        if (number.asFloat) {
            EXPECT_EQ(std::strtof(text.c_str(), nullptr), static_cast<float>(number.value));
        } else {
            EXPECT_EQ(std::strtod(text.c_str(), nullptr), number.value);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Numbers, Shortest,
                         ::testing::Values(NumberCase{0.1, true, "0.1"}, NumberCase{0.1, false, "0.1"},
                                           NumberCase{-2.5, true, "-2.5"}, NumberCase{1.0 / 3.0, true, "0.33333334"},
                                           NumberCase{1.0 / 300.0, false, "0.0033333333333333335"},
                                           NumberCase{1e-6, true, "1e-06"}, NumberCase{123456789.0, true, "123456792"},
                                           NumberCase{3.4028234663852886e38, true, "3.4028235e+38"},
                                           NumberCase{1.401298464324817e-45, true, "1e-45"}, NumberCase{0.0, true, "0"},
                                           NumberCase{-0.0, true, "-0"},
                                           NumberCase{std::numeric_limits<double>::infinity(), true, "inf"},
                                           NumberCase{-std::numeric_limits<double>::infinity(), true, "-inf"},
                                           NumberCase{std::numeric_limits<double>::quiet_NaN(), true, "nan"}),
                         test_names::NamedBy([](const NumberCase& c) { return c.text; }));

}  // namespace
