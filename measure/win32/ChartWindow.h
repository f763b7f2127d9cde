// Pesgo1, the chart window: paints TheChart double-buffered and answers the
// messages of ChartMessages.h.
#pragma once

#include "measure/ChartModel.h"
#include "measure/win32/ChartPainter.h"

#include <windows.h>

#include <string>

namespace diag {

class ChartWindow : public ChartView {
public:
    static HWND Create(HWND parent, int id);

    void RefreshRequested() override;

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Form_Load(HWND window);
    void Form_Paint();
    void Form_Unload();
    bool AnswerReader(UINT message, LRESULT& answer) const;
    void KeepBackBuffer(int width, int height);
    void KeepFonts();

    HWND window_ = nullptr;
    HDC backDc_ = nullptr;
    HBITMAP backBitmap_ = nullptr;
    HGDIOBJ oldBitmap_ = nullptr;
    SIZE backSize_{};
    ChartFonts fonts_;
    std::string fontFace_;
    std::string shownCaption_;
};

}  // namespace diag
