/*
 * Checks the shortening of a text made of a fixed start, a part that may give way, and a fixed
 * end. The fit is decided by a callable, here a plain character count, so the expected results can
 * be worked out by hand.
 */
#include "ui/ElidedText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A text fits when it has at most that many characters.
struct AtMost {
    std::size_t characters;
    bool operator()(const std::string& text) const { return text.size() <= characters; }
};

// The fixed texts take 10 and 11 characters and the mark one, so a shortened part keeps room - 22
// characters.
std::string Elided(const std::string& part, std::size_t room) {
    return diag::ElidedInTheMiddle(std::string("Recording "), part, std::string(": 1234 rows"), std::string("~"),
                                   AtMost{room});
}

TEST(ElidedText, ThePartGivesWayInItsMiddleAndTheRestStays) {
    struct Case {
        const char* part;
        std::size_t room;
        const char* shown;
    };
    // For example, room 31 leaves 9 characters of measurement.csv: 5 from the start and 4 from the
    // end. An odd character goes to the start. An empty part gets no mark, even when the text does
    // not fit.
    const Case cases[] = {
        {"run.csv", 28, "Recording run.csv: 1234 rows"},             // fits as it is
        {"run.csv", 100, "Recording run.csv: 1234 rows"},            // with room to spare
        {"measurement.csv", 30, "Recording meas~.csv: 1234 rows"},   // start and end alike
        {"measurement.csv", 31, "Recording measu~.csv: 1234 rows"},  // the start one longer
        {"measurement.csv", 35, "Recording measure~nt.csv: 1234 rows"},
        {"measurement.csv", 36, "Recording measurement.csv: 1234 rows"},
        {"measurement.csv", 23, "Recording m~: 1234 rows"},
        {"measurement.csv", 22, "Recording ~: 1234 rows"},  // nothing of the part fits
        {"measurement.csv", 5, "Recording ~: 1234 rows"},   // nor does the rest: it stays whole
        {"", 5, "Recording : 1234 rows"},
    };
    for (const Case& step : cases) {
        SCOPED_TRACE(std::string(step.part) + " in " + std::to_string(step.room));
        EXPECT_EQ(Elided(step.part, step.room), step.shown);
    }
}

// Of 12 characters the brackets and the mark take 3, which leaves 5 at the start and 4 at the end.
TEST(ElidedText, WideTextsShortenAlike) {
    const std::wstring shown =
        diag::ElidedInTheMiddle(std::wstring(L"<"), std::wstring(L"C:\\Daten\\Messung.csv"), std::wstring(L">"),
                                std::wstring(L"\u2026"), [](const std::wstring& text) { return text.size() <= 12; });
    EXPECT_EQ(shown, L"<C:\\Da\u2026.csv>");
}

TEST(ElidedText, WholeJoinsTheParts) {
    const diag::ElidableText text{"Recording ", "run.csv", ": 1 row"};
    EXPECT_EQ(text.Whole(), "Recording run.csv: 1 row");
    EXPECT_FALSE(text.Empty());
    EXPECT_TRUE(diag::ElidableText{}.Empty());
}

}  // namespace
