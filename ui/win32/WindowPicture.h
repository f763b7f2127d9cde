// A window's client area as it is drawn, for the clipboard and picture files.
#pragma once

#include <windows.h>

#include <filesystem>
#include <string>

namespace diag {

class WindowPicture {
public:
    WindowPicture() = default;
    ~WindowPicture();
    WindowPicture(const WindowPicture&) = delete;
    WindowPicture& operator=(const WindowPicture&) = delete;

    // Takes what the window shows now; false with fault set when it cannot.
    bool Take(HWND window, std::string& fault);
    // As a device-independent bitmap (CF_DIB).
    bool CopyToClipboard(HWND owner, std::string& fault) const;
    // As a PNG file (Windows Imaging Component).
    bool SavePng(const std::filesystem::path& path, std::string& fault) const;

private:
    HBITMAP bitmap_ = nullptr;  // 32 bits a pixel, bottom-up
    void* bits_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace diag
