/*
 * Checks which stored picture size is chosen for a DPI.
 */
#include "ui/PictureSizes.h"

#include <gtest/gtest.h>

namespace {

TEST(PictureSizeForDpi, TakesTheStoredSizeNearestTheScaledOne) {
    struct Case {
        unsigned dpi;
        int tree, commandBar, largeIcon;
    };
    // At 168 DPI the tree's 16 scales to 28, halfway between 24 and 32, and the smaller one wins.
    // Beyond 48 the size stays at 48.
    for (const Case& dpi : {Case{96, 16, 24, 32}, Case{120, 20, 32, 40}, Case{144, 24, 32, 48}, Case{168, 24, 40, 48},
                            Case{192, 32, 48, 48}, Case{288, 48, 48, 48}, Case{72, 16, 16, 24}}) {
        SCOPED_TRACE(dpi.dpi);
        EXPECT_EQ(diag::PictureSizeForDpi(diag::kTreePictureSize, dpi.dpi), dpi.tree);
        EXPECT_EQ(diag::PictureSizeForDpi(diag::kCommandBarPictureSize, dpi.dpi), dpi.commandBar);
        EXPECT_EQ(diag::PictureSizeForDpi(diag::kLargeWindowIconSize, dpi.dpi), dpi.largeIcon);
    }
}

}  // namespace
