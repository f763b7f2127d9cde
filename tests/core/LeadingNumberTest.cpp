#include "core/LeadingNumber.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The user's separator becomes the point only where the text has no "." before it, so
// that what read one way under a decimal point reads the same under a comma.
TEST(WithDecimalPoint, TurnsTheUsersFirstSeparatorIntoThePoint) {
    struct Case {
        const char* text;
        const char* separator;
        const char* read;
    };
    for (const Case& c :
         {Case{"2,5", ",", "2.5"}, Case{"2.5", ",", "2.5"}, Case{"1.234,5", ",", "1.234,5"},
          Case{"1,5,3", ",", "1.5,3"}, Case{",5", ",", ".5"}, Case{"-0,25 V", ",", "-0.25 V"}, Case{"2,5", ".", "2,5"},
          Case{"2,5", "", "2,5"}, Case{"", ",", ""}, Case{"3 dec 5", " dec ", "3.5"}}) {
        SCOPED_TRACE(std::string(c.text) + " with \"" + c.separator + "\"");
        EXPECT_EQ(diag::WithDecimalPoint(c.text, c.separator), c.read);
    }
}

TEST(LeadingNumber, ReadsThePointAndStopsAtWhatFollows) {
    EXPECT_DOUBLE_EQ(diag::LeadingNumber("2.5 s"), 2.5);
    EXPECT_DOUBLE_EQ(diag::LeadingNumber("-1.5e3x"), -1500);
    EXPECT_DOUBLE_EQ(diag::LeadingNumber("2,5"), 2);
    EXPECT_DOUBLE_EQ(diag::LeadingNumber("abc"), 0);
    EXPECT_DOUBLE_EQ(diag::LeadingNumber("nan"), 0);
}

}  // namespace
