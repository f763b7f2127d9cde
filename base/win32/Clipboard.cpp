#include "base/win32/Clipboard.h"

#include <cstring>

namespace diag {

bool PutOnClipboard(HWND owner, UINT format, std::initializer_list<std::string_view> parts, std::string& fault) {
    std::size_t bytes = 0;
    for (const std::string_view part : parts) {
        bytes += part.size();
    }
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (memory == nullptr) {
        fault = "no memory for it";
        return false;
    }
    auto* target = static_cast<char*>(GlobalLock(memory));
    for (const std::string_view part : parts) {
        std::memcpy(target, part.data(), part.size());
        target += part.size();
    }
    GlobalUnlock(memory);
    if (!OpenClipboard(owner)) {
        GlobalFree(memory);
        fault = "the clipboard is in use by another program";
        return false;
    }
    EmptyClipboard();
    // Once placed, the memory is the clipboard's.
    const bool placed = SetClipboardData(format, memory) != nullptr;
    CloseClipboard();
    if (!placed) {
        GlobalFree(memory);
        fault = "the clipboard does not take it";
    }
    return placed;
}

}  // namespace diag
