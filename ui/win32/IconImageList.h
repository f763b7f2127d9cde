// The shared image list: the icons of the Icons folder at one size, keyed by image id.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <cstdint>
#include <map>
#include <string>

namespace diag {

class IconFileSet;

class IconImageList {
public:
    explicit IconImageList(int size) : size_(size) {}
    ~IconImageList();
    IconImageList(const IconImageList&) = delete;
    IconImageList& operator=(const IconImageList&) = delete;

    // Adds every icon of the set, in the order of the icon table; missing ones stay empty.
    void Load(const IconFileSet& files);
    HIMAGELIST Handle() const { return list_; }
    bool Empty() const { return indices_.empty(); }
    // The list index of an image id, I_IMAGENONE when it is not loaded.
    int IndexOf(std::int16_t imageId) const;

private:
    int size_;
    HIMAGELIST list_ = nullptr;
    std::map<std::int16_t, int> indices_;
};

// The folder "Icons" beside the program, with a trailing backslash.
std::wstring ProgramIconFolder();

}  // namespace diag
