// frmMeasure, the value list window: FlatEdit1 fills it and shows the lines of
// the last poll. It also runs Timer1.
#pragma once

#include "measure/ValueList.h"
#include "measure/win32/MeasureWindowIds.h"
#include "measure/win32/Timer1.h"
#include "measure/win32/ValueEdit.h"

#include <windows.h>

#include <memory>

namespace diag {

class FrmMeasure : public ValueListView {
public:
    static HWND Create(HWND parent);

    void SetText(const std::string& text) override;

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Form_Load(HWND window);
    void Form_Resize();
    void Form_Unload();

    HWND window_ = nullptr;
    ValueEdit flatEdit1View_;
    HWND flatEdit1_ = nullptr;
    HFONT font_ = nullptr;
    std::unique_ptr<Timer1> timer_;
};

}  // namespace diag
