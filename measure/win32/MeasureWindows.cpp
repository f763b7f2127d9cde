#include "measure/win32/MeasureWindows.h"

#include "measure/win32/frmGraph.h"
#include "measure/win32/frmMeasure.h"

namespace {

// The program's one value list and one chart window.
diag::FrmMeasure valueListWindow;
diag::FrmGraph graphWindow;

}  // namespace

HWND frmMeasure_Create(HWND parent) { return valueListWindow.Create(parent); }

HWND frmGraph_Create(HWND parent) { return graphWindow.Create(parent); }

diag::MeasureViews MeasureWindowViews() {
    return {&valueListWindow, &valueListWindow.Timer(), &graphWindow.Chart(), &graphWindow};
}
