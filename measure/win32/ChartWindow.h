// Pesgo1, the chart window: paints TheChart over its kept background and
// answers the messages of ChartMessages.h. It is a tab stop; a click gives it the
// focus too, which a frame round it shows. With the focus, Space pauses and resumes
// the picture and the arrow keys move the read-out cursor, which the mouse puts over
// the plot. Paused or showing a recording, the mouse wheel zooms the time axis and a
// drag pans it; a double click on the plot goes back to the live window (the whole recording).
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
    bool HasOverlay() const;  // points (with the read-out cursor) or the focus mark over the background
    void Form_KeyDown(WPARAM key, LPARAM flags);
    void Form_MouseMove(POINT at);
    void Form_MouseLeave();
    void Form_MouseDown(POINT at, LONG time);
    void Form_MouseUp();
    void Form_MouseWheel(POINT screen, short delta);
    bool IsDoubleClick(POINT at, LONG time) const;
    double SecondsPerPixel() const;
    void Form_Unload();
    bool AnswerReader(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& answer);
    LRESULT WriteShownText(WPARAM which, LPARAM buffer);
    static LRESULT PointPart(bool time, WPARAM curve, LPARAM index);
    ChartLayout CurrentLayout();
    LRESULT PlotHeight();
    LRESULT TimeAxisEnd(WPARAM end);
    void KeepFonts();
    ChartLayout LayOut(HDC dc, const RECT& client);

    ChartBackground background_;
    PixelBitmap frame_;  // the background with what goes over it, copied to the window
    ChartCurveCaches curves_;
    ChartLayout layout_;  // of the last paint, for the mouse
    ChartScales scales_;
    std::optional<POINT> mouse_;     // where the mouse last moved to over the chart
    std::optional<POINT> dragFrom_;  // the pan's last mouse position while the button is down
    POINT lastDown_{};
    std::optional<LONG> lastDownTime_;
    ChartFonts fonts_;
    std::string fontFace_;
    std::string shownCaption_;
};

}  // namespace diag
