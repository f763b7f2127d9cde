#include "ui/win32/IconImageList.h"

#include "device/win32/AnsiText.h"
#include "ui/CommandTable.h"

namespace diag {

namespace {

HICON LoadIconFile(const std::wstring& path, int size) {
    return static_cast<HICON>(LoadImageW(nullptr, path.c_str(), IMAGE_ICON, size, size, LR_LOADFROMFILE));
}

}  // namespace

IconImageList::~IconImageList() {
    if (list_ != nullptr) {
        ImageList_Destroy(list_);
    }
}

void IconImageList::Load(const std::wstring& folder) {
    if (list_ == nullptr) {
        list_ = ImageList_Create(size_, size_, ILC_COLOR32 | ILC_MASK, static_cast<int>(kIconFiles.size()), 0);
    }
    for (const IconFile& file : kIconFiles) {
        const std::wstring path = folder + WideFromAnsi(file.fileName);
        HICON icon = LoadIconFile(path, size_);
        if (icon == nullptr) {
            continue;
        }
        const int index = ImageList_AddIcon(list_, icon);
        DestroyIcon(icon);
        if (index >= 0) {
            indices_[file.imageId] = index;
            files_[file.imageId] = path;
        }
    }
}

int IconImageList::IndexOf(std::int16_t imageId) const {
    const auto found = indices_.find(imageId);
    return found == indices_.end() ? I_IMAGENONE : found->second;
}

HICON IconImageList::NewIcon(std::int16_t imageId, int size) const {
    const auto found = files_.find(imageId);
    return found == files_.end() ? nullptr : LoadIconFile(found->second, size);
}

std::wstring ProgramIconFolder() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    folder.erase(folder.find_last_of(L"\\/") + 1);
    return folder + WideFromAnsi(kIconFolder) + L"\\";
}

}  // namespace diag
