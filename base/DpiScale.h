// Pixel sizes of the design are sizes at 96 DPI; on a screen of another DPI they scale with it.
#pragma once

namespace diag {

inline constexpr unsigned kDesignDpi = 96;

// `pixelsAt96` at `dpi`, rounded to the nearest pixel (half away from zero).
constexpr int ScaledForDpi(int pixelsAt96, unsigned dpi) {
    const long long scaled = static_cast<long long>(pixelsAt96) * dpi;
    const long long half = kDesignDpi / 2;
    return static_cast<int>(scaled >= 0 ? (scaled + half) / kDesignDpi : -((-scaled + half) / kDesignDpi));
}

static_assert(ScaledForDpi(300, 144) == 450);
static_assert(ScaledForDpi(1, 120) == 1);
static_assert(ScaledForDpi(3, 144) == 5);
static_assert(ScaledForDpi(-3, 144) == -5);

}  // namespace diag
