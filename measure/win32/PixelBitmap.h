// A 32-bit top-down DIB section in a memory DC, of a size kept between uses:
// GDI draws into it and the program reaches its pixels.
#pragma once

#include "measure/win32/CurvePixels.h"

#include <windows.h>

namespace diag {

class PixelBitmap {
public:
    PixelBitmap() = default;
    PixelBitmap(const PixelBitmap&) = delete;
    PixelBitmap& operator=(const PixelBitmap&) = delete;
    ~PixelBitmap();

    // Makes the bitmap anew when the size differs; false when it cannot be made.
    bool Keep(HDC screen, SIZE size);
    void Release();

    HDC Dc() const { return dc_; }
    PixelImage Image() const { return {pixels_, size_.cx, size_.cy}; }

private:
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ oldBitmap_ = nullptr;
    std::uint32_t* pixels_ = nullptr;
    SIZE size_{};
};

}  // namespace diag
