// frmGraph, the chart window: the chart Pesgo1 above the group box "x-Axis"
// with the time window field txtTimeWindow; Enter there applies its time window.
#pragma once

#include "base/win32/WindowBase.h"
#include "measure/Chart.h"
#include "measure/win32/ChartWindow.h"
#include "measure/win32/MeasureWindowIds.h"

#include <windows.h>

namespace diag {

class FrmGraph final : public WindowBase, public TimeWindowField {
public:
    HWND Create(HWND parent);
    ChartView& Chart() { return pesgo1View_; }

    // kDefaultTimeWindowText while the field is not there.
    std::string Text() const override;

private:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    static LRESULT CALLBACK TimeWindowProc(HWND field, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                           DWORD_PTR data);
    void Form_Load();
    void Form_Resize();
    void RepaintGroup() const;
    void Form_Unload();
    void EraseAroundChart(HDC dc) const;

    ChartWindow pesgo1View_;
    HWND pesgo1_ = nullptr;
    HWND groupBox1_ = nullptr;
    HWND txtTimeWindow_ = nullptr;
};

}  // namespace diag
