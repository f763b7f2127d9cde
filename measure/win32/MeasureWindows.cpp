#include "measure/win32/MeasureWindows.h"

#include "measure/win32/frmGraph.h"
#include "measure/win32/frmMeasure.h"

HWND frmMeasure_Create(HWND parent) { return diag::FrmMeasure::Create(parent); }

HWND frmGraph_Create(HWND parent) { return diag::FrmGraph::Create(parent); }
