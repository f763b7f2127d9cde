#include "measure/win32/MeasureWindows.h"

namespace {

// Empty windows until the value list and the chart move in.
HWND CreateEmptyChild(HWND parent, const wchar_t* name) {
    static const bool registered = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        windowClass.lpszClassName = L"TarvexMeasureView";
        return RegisterClassW(&windowClass) != 0;
    }();
    if (!registered) {
        return nullptr;
    }
    return CreateWindowExW(0, L"TarvexMeasureView", name, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 0, 0,
                           parent, nullptr, GetModuleHandleW(nullptr), nullptr);
}

}  // namespace

HWND frmMeasure_Create(HWND parent) { return CreateEmptyChild(parent, L"frmMeasure"); }

HWND frmGraph_Create(HWND parent) { return CreateEmptyChild(parent, L"frmGraph"); }
