// The pictures of the dialogs' "OK" and "Cancel" buttons, drawn rather than loaded
// so that the dialogs need no files beside the program.
#pragma once

#include <windows.h>

namespace diag {

enum class ButtonPicture { Confirm, Cancel };

// The pictures' size at 96 DPI.
inline constexpr int kButtonPictureSize = 16;

// A square icon of the size in pixels; the caller destroys it.
HICON DrawButtonPicture(ButtonPicture picture, int size);

}  // namespace diag
