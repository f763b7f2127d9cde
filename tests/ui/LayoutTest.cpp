/*
 * Checks the arithmetic that places the client area and centres a window, from plain numbers
 * without opening one.
 */
#include "base/CenteredPosition.h"
#include "ui/MainWindowLayout.h"

#include <gtest/gtest.h>

namespace {

TEST(ClientAreaPlacement, FillsTheFreeRectangleLessFiftyPixels) {
    const auto placement = diag::ClientAreaPlacement({10, 40, 810, 640});
    ASSERT_TRUE(placement);
    EXPECT_EQ(placement->left, 10);
    EXPECT_EQ(placement->top, 40);
    // Width is 810 - 10; height is 640 - 40 less the 50.
    EXPECT_EQ(placement->width, 800);
    EXPECT_EQ(placement->height, 550);
}

TEST(ClientAreaPlacement, TooLowAWindowLeavesTheClientAreaWhereItIs) {
    // 90 - 40 - 50 leaves 0, which already counts as too low; 91 leaves one pixel and is placed.
    EXPECT_FALSE(diag::ClientAreaPlacement({0, 40, 800, 90}));
    EXPECT_FALSE(diag::ClientAreaPlacement({0, 40, 800, 60}));
    EXPECT_TRUE(diag::ClientAreaPlacement({0, 40, 800, 91}));
}

TEST(CenteredPosition, KeepsHalvesAndGoesNegativeForLargeWindows) {
    const auto middle = diag::CenteredPosition(1280, 900, 801, 600);
    // (1280 - 801) / 2, not rounded.
    EXPECT_DOUBLE_EQ(middle.x, 239.5);
    EXPECT_DOUBLE_EQ(middle.y, 150);
    const auto large = diag::CenteredPosition(1280, 900, 1400, 1000);
    EXPECT_DOUBLE_EQ(large.x, -60);
    EXPECT_DOUBLE_EQ(large.y, -50);
}

}  // namespace
