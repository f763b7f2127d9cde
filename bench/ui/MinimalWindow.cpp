// The yardstick of the timing tool: the least a Win32 window program does.
#include "AnchorWindow.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
    return bench::RunAnchorWindow(instance, L"MinimalWindow", COLOR_WINDOW, WS_OVERLAPPEDWINDOW, showCommand,
                                  [](HWND) {});
}
