// What the driver and the probe DLL in the program agree on: the message that asks the
// probe's hook to run one of its functions (wParam) on a block in the program's memory
// (lParam).
#pragma once

#include <windows.h>

namespace e2e {

inline constexpr char kProbeDll[] = "tarvexdiag_menuprobe.dll";
inline constexpr char kProbeHook[] = "ProbeHook@12";

enum class ProbeFunction : WPARAM { ReadPictureSize, ReadPopupMenu };

inline UINT ProbeMessage() { return RegisterWindowMessageW(L"tarvexdiag_test_probe"); }

}  // namespace e2e
