// Pesgo1, the chart window: paints TheChart over its kept background and
// answers the messages of ChartMessages.h. A click gives it the focus; Space
// then pauses and resumes the picture.
#pragma once

#include "measure/ChartModel.h"
#include "measure/win32/ChartBackground.h"
#include "measure/win32/ChartPainter.h"
#include "measure/win32/PixelBitmap.h"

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
    void Form_KeyDown(WPARAM key, LPARAM flags);
    void Form_Unload();
    bool AnswerReader(UINT message, LRESULT& answer) const;
    void KeepFonts();

    HWND window_ = nullptr;
    ChartBackground background_;
    PixelBitmap frame_;  // the background with the curve, copied to the window
    ChartCurveCaches curves_;
    ChartFonts fonts_;
    std::string fontFace_;
    std::string shownCaption_;
};

}  // namespace diag
