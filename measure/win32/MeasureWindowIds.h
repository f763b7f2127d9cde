// Control ids and window classes of the value list and chart windows, which a
// test driver finds them by.
#pragma once

namespace diag {

inline constexpr wchar_t kValueListWindowClass[] = L"TarvexValueList";
inline constexpr int kFlatEdit1Id = 1201;

inline constexpr wchar_t kGraphWindowClass[] = L"TarvexGraph";
inline constexpr int kPesgo1Id = 1211;
inline constexpr int kGroupBox1Id = 1212;
inline constexpr int kLabel1Id = 1213;
inline constexpr int kTxtTimeWindowId = 1214;

}  // namespace diag
