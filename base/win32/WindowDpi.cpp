/*
 * Finds the DPI for a window and scales pixel sizes by it. WindowDpi asks user32 first and falls
 * back to the system's DPI, which itself falls back to kDesignDpi, so callers get a nonzero value
 * as long as that constant is one.
 */
#include "base/win32/WindowDpi.h"

namespace diag {

namespace {

using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);

// Looked up at run time: the program also runs on Windows versions without it.
GetDpiForWindowFunction GetDpiForWindowOfUser32() {
    // Looked up on the first call; a null result is kept too.
    static const auto function = reinterpret_cast<GetDpiForWindowFunction>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    return function;
}

unsigned ScreenDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
    if (screen != nullptr) {
        ReleaseDC(nullptr, screen);
    }
    return dpi > 0 ? static_cast<unsigned>(dpi) : kDesignDpi;
}

}  // namespace

unsigned SystemDpi() {
    static const unsigned dpi = ScreenDpi();
    return dpi;
}

unsigned WindowDpi(HWND window) {
    if (const auto getDpiForWindow = GetDpiForWindowOfUser32(); getDpiForWindow != nullptr && window != nullptr) {
        // GetDpiForWindow returns 0 for an invalid window handle.
        if (const UINT dpi = getDpiForWindow(window); dpi != 0) {
            return dpi;
        }
    }
    return SystemDpi();
}

int ScaledForWindow(HWND window, int pixelsAt96) { return ScaledForDpi(pixelsAt96, WindowDpi(window)); }

}  // namespace diag
