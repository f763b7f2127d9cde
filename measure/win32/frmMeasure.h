// frmMeasure, the value list window: FlatEdit1 fills it and shows the lines of
// the last poll. It also runs Timer1.
#pragma once

#include "base/win32/WindowBase.h"
#include "measure/ValueList.h"
#include "measure/win32/MeasureWindowIds.h"
#include "measure/win32/TextView.h"
#include "measure/win32/Timer1.h"

#include <windows.h>

namespace diag {

class FrmMeasure final : public WindowBase, public ValueListView {
public:
    HWND Create(HWND parent);
    PollTimerView& Timer() { return timer_; }

    void SetText(const std::string& text) override;

private:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void Form_Load();
    void Form_Resize();
    void Form_Unload();

    TextView flatEdit1View_;
    HWND flatEdit1_ = nullptr;
    HFONT font_ = nullptr;
    Timer1 timer_;
};

}  // namespace diag
