// Dialog template and control ids of the recorded channels' choice, and the window
// class of the progress window while a file is read: a test driver finds them by these.
#pragma once

#include <windows.h>

#define IDD_RecordedChannels 3300
#define IDC_RECORDED_CHANNEL_LIST 3301
#define IDC_RECORDED_CHANNEL_LABEL 3302

#ifndef RC_INVOKED
inline constexpr wchar_t kReadingWindowClass[] = L"TarvexReadingProgress";
inline constexpr int kReadingProgressId = 3310;
inline constexpr int kReadingTextId = 3311;
#endif
