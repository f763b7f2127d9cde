// Pictures the program hands out, read back as pixels: a PNG file (decoded by
// the Windows Imaging Component) and a device-independent bitmap of the clipboard.
#pragma once

#include "DiagDriver.h"

#include <string>

namespace e2e {

// Throws when the file is not a picture that decodes.
ScreenPixels ReadPngFile(const std::wstring& path);
// The clipboard's CF_DIB (32 bits a pixel); throws when it holds none.
ScreenPixels ReadClipboardBitmap();

}  // namespace e2e
