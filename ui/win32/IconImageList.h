// The shared image list: the icon files of the Icons folder, keyed by image id.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <map>
#include <string>

namespace diag {

class IconImageList {
public:
    explicit IconImageList(int size) : size_(size) {}
    ~IconImageList();
    IconImageList(const IconImageList&) = delete;
    IconImageList& operator=(const IconImageList&) = delete;

    // Loads every icon file that is there and readable; the others stay empty.
    void Load(const std::wstring& folder);
    HIMAGELIST Handle() const { return list_; }
    bool Empty() const { return indices_.empty(); }
    // The list index of an image id, I_IMAGENONE when it is not loaded.
    int IndexOf(std::int16_t imageId) const;
    // A new icon of the image at the given size, null when it is not loaded; the caller destroys it.
    HICON NewIcon(std::int16_t imageId, int size) const;

private:
    int size_;
    HIMAGELIST list_ = nullptr;
    std::map<std::int16_t, int> indices_;
    std::map<std::int16_t, std::wstring> files_;
};

// The folder "Icons" beside the program, with a trailing backslash.
std::wstring ProgramIconFolder();

}  // namespace diag
