/*
 * Tests the store that keeps one copy of each distinct text and hands out pointers to it, where
 * each Hold is matched by one LetGo.
 */
#include "core/SharedTexts.h"

#include <gtest/gtest.h>

namespace {

using diag::SharedTexts;

TEST(SharedTexts, EqualTextsAreKeptOnceUntilTheirLastHolderLetsGo) {
    SharedTexts texts;
    const std::string* first = texts.Hold("Measure Unit: V");
    // Joined at run time, so the match has to come from the content and not from a shared literal.
    const std::string* second = texts.Hold(std::string("Measure Unit: ") + "V");
    const std::string* other = texts.Hold("Measure Unit: mV");
    EXPECT_EQ(first, second);
    EXPECT_NE(first, other);
    EXPECT_EQ(*first, "Measure Unit: V");
    EXPECT_EQ(texts.Count(), 2U);

    texts.LetGo(first);
    EXPECT_EQ(*second, "Measure Unit: V");  // one holder left
    EXPECT_EQ(texts.Count(), 2U);
    texts.LetGo(second);
    EXPECT_EQ(texts.Count(), 1U);
    EXPECT_EQ(*other, "Measure Unit: mV");
}

TEST(SharedTexts, AKeptCopyStaysWhereItIsWhileManyMoreAreAdded) {
    SharedTexts texts;
    const std::string* kept = texts.Hold("Channel: 0");
    for (int text = 1; text < 5000; ++text) {
        texts.Hold("Channel: " + std::to_string(text));
    }
    EXPECT_EQ(kept, texts.Hold("Channel: 0"));
    EXPECT_EQ(*kept, "Channel: 0");
    // Clear empties the store even though its texts are still held.
    texts.Clear();
    EXPECT_EQ(texts.Count(), 0U);
}

}  // namespace
