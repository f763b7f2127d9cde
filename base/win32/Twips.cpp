/*
 * Converts between twips and pixels per axis, with MulDiv rounding to the nearest unit.
 */
#include "base/win32/Twips.h"

#include <cmath>

namespace diag {

namespace {

constexpr int kTwipsPerInch = 1440;

int ScreenDpi(int axis) {
    HDC screen = GetDC(nullptr);
    const int dpi = screen != nullptr ? GetDeviceCaps(screen, axis) : 96;
    if (screen != nullptr) {
        ReleaseDC(nullptr, screen);
    }
    // Falls back to 96 so that the conversions to twips never divide by zero.
    return dpi > 0 ? dpi : 96;
}

int Dpi(int axis) {
    // Read once per run; later DPI changes are not seen.
    static const int x = ScreenDpi(LOGPIXELSX);
    static const int y = ScreenDpi(LOGPIXELSY);
    return axis == LOGPIXELSX ? x : y;
}

}  // namespace

int PixelsFromTwipsX(int twips) { return MulDiv(twips, Dpi(LOGPIXELSX), kTwipsPerInch); }
int PixelsFromTwipsY(int twips) { return MulDiv(twips, Dpi(LOGPIXELSY), kTwipsPerInch); }
int TwipsFromPixelsX(int pixels) { return MulDiv(pixels, kTwipsPerInch, Dpi(LOGPIXELSX)); }
int TwipsFromPixelsY(int pixels) { return MulDiv(pixels, kTwipsPerInch, Dpi(LOGPIXELSY)); }

// Negative asks for character height without internal leading: 8.25 points at 96 DPI give -11.
int FontHeightForPoints(double points) { return -static_cast<int>(std::lround(points * Dpi(LOGPIXELSY) / 72.0)); }

}  // namespace diag
