// The value list and chart windows that the main window hosts in its panes.
#pragma once

#include "measure/MeasureViews.h"

#include <windows.h>

// Child windows of the given parent (WS_CHILD, no border).
HWND frmMeasure_Create(HWND parent);
HWND frmGraph_Create(HWND parent);

// Their views for the program, there before and after the windows.
diag::MeasureViews MeasureWindowViews();
