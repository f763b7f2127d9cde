#include "measure/win32/MeasureWindows.h"

#include "measure/win32/frmGraph.h"
#include "measure/win32/frmMeasure.h"

namespace {

// The program's one value list and one chart window: windows of the Windows program, which
// the program state's views point at and its reset drops.
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
diag::FrmMeasure valueListWindow;
diag::FrmGraph graphWindow;
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

}  // namespace

HWND frmMeasure_Create(HWND parent) { return valueListWindow.Create(parent); }

HWND frmGraph_Create(HWND parent) { return graphWindow.Create(parent); }

diag::MeasureViews MeasureWindowViews() {
    return {&valueListWindow, &valueListWindow.Timer(), &graphWindow.Chart(), &graphWindow};
}
