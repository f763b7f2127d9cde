// FlatEdit1: a multi-line text the user reads and scrolls but cannot change.
// Only the lines in view are drawn, so a poll of 640 lines costs the same as
// one of 20. It keeps its text itself and answers WM_GETTEXT from it.
#pragma once

#include <windows.h>

#include <cstddef>
#include <vector>

namespace diag {

class ValueText {
public:
    // The window shows this object's text until it is destroyed.
    HWND Create(HWND parent, int id, HFONT font);

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void SetText(const wchar_t* text);
    void Paint();
    void UpdateScrollBars();
    void Scroll(int bar, WORD request);
    void Wheel(short delta);

    HWND window_ = nullptr;
    HFONT font_ = nullptr;
    std::vector<wchar_t> text_{L'\0'};  // NUL-terminated
    std::vector<std::size_t> lineStarts_;  // index of each line's first character
    std::size_t longestLine_ = 0;          // index of the line with the most characters
    std::size_t shownLines_ = 0;           // the lines and longest line the scroll bars were set for
    std::size_t shownLongest_ = 0;
    int lineHeight_ = 13;
    int top_ = 0;   // first line in view
    int left_ = 0;  // pixels scrolled to the right
};

}  // namespace diag
