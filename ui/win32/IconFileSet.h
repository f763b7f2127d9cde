// The icon files of the Icons folder, each read once into memory, so that every
// size the windows need is made from the same bytes.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace diag {

class IconFileSet {
public:
    // Reads every icon file that is there and readable; the others stay missing.
    explicit IconFileSet(const std::wstring& folder);
    // A new icon of the image at the given size, null when its file is missing or
    // malformed; the caller destroys it.
    HICON NewIcon(std::int16_t imageId, int size) const;
    // The image's stored picture of exactly size x size pixels in 32-bit colour with
    // its mask, null when there is none: such a picture goes into a list as it is.
    const BITMAPINFOHEADER* ExactPicture(std::int16_t imageId, int size) const;

private:
    std::map<std::int16_t, std::vector<BYTE>> files_;
};

// Bytes in one row of an icon's mask (rows are padded to 32 bits).
std::size_t MaskRowBytes(int width);

}  // namespace diag
