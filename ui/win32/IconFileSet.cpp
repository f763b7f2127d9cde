/*
 * Keeps icon files in memory and answers requests for a picture at a given size from those bytes.
 * The constructor fills files_ by image id; NewIcon and ExactPicture look the id up there and let
 * FindPicture choose a directory entry that lies within the file. NewIcon has Windows scale that
 * picture to the size, while ExactPicture returns a pointer into the stored bytes, valid only
 * while the set lives.
 */
#include "ui/win32/IconFileSet.h"

#include "base/win32/AnsiText.h"
#include "ui/CommandTable.h"

#include <cstddef>
#include <cstring>

namespace diag {

namespace {

constexpr std::size_t kDirectoryHeader = 6;  // reserved, type, count
constexpr std::size_t kDirectoryEntry = 16;
constexpr WORD kIconType = 1;
constexpr DWORD kIconFormatVersion = 0x00030000;

std::vector<BYTE> ReadWholeFile(const std::wstring& path) {
    std::vector<BYTE> bytes;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return bytes;
    }
    LARGE_INTEGER size{};
    DWORD read = 0;
    // The limit of 16 MiB also keeps the size within the DWORD that ReadFile takes. An empty,
    // oversized or partly read file gives an empty vector, the same as one that cannot be opened.
    if (GetFileSizeEx(file, &size) && size.QuadPart > 0 && size.QuadPart < (1 << 24)) {
        bytes.resize(static_cast<std::size_t>(size.QuadPart));
        if (!ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) || read != bytes.size()) {
            bytes.clear();
        }
    }
    CloseHandle(file);
    return bytes;
}

// Copies the value out because directory fields need not be aligned: the first entry's length is
// at offset 6 + 8 = 14. The caller must have checked that the range lies in the vector.
template <typename T>
T ReadAt(const std::vector<BYTE>& bytes, std::size_t offset) {
    T value{};
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

struct Picture {
    std::size_t offset = 0;
    std::size_t length = 0;
    int width = 0;
};

// The stored picture nearest the size, preferring larger ones, which scale down
// better; none when the directory does not hold together.
bool FindPicture(const std::vector<BYTE>& bytes, int size, Picture& found) {
    if (bytes.size() < kDirectoryHeader || ReadAt<WORD>(bytes, 2) != kIconType) {
        return false;
    }
    const std::size_t count = ReadAt<WORD>(bytes, 4);
    // Three entries need 6 + 3 * 16 = 54 bytes; past this check every entry read in the loop is in
    // range.
    if (bytes.size() < kDirectoryHeader + count * kDirectoryEntry) {
        return false;
    }
    int bestWidth = 0;
    for (std::size_t index = 0; index < count; ++index) {
        const std::size_t entry = kDirectoryHeader + index * kDirectoryEntry;
        // The width is one byte, so 256 is stored as 0.
        const int width = bytes[entry] == 0 ? 256 : bytes[entry];
        const std::size_t length = ReadAt<DWORD>(bytes, entry + 8);
        const std::size_t offset = ReadAt<DWORD>(bytes, entry + 12);
        // Subtracting after the offset check cannot wrap, as offset + length could where size_t
        // has 32 bits.
        if (offset > bytes.size() || length == 0 || length > bytes.size() - offset) {
            continue;
        }
        // For size 24 and widths 16, 48, 32: 16 is taken first, 48 replaces it as larger, then 32
        // replaces 48 as the smaller one that still suffices. Of equal widths the first stays.
        const bool better =
            bestWidth == 0 || (bestWidth < size ? width > bestWidth : width >= size && width < bestWidth);
        if (better) {
            bestWidth = width;
            found = {offset, length, width};
        }
    }
    return bestWidth != 0;
}

}  // namespace

// A width of 48 needs 6 bytes of bits, padded to (79 / 32) * 4 = 8.
std::size_t MaskRowBytes(int width) { return static_cast<std::size_t>((width + 31) / 32) * 4; }

IconFileSet::IconFileSet(const std::wstring& folder) {
    for (const IconFile& file : kIconFiles) {
        std::vector<BYTE> bytes = ReadWholeFile(folder + WideFromAnsi(file.fileName));
        if (!bytes.empty()) {
            files_[file.imageId] = std::move(bytes);
        }
    }
}

HICON IconFileSet::NewIcon(std::int16_t imageId, int size) const {
    const auto file = files_.find(imageId);
    Picture picture;
    if (file == files_.end() || !FindPicture(file->second, size, picture)) {
        return nullptr;
    }
    auto* bits = const_cast<BYTE*>(file->second.data() + picture.offset);
    return CreateIconFromResourceEx(bits, static_cast<DWORD>(picture.length), TRUE, kIconFormatVersion, size, size,
                                    LR_DEFAULTCOLOR);
}

const BITMAPINFOHEADER* IconFileSet::ExactPicture(std::int16_t imageId, int size) const {
    const auto file = files_.find(imageId);
    Picture picture;
    if (file == files_.end() || !FindPicture(file->second, size, picture) || picture.width != size ||
        picture.length < sizeof(BITMAPINFOHEADER)) {
        return nullptr;
    }
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(file->second.data() + picture.offset);
    const std::size_t pixels = static_cast<std::size_t>(size) * static_cast<std::size_t>(size);
    // An icon's header counts the colour rows and the mask rows together, hence twice the height.
    // A PNG picture has no such header and fails here.
    const bool plain = header->biSize == sizeof(BITMAPINFOHEADER) && header->biWidth == size &&
                       header->biHeight == 2 * size && header->biBitCount == 32 && header->biCompression == BI_RGB;
    // For size 16 this is 40 + 1024 + 4 * 16 = 1128 bytes.
    const std::size_t needed =
        sizeof(BITMAPINFOHEADER) + pixels * 4 + MaskRowBytes(size) * static_cast<std::size_t>(size);
    return plain && picture.length >= needed ? header : nullptr;
}

}  // namespace diag
