/*
 * Draws a green tick or a red cross twice, once into a colour bitmap and once into a mask, and
 * joins the two into an icon. Both passes must use the same picture and size, or the strokes and
 * their opaque area would not line up.
 */
#include "config/win32/ButtonPictures.h"

namespace diag {

namespace {

// A coordinate of the 16-pixel design at the picture's size.
int At(int designPixels, int size) { return MulDiv(designPixels, size, kButtonPictureSize); }

// Strokes of the picture, drawn thick in its colour.
void DrawStrokes(HDC dc, ButtonPicture picture, COLORREF colour, int size) {
    // The thickness scales with the picture: At(3, 24) is 4.5, which MulDiv rounds to 5.
    HPEN pen = CreatePen(PS_SOLID, At(3, size), colour);
    HGDIOBJ old = SelectObject(dc, pen);
    if (picture == ButtonPicture::Confirm) {
        const POINT tick[] = {{At(2, size), At(8, size)}, {At(6, size), At(12, size)}, {At(13, size), At(3, size)}};
        Polyline(dc, tick, 3);
    } else {
        MoveToEx(dc, At(3, size), At(3, size), nullptr);
        LineTo(dc, At(13, size), At(13, size));
        MoveToEx(dc, At(13, size), At(3, size), nullptr);
        LineTo(dc, At(3, size), At(13, size));
    }
    // The pen has to leave the device context before DeleteObject, which fails on a selected one.
    SelectObject(dc, old);
    DeleteObject(pen);
}

}  // namespace

HICON DrawButtonPicture(ButtonPicture picture, int size) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // Made from the screen, not from dc: a new memory device context holds a monochrome bitmap,
    // and one compatible with it would have no colours.
    HBITMAP colour = CreateCompatibleBitmap(screen, size, size);
    HBITMAP mask = CreateBitmap(size, size, 1, 1, nullptr);
    const RECT all{0, 0, size, size};

    // Colour: the strokes on black; mask: white (see-through) but for the strokes.
    HGDIOBJ old = SelectObject(dc, colour);
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    DrawStrokes(dc, picture, picture == ButtonPicture::Confirm ? RGB(0, 150, 0) : RGB(200, 0, 0), size);
    SelectObject(dc, mask);
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    DrawStrokes(dc, picture, RGB(0, 0, 0), size);
    // Takes the mask out of dc, so that both bitmaps are free for the icon and for deletion.
    SelectObject(dc, old);

    ICONINFO info{};
    info.fIcon = TRUE;
    info.hbmMask = mask;
    info.hbmColor = colour;
    HICON icon = CreateIconIndirect(&info);
    // CreateIconIndirect copies the bitmaps, so these are still to be deleted here.
    DeleteObject(mask);
    DeleteObject(colour);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return icon;
}

}  // namespace diag
