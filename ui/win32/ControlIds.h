// Stable ids of the program's windows and controls: the test driver and
// automation tools find the controls by them.
#pragma once

#define IDC_COMMANDBAR 1001  // CXCommandBars: the toolbar with the seven commands
#define IDC_STATUSBAR 1002
#define IDC_PROGRESS_HOST 1003   // picProgressbar, in status pane 10010
#define IDC_PROGRESSBAR 1004     // ProgressBar1
#define IDC_CLIENT_AREA 1005     // picClientArea
#define IDC_DOCK_PANE_BASE 1010  // + pane id 1..3
#define IDC_FRM_CHANNELS 1021
#define IDC_TREEVIEW1 1022
#define IDC_FRM_MEASURE 1023
#define IDC_FRM_GRAPH 1024

#define IDR_VERSION 1
