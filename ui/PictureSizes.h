// The sizes the icon files hold, and which of them a picture takes at a DPI.
#pragma once

#include "base/DpiScale.h"

#include <array>

namespace diag {

inline constexpr std::array<int, 6> kIconPictureSizes{16, 20, 24, 32, 40, 48};

// The pictures' sizes at 96 DPI.
inline constexpr int kTreePictureSize = 16;
inline constexpr int kCommandBarPictureSize = 24;
inline constexpr int kDialogButtonPictureSize = 16;
inline constexpr int kSmallWindowIconSize = 16;
inline constexpr int kLargeWindowIconSize = 32;

// The stored size nearest the design's size scaled to the DPI; the smaller of two as near.
constexpr int PictureSizeForDpi(int sizeAt96, unsigned dpi) {
    const int wanted = ScaledForDpi(sizeAt96, dpi);
    int best = kIconPictureSizes.front();
    for (const int size : kIconPictureSizes) {
        const int distance = size > wanted ? size - wanted : wanted - size;
        const int bestDistance = best > wanted ? best - wanted : wanted - best;
        if (distance < bestDistance) {
            best = size;
        }
    }
    return best;
}

static_assert(PictureSizeForDpi(kTreePictureSize, 96) == 16);
static_assert(PictureSizeForDpi(kTreePictureSize, 120) == 20);
static_assert(PictureSizeForDpi(kTreePictureSize, 144) == 24);
static_assert(PictureSizeForDpi(kTreePictureSize, 192) == 32);

}  // namespace diag
