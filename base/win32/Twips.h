// Twips (1/1440 inch), the unit of the window layouts, and pixels of the screen.
#pragma once

#include <windows.h>

namespace diag {

int PixelsFromTwipsX(int twips);
int PixelsFromTwipsY(int twips);
int TwipsFromPixelsX(int pixels);
int TwipsFromPixelsY(int pixels);

// The font height for a size in points (8.25 pt: 8.25).
int FontHeightForPoints(double points);

}  // namespace diag
