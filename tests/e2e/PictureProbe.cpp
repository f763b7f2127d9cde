// The probe DLL's reading of picture sizes: runs on the window's thread in the program under test.
#include "PictureProbe.h"

#include <commctrl.h>

#include <initializer_list>

namespace {

// A null icon, or one GetIconInfo refuses, gives {0, 0}. So does a monochrome icon, which has no
// colour bitmap: its mask holds two images one above the other, so its height would not be the
// icon's.
SIZE IconSize(HICON icon) {
    ICONINFO info{};
    SIZE size{};
    if (icon == nullptr || !GetIconInfo(icon, &info)) {
        return size;
    }
    BITMAP bitmap{};
    if (info.hbmColor != nullptr && GetObjectW(info.hbmColor, sizeof(bitmap), &bitmap) != 0) {
        size = {bitmap.bmWidth, bitmap.bmHeight};
    }
    // GetIconInfo makes new bitmaps that the caller owns; left undeleted, they would pile up in
    // the program under test with each reading.
    for (HBITMAP part : {info.hbmColor, info.hbmMask}) {
        if (part != nullptr) {
            DeleteObject(part);
        }
    }
    return size;
}

SIZE ListSize(HIMAGELIST list) {
    int width = 0;
    int height = 0;
    if (list == nullptr || !ImageList_GetIconSize(list, &width, &height)) {
        return {};
    }
    return {width, height};
}

// The handles these messages return are used here, in the process that owns the window. A window
// that answers 0 has no such picture and ends up as {0, 0} through the null checks of ListSize and
// IconSize.
SIZE PictureSize(HWND window, e2e::PictureOf kind) {
    switch (kind) {
    case e2e::PictureOf::TreeImages:
        return ListSize(reinterpret_cast<HIMAGELIST>(SendMessageW(window, TVM_GETIMAGELIST, TVSIL_NORMAL, 0)));
    case e2e::PictureOf::ToolbarImages:
        return ListSize(reinterpret_cast<HIMAGELIST>(SendMessageW(window, TB_GETIMAGELIST, 0, 0)));
    case e2e::PictureOf::SmallWindowIcon:
        return IconSize(reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, ICON_SMALL, 0)));
    case e2e::PictureOf::LargeWindowIcon:
        return IconSize(reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, ICON_BIG, 0)));
    case e2e::PictureOf::ButtonIcon:
        return IconSize(reinterpret_cast<HICON>(SendMessageW(window, BM_GETIMAGE, IMAGE_ICON, 0)));
    }
    return {};
}

}  // namespace

void e2e::ReadPictureSizeHere(PictureProbeBlock& block) {
    const SIZE size = PictureSize(block.window, block.kind);
    block.width = size.cx;
    block.height = size.cy;
}
