/*
 * Builds an image list from an icon set and records which list index each image id received. Load
 * walks the icon table: pictures already at the list's size gather in a PictureStrip and enter
 * with one ImageList_Add, while others enter singly through a temporary icon. The strip is emptied
 * into the list before each such icon and once at the end, so list order follows table order. It
 * holds only pointers into the IconFileSet, which must stay alive and unchanged until Load
 * returns.
 */
#include "ui/win32/IconImageList.h"

#include "base/win32/AnsiText.h"
#include "ui/CommandTable.h"
#include "ui/win32/IconFileSet.h"

#include <algorithm>
#include <vector>

namespace diag {

namespace {

// Pictures side by side in one bitmap, so that the list takes them in one call
// instead of making and copying an icon for each.
class PictureStrip {
public:
    explicit PictureStrip(int size) : size_(size) {}
    void Append(std::int16_t imageId, const BITMAPINFOHEADER* picture) { pictures_.push_back({imageId, picture}); }
    // Adds the pictures to the list and notes their indices; the strip is empty then.
    void AddTo(HIMAGELIST list, std::map<std::int16_t, int>& indices);

private:
    HBITMAP ColourBitmap() const;
    HBITMAP MaskBitmap() const;

    // The picture is borrowed from the IconFileSet and must have passed ExactPicture for the
    // strip's size, since the bitmap methods read pixels and mask without checking lengths.
    struct Entry {
        std::int16_t imageId;
        const BITMAPINFOHEADER* picture;
    };
    int size_;
    std::vector<Entry> pictures_;
};

void PictureStrip::AddTo(HIMAGELIST list, std::map<std::int16_t, int>& indices) {
    if (pictures_.empty()) {
        return;
    }
    HBITMAP colour = ColourBitmap();
    HBITMAP mask = MaskBitmap();
    // ImageList_Add cuts the bitmap into images of the list's width and returns the index of the
    // first: with 5 and three pictures, the ids get 5, 6 and 7. On -1 none of them gets an index.
    const int first = colour == nullptr || mask == nullptr ? -1 : ImageList_Add(list, colour, mask);
    for (std::size_t index = 0; first >= 0 && index < pictures_.size(); ++index) {
        indices[pictures_[index].imageId] = first + static_cast<int>(index);
    }
    // The list keeps its own copy, so both bitmaps are deleted whether or not the call succeeded.
    for (HBITMAP bitmap : {colour, mask}) {
        if (bitmap != nullptr) {
            DeleteObject(bitmap);
        }
    }
    pictures_.clear();
}

// Icon rows run bottom-up; the strip's run top-down.
HBITMAP PictureStrip::ColourBitmap() const {
    const auto count = static_cast<int>(pictures_.size());
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = size_ * count;
    // A negative height makes the bitmap top-down.
    info.bmiHeader.biHeight = -size_;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap == nullptr) {
        return nullptr;
    }
    auto* strip = static_cast<DWORD*>(bits);
    for (int index = 0; index < count; ++index) {
        // The pixels follow the header directly, because a 32-bit BI_RGB picture has no colour
        // table.
        const auto* pixels = reinterpret_cast<const DWORD*>(pictures_[index].picture + 1);
        for (int row = 0; row < size_; ++row) {
            // Each strip row holds one row of every picture. With three pictures of size 16, row 1
            // of the last goes to pixel 1 * 48 + 32 = 80 and is read from the icon's row 14.
            const DWORD* from = pixels + static_cast<std::size_t>(size_ - 1 - row) * size_;
            std::copy(from, from + size_, strip + static_cast<std::size_t>(row) * size_ * count + index * size_);
        }
    }
    return bitmap;
}

HBITMAP PictureStrip::MaskBitmap() const {
    const auto count = static_cast<int>(pictures_.size());
    // CreateBitmap expects rows padded to 16 bits, unlike the icon's 32: three masks of size 16
    // make 48 pixels, so 6 bytes a row.
    const std::size_t stripRow = static_cast<std::size_t>((size_ * count + 15) / 16) * 2;  // rows of whole words
    const std::size_t iconRow = MaskRowBytes(size_);
    const std::size_t pixelBytes = static_cast<std::size_t>(size_) * size_ * 4;
    std::vector<BYTE> bits(stripRow * size_, 0);
    for (int index = 0; index < count; ++index) {
        const BYTE* mask = reinterpret_cast<const BYTE*>(pictures_[index].picture + 1) + pixelBytes;
        for (int row = 0; row < size_; ++row) {
            const BYTE* from = mask + static_cast<std::size_t>(size_ - 1 - row) * iconRow;
            for (int x = 0; x < size_; ++x) {
                // The leftmost pixel is the highest bit, so x = 10 is bit 0x20 of byte 1. Bits are
                // moved singly because a picture may begin inside a byte: at size 20 the second
                // starts at column 20, in the middle of byte 2.
                if ((from[x / 8] & (0x80 >> (x % 8))) != 0) {
                    const int column = index * size_ + x;
                    bits[row * stripRow + column / 8] |= static_cast<BYTE>(0x80 >> (column % 8));
                }
            }
        }
    }
    return CreateBitmap(size_ * count, size_, 1, 1, bits.data());
}

}  // namespace

IconImageList::~IconImageList() {
    if (list_ != nullptr) {
        ImageList_Destroy(list_);
    }
}

void IconImageList::Load(const IconFileSet& files) {
    if (list_ == nullptr) {
        list_ = ImageList_Create(size_, size_, ILC_COLOR32 | ILC_MASK, static_cast<int>(kIconFiles.size()), 0);
    }
    // Pictures of the list's size go in as they are; others are scaled through an icon.
    PictureStrip strip(size_);
    for (const IconFile& file : kIconFiles) {
        if (const BITMAPINFOHEADER* picture = files.ExactPicture(file.imageId, size_)) {
            strip.Append(file.imageId, picture);
            continue;
        }
        HICON icon = files.NewIcon(file.imageId, size_);
        if (icon == nullptr) {
            continue;
        }
        strip.AddTo(list_, indices_);  // keeps the table's order
        const int index = ImageList_AddIcon(list_, icon);
        // The image list does not keep the icon handle, so it is destroyed here even when adding
        // failed.
        DestroyIcon(icon);
        if (index >= 0) {
            indices_[file.imageId] = index;
        }
    }
    // Adds the pictures gathered since the last scaled icon.
    strip.AddTo(list_, indices_);
}

int IconImageList::IndexOf(std::int16_t imageId) const {
    const auto found = indices_.find(imageId);
    return found == indices_.end() ? I_IMAGENONE : found->second;
}

std::wstring ProgramIconFolder() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    // Cuts after the last separator: "C:\App\tool.exe" becomes "C:\App\". Without a separator,
    // npos + 1 is 0 and the whole text goes.
    folder.erase(folder.find_last_of(L"\\/") + 1);
    return folder + WideFromAnsi(kIconFolder) + L"\\";
}

}  // namespace diag
