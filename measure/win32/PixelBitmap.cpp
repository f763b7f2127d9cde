/*
 * Moves between an empty state and a full one, in which the DIB section is selected into the
 * memory DC. Keep reuses a pair of the same size and otherwise releases it and builds another;
 * Release leads back to the empty state, so it may run repeatedly and Keep may follow it.
 */
#include "measure/win32/PixelBitmap.h"

namespace diag {

PixelBitmap::~PixelBitmap() { Release(); }

bool PixelBitmap::Keep(HDC screen, SIZE size) {
    if (dc_ != nullptr && size_.cx == size.cx && size_.cy == size.cy) {
        return true;
    }
    Release();
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = size.cx;
    info.bmiHeader.biHeight = -size.cy;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* pixels = nullptr;
    dc_ = CreateCompatibleDC(screen);
    bitmap_ = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
    // Release also frees a half-made pair: oldBitmap_ is still null here, so it swaps nothing
    // back.
    if (dc_ == nullptr || bitmap_ == nullptr || pixels == nullptr) {
        Release();
        return false;
    }
    oldBitmap_ = SelectObject(dc_, bitmap_);
    pixels_ = static_cast<std::uint32_t*>(pixels);
    size_ = size;
    return true;
}

void PixelBitmap::Release() {
    // GDI does not delete a bitmap that is selected into a DC, so the DC's first bitmap goes back
    // in before DeleteObject.
    if (dc_ != nullptr && oldBitmap_ != nullptr) {
        SelectObject(dc_, oldBitmap_);
    }
    if (bitmap_ != nullptr) {
        DeleteObject(bitmap_);
    }
    if (dc_ != nullptr) {
        DeleteDC(dc_);
    }
    dc_ = nullptr;
    bitmap_ = nullptr;
    oldBitmap_ = nullptr;
    pixels_ = nullptr;
    size_ = {};
}

}  // namespace diag
