// Pesgo1, the chart window: paints TheChart over its kept background and
// answers the messages of ChartMessages.h. A click gives it the focus; Space
// then pauses and resumes the picture, the arrow keys move the read-out cursor,
// which the mouse puts over the plot.
#pragma once

#include "base/win32/WindowBase.h"
#include "measure/ChartModel.h"
#include "measure/win32/ChartBackground.h"
#include "measure/win32/ChartPainter.h"
#include "measure/win32/PixelBitmap.h"

#include <windows.h>

#include <optional>
#include <string>

namespace diag {

class ChartWindow final : public WindowBase, public ChartView {
public:
    HWND Create(HWND parent, int id);

    void RefreshRequested() override;

private:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void Form_Paint();
    void Form_KeyDown(WPARAM key, LPARAM flags);
    void Form_MouseMove(POINT at);
    void Form_MouseLeave();
    void Form_Unload();
    bool AnswerReader(UINT message, LRESULT& answer) const;
    LRESULT PlotHeight() const;
    void KeepFonts();

    ChartBackground background_;
    PixelBitmap frame_;  // the background with the curve, copied to the window
    ChartCurveCaches curves_;
    ChartLayout layout_;  // of the last paint, for the mouse
    ChartScales scales_;
    std::optional<POINT> mouse_;  // where the mouse last moved to over the chart
    ChartFonts fonts_;
    std::string fontFace_;
    std::string shownCaption_;
};

}  // namespace diag
