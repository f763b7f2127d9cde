// The size of a picture a window of the program under test shows, read inside the
// program by the probe DLL (image lists and icons cannot be read from another process).
#pragma once

#include <windows.h>

namespace e2e {

enum class PictureOf : int { TreeImages, ToolbarImages, SmallWindowIcon, LargeWindowIcon, ButtonIcon };

struct PictureProbeBlock {
    HWND window;     // in: the tree, the toolbar, the main window or the button
    PictureOf kind;  // in
    int width;       // out: 0 when the window has no such picture
    int height;
};

// The picture's size, read in the program through the probe; {0, 0} without one.
SIZE ReadPictureSize(HWND window, PictureOf kind);

// In the probe DLL, on the window's thread: fills the block's width and height.
void ReadPictureSizeHere(PictureProbeBlock& block);

}  // namespace e2e
