// frmGraph, the chart window: the chart Pesgo1 above the group box "x-Axis"
// with the time window field txtTimeWindow; Enter there sets the chart up anew.
#pragma once

#include "measure/Chart.h"
#include "measure/win32/MeasureWindowIds.h"

#include <windows.h>

namespace diag {

class FrmGraph : public TimeWindowField {
public:
    static HWND Create(HWND parent);

    std::string Text() const override;

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK TimeWindowProc(HWND field, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                           DWORD_PTR data);
    void Form_Load(HWND window);
    void Form_Resize();
    void Form_Unload();
    void EraseAroundChart(HDC dc) const;

    HWND window_ = nullptr;
    HWND pesgo1_ = nullptr;
    HWND groupBox1_ = nullptr;
    HWND txtTimeWindow_ = nullptr;
};

}  // namespace diag
