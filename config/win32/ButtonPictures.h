// The pictures of the dialogs' "OK" and "Cancel" buttons, drawn rather than loaded
// so that the dialogs need no files beside the program.
#pragma once

#include <windows.h>

namespace diag {

enum class ButtonPicture { Confirm, Cancel };

// A 16 x 16 icon; the caller destroys it.
HICON DrawButtonPicture(ButtonPicture picture);

}  // namespace diag
