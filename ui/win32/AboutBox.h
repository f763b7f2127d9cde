// "About tarvexdiag": the program's version and the device library it loaded. The
// library's path stands on a line of its own, whole where the box can be wide enough
// (up to three quarters of the screen), else shortened in its middle; "Copy Path" puts
// the whole path on the clipboard.
#pragma once

#include <windows.h>

#include <string>

namespace diag {

struct AboutText {
    std::wstring program;  // lines of the program: name, caption, version
    std::wstring libraryLabel;
    std::wstring libraryPath;  // empty: no library loaded
    std::wstring library;      // lines of the library: version, which library it is
};

// Modal, owned by owner; returns when it has closed.
void ShowAboutBox(HWND owner, const AboutText& text);

// Control ids, by which a test finds them.
inline constexpr int kAboutProgramId = 1301;
inline constexpr int kAboutLibraryLabelId = 1302;
inline constexpr int kAboutLibraryPathId = 1303;
inline constexpr int kAboutLibraryId = 1304;
inline constexpr int kAboutCopyPathId = 1305;

}  // namespace diag
