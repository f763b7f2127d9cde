#include "config/win32/ButtonPictures.h"

namespace diag {

namespace {

constexpr int kSize = 16;

// Strokes of the picture, drawn thick in its colour.
void DrawStrokes(HDC dc, ButtonPicture picture, COLORREF colour) {
    HPEN pen = CreatePen(PS_SOLID, 3, colour);
    HGDIOBJ old = SelectObject(dc, pen);
    if (picture == ButtonPicture::Confirm) {
        const POINT tick[] = {{2, 8}, {6, 12}, {13, 3}};
        Polyline(dc, tick, 3);
    } else {
        MoveToEx(dc, 3, 3, nullptr);
        LineTo(dc, 13, 13);
        MoveToEx(dc, 13, 3, nullptr);
        LineTo(dc, 3, 13);
    }
    SelectObject(dc, old);
    DeleteObject(pen);
}

}  // namespace

HICON DrawButtonPicture(ButtonPicture picture) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP colour = CreateCompatibleBitmap(screen, kSize, kSize);
    HBITMAP mask = CreateBitmap(kSize, kSize, 1, 1, nullptr);
    const RECT all{0, 0, kSize, kSize};

    // Colour: the strokes on black; mask: white (see-through) but for the strokes.
    HGDIOBJ old = SelectObject(dc, colour);
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    DrawStrokes(dc, picture, picture == ButtonPicture::Confirm ? RGB(0, 150, 0) : RGB(200, 0, 0));
    SelectObject(dc, mask);
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    DrawStrokes(dc, picture, RGB(0, 0, 0));
    SelectObject(dc, old);

    ICONINFO info{};
    info.fIcon = TRUE;
    info.hbmMask = mask;
    info.hbmColor = colour;
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(mask);
    DeleteObject(colour);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return icon;
}

}  // namespace diag
