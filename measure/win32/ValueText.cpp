/*
 * Draws read-only lines of text in a window class of its own, with its own scrolling and text
 * messages. WindowProc ties the window to its ValueText object and passes it the messages it
 * handles. SetText splits the text into line starts, from which UpdateScrollBars and Paint work,
 * so text_, lineStarts_ and longestLine_ have to change together. Scroll and Wheel set top_ or
 * left_ without checking the range; UpdateScrollBars then clamps both, and the repaint shows the
 * result.
 */
#include "measure/win32/ValueText.h"

#include "ui/win32/WindowClass.h"

#include <windowsx.h>

#include <algorithm>
#include <cwchar>

namespace diag {

namespace {

constexpr wchar_t kValueTextClass[] = L"TarvexValueText";
constexpr int kMargin = 2;
constexpr int kWheelLines = 3;

ValueText* Of(HWND window) { return reinterpret_cast<ValueText*>(GetWindowLongPtrW(window, GWLP_USERDATA)); }

}  // namespace

HWND ValueText::Create(HWND parent, int id, HFONT font) {
    // Registered once per process, at the first call; if that fails, later calls return null as
    // well.
    static const bool registered = RegisterWindowClass(kValueTextClass, &ValueText::WindowProc, COLOR_WINDOW);
    if (!registered) {
        return nullptr;
    }
    // The font stays the caller's: nothing here deletes it, and measuring and painting select it
    // anew each time, so it has to outlive the window.
    font_ = font;
    return CreateWindowExW(WS_EX_CLIENTEDGE, kValueTextClass, L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, 0, 0,
                           0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr),
                           this);
}

// Line starts are indexes into text_, so they hold only until the next call. For "ab", CR LF, "cd"
// text_ has 7 characters with the NUL and lineStarts_ becomes 0 and 4. A null or empty text gives
// a single empty line.
void ValueText::SetText(const wchar_t* text) {
    const std::size_t length = text != nullptr ? std::wcslen(text) : 0;
    text_.assign(text, text + length);
    text_.push_back(L'\0');
    lineStarts_.assign(1, 0);
    longestLine_ = 0;
    // Ends one short of the NUL, so text_[i + 1] stays inside the text. Only the pair CR LF breaks
    // a line; a text that ends in it gets an empty last line.
    for (std::size_t i = 0; i + 1 < text_.size(); ++i) {
        if (text_[i] == L'\r' && text_[i + 1] == L'\n') {
            lineStarts_.push_back(i + 2);
        }
    }
    std::size_t longest = 0;
    for (std::size_t line = 0; line < lineStarts_.size(); ++line) {
        const std::size_t end = line + 1 < lineStarts_.size() ? lineStarts_[line + 1] : text_.size() - 1;
        if (end - lineStarts_[line] > longest) {
            longest = end - lineStarts_[line];
            longestLine_ = line;
        }
    }
    // A poll mostly writes as many lines of the same length as the last one: the
    // scroll bars then stay as they are, which saves the window system's round trips.
    if (lineStarts_.size() != shownLines_ || longest != shownLongest_) {
        shownLines_ = lineStarts_.size();
        shownLongest_ = longest;
        UpdateScrollBars();
    }
    InvalidateRect(window_, nullptr, FALSE);
}

// Measures the font and one line, the one SetText picked, so the cost does not grow with the
// number of lines. It also brings top_ and left_ back into range after a resize, a shorter text or
// a scroll request.
void ValueText::UpdateScrollBars() {
    RECT client{};
    GetClientRect(window_, &client);
    HDC dc = GetDC(window_);
    HGDIOBJ old = SelectObject(dc, font_);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    // At least 1, as it divides the client height below and is Paint's step from line to line.
    lineHeight_ = std::max<int>(metrics.tmHeight, 1);
    SIZE widest{};
    const std::size_t start = lineStarts_[longestLine_];
    const std::size_t end = longestLine_ + 1 < lineStarts_.size() ? lineStarts_[longestLine_ + 1] : text_.size() - 1;
    GetTextExtentPoint32W(dc, text_.data() + start, static_cast<int>(end - start), &widest);
    SelectObject(dc, old);
    ReleaseDC(window_, dc);

    const int linesInView = std::max<int>(client.bottom / lineHeight_, 1);
    // Keeps the last page full: with 640 lines and a client 265 pixels high at 13 per line, 20
    // whole lines fit and top_ ends at 620. The bar's range 0 to 639 with a page of 20 stops at
    // the same place.
    top_ = std::clamp(top_, 0, std::max<int>(static_cast<int>(lineStarts_.size()) - linesInView, 0));
    left_ = std::clamp(left_, 0, std::max<int>(widest.cx + 2 * kMargin - client.right, 0));
    SCROLLINFO vertical{sizeof(SCROLLINFO), SIF_ALL, 0, static_cast<int>(lineStarts_.size()) - 1,
                        static_cast<UINT>(linesInView), top_, 0};
    SetScrollInfo(window_, SB_VERT, &vertical, TRUE);
    SCROLLINFO horizontal{sizeof(SCROLLINFO), SIF_ALL, 0, widest.cx + 2 * kMargin,
                          static_cast<UINT>(std::max<LONG>(client.right, 1)), left_, 0};
    SetScrollInfo(window_, SB_HORZ, &horizontal, TRUE);
}

void ValueText::Paint() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window_, &paint);
    RECT client{};
    GetClientRect(window_, &client);
    // Drawn off screen and copied in one go: no flicker at every poll.
    HDC back = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, std::max<LONG>(client.right, 1), std::max<LONG>(client.bottom, 1));
    HGDIOBJ oldBitmap = SelectObject(back, bitmap);
    FillRect(back, &client, GetSysColorBrush(COLOR_WINDOW));
    HGDIOBJ oldFont = SelectObject(back, font_);
    SetBkMode(back, TRANSPARENT);
    SetTextColor(back, GetSysColor(COLOR_WINDOWTEXT));
    const int lines = static_cast<int>(lineStarts_.size());
    // Starts at the first line in view and stops below the client area; a line cut off by the
    // lower edge is still drawn.
    for (int line = top_, y = 0; line < lines && y < client.bottom; ++line, y += lineHeight_) {
        const std::size_t start = lineStarts_[static_cast<std::size_t>(line)];
        // The next line's start less 2 leaves out the CR LF, which TextOutW would draw as
        // characters; the last line ends before the NUL instead.
        std::size_t end = line + 1 < lines ? lineStarts_[static_cast<std::size_t>(line) + 1] - 2 : text_.size() - 1;
        TextOutW(back, kMargin - left_, y, text_.data() + start, static_cast<int>(end - start));
    }
    BitBlt(dc, 0, 0, client.right, client.bottom, back, 0, 0, SRCCOPY);
    // The DC's own font and bitmap go back in first, since the bitmap cannot be deleted while it
    // is selected.
    SelectObject(back, oldFont);
    SelectObject(back, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(back);
    EndPaint(window_, &paint);
}

void ValueText::Scroll(int bar, WORD request) {
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL};
    GetScrollInfo(window_, bar, &info);
    // The vertical bar counts lines and the horizontal one pixels, so a step sideways is as wide
    // as a line is high.
    const int line = bar == SB_VERT ? 1 : lineHeight_;
    int position = info.nPos;
    switch (request) {
        case SB_LINEUP: position -= line; break;
        case SB_LINEDOWN: position += line; break;
        case SB_PAGEUP: position -= static_cast<int>(info.nPage); break;
        case SB_PAGEDOWN: position += static_cast<int>(info.nPage); break;
        case SB_THUMBTRACK:
        // Taken from SCROLLINFO because the position in the message itself has only 16 bits.
        case SB_THUMBPOSITION: position = info.nTrackPos; break;
        case SB_TOP: position = info.nMin; break;
        // Beyond the last valid position on purpose: of 640 lines with 20 in view this asks for
        // 639, and UpdateScrollBars makes it 620.
        case SB_BOTTOM: position = info.nMax; break;
        default: return;
    }
    (bar == SB_VERT ? top_ : left_) = position;
    UpdateScrollBars();
    InvalidateRect(window_, nullptr, FALSE);
}

// A positive delta means the wheel was turned away from the user and moves up: one notch of 120
// takes 3 from top_.
void ValueText::Wheel(short delta) {
    top_ -= delta / WHEEL_DELTA * kWheelLines;
    UpdateScrollBars();
    InvalidateRect(window_, nullptr, FALSE);
}

LRESULT CALLBACK ValueText::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The object comes in as the last argument of CreateWindowExW. It is stored at this early
    // message so that those that follow, some sent before CreateWindowExW returns, find it.
    if (message == WM_NCCREATE) {
        auto* view = static_cast<ValueText*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        view->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(view));
    }
    ValueText* view = Of(window);
    // No object is tied to the window before WM_NCCREATE or after WM_NCDESTROY.
    if (view == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    switch (message) {
        case WM_SETTEXT:
            view->SetText(reinterpret_cast<const wchar_t*>(lParam));
            return TRUE;
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(view->text_.size() - 1);
        case WM_GETTEXT: {
            // At most wParam characters with the NUL, as an edit control answers.
            const std::size_t room = static_cast<std::size_t>(wParam);
            if (room == 0) {
                return 0;
            }
            // With room for 5 and a text of 6 characters, 4 are copied, the NUL follows and the
            // answer is 4.
            const std::size_t copied = std::min(room - 1, view->text_.size() - 1);
            auto* target = reinterpret_cast<wchar_t*>(lParam);
            std::copy_n(view->text_.data(), copied, target);
            target[copied] = L'\0';
            return static_cast<LRESULT>(copied);
        }
        case WM_SIZE:
            view->UpdateScrollBars();
            InvalidateRect(window, nullptr, FALSE);
            return 0;
        case WM_ERASEBKGND:
            // Claims the background as erased; Paint fills it off screen, and erasing here would
            // bring the flicker back.
            return 1;
        case WM_PAINT:
            view->Paint();
            return 0;
        case WM_VSCROLL:
        case WM_HSCROLL:
            view->Scroll(message == WM_VSCROLL ? SB_VERT : SB_HORZ, LOWORD(wParam));
            return 0;
        case WM_MOUSEWHEEL:
            view->Wheel(GET_WHEEL_DELTA_WPARAM(wParam));
            return 0;
        case WM_NCDESTROY:
            // Cuts the tie in both directions, so that a late message does not reach the object
            // through the window.
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            view->window_ = nullptr;
            return DefWindowProcW(window, message, wParam, lParam);
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace diag
