/*
 * Shows text in a child window that behaves like a read-only edit: it scrolls, selects, copies and
 * answers a set of EM_ messages. The model holds the text, the caret, the selection and the scroll
 * position; the code here turns window messages into model calls and model changes into
 * invalidated rectangles. HandleMessage first carries out a clear that SetText left waiting, then
 * dispatches, with EditMessage and the default handling taking the rest. Code that moves the
 * caret, selection or scroll keeps one order: take a snapshot with Now(), change the model, then
 * let ShowChangesSince repaint the difference. Font metrics feed OnSize, which works out how many
 * lines fit.
 */
#include "measure/win32/TextView.h"

#include "base/win32/Clipboard.h"

#include <uxtheme.h>
#include <vsstyle.h>
#include <windowsx.h>

#include <algorithm>

namespace diag {

namespace {

constexpr wchar_t kTextViewClass[] = L"TarvexTextView";

// The ids start at 1 because TrackPopupMenu with TPM_RETURNCMD answers 0 when the menu is
// dismissed without a choice.
enum MenuCommand : UINT { kCopyCommand = 1, kSelectAllCommand };

// Private message that only wakes the window: HandleMessage takes a waiting clear before it looks
// at any message, so this one needs no work of its own.
constexpr UINT kTakePendingClear = WM_APP;

// The text stands off the border by a pixel all round, and shows only whole lines, as in an edit.
constexpr int kInset = 1;

// GetKeyState sets the high bit of its SHORT while the key is down, which makes the value
// negative. It tells the state as of the message being handled, not of this instant.
bool KeyDown(int key) { return GetKeyState(key) < 0; }

// The filled cbSize also matters to UpdateScrollBars, whose comparison includes it: a kept copy
// with cbSize still 0 differs from any real one and so gets sent.
SCROLLINFO ScrollInfo(UINT mask) {
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = mask;
    return info;
}

// Clamps an offset for the 16-bit halves of an EM_ answer.
WORD Low16(std::size_t value) { return static_cast<WORD>(std::min<std::size_t>(value, 0xFFFF)); }

}  // namespace

// WM_SIZE arrives during creation, before the font is sent, and OnSize divides by the model's line
// height, so the model needs a nonzero height from the start. The view keeps the font handle
// without taking ownership; a null font falls back to the system font.
HWND TextView::Create(HWND parent, int id, HFONT font) {
    // CS_DBLCLKS is what makes the system send WM_LBUTTONDBLCLK, on which selecting a word
    // depends.
    if (!RegisterBoundClass(kTextViewClass, COLOR_BTNFACE, CS_DBLCLKS)) {
        return nullptr;
    }
    HWND window = CreateBound(WS_EX_CLIENTEDGE, kTextViewClass, L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL,
                              parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)));
    if (window != nullptr) {
        SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    return window;
}

// Takes text in the ANSI code page. An empty text is put off rather than applied: when a poll
// clears and then refills the view with no message in between, the model sees a single replacement
// and only the lines that differ are repainted.
void TextView::SetText(const std::string& text) {
    if (window_ == nullptr) {
        return;
    }
    if (text.empty()) {
        // A message of its own brings the empty text, unless the poll's lines come first;
        // an invalidation would repaint every line at each poll.
        if (!pendingClear_) {
            PostMessageW(window_, kTakePendingClear, 0, 0);
        }
        pendingClear_ = true;
        return;
    }
    // The new text replaces the old one whole, so a waiting clear is dropped. A wake-up message
    // already posted then finds nothing to do.
    pendingClear_ = false;
    // No wider than the ANSI text: every UTF-16 unit stands for at least one byte.
    wide_.resize(text.size());
    // The answer is the number of UTF-16 units written, which can be less than the bytes given: a
    // two-byte character becomes one unit. A failed conversion answers 0 and leaves the view
    // empty.
    const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide_.data(),
                                           static_cast<int>(wide_.size()));
    wide_.resize(static_cast<std::size_t>(std::max(length, 0)));
    ReplaceText(wide_);
}

void TextView::TakePendingClear() {
    if (pendingClear_) {
        // Reset before the replacement, because updating the scroll bars can send messages back
        // into HandleMessage, which would otherwise take the same clear again.
        pendingClear_ = false;
        ReplaceText({});
    }
}

// Common end of SetText, WM_SETTEXT and a clear taken late. The text must stay valid for the call;
// the model reports which lines changed and from which x on, so that an unchanged part of the view
// keeps its pixels.
void TextView::ReplaceText(std::wstring_view text) {
    const Snapshot before = Now();
    const TextChange change = model_.Replace(text);
    if (change.lineCountChanged || change.widthChanged) {
        UpdateScrollBars();
    }
    // Now() is asked afresh because both Replace and a WM_SIZE caused by the scroll bars act on
    // the model. Once the scroll position has moved, every row shows something else and a partial
    // repaint would leave stale lines.
    if (Now().firstLine != before.firstLine || Now().scrollX != before.scrollX) {
        InvalidateRect(window_, nullptr, FALSE);
    } else {
        InvalidateLines(change.firstChanged, change.endChanged, change.changedX);
        ShowChangesSince(before);  // a selection cut short by shorter lines
    }
    UpdateCaret();
}

// Measures the font, hands the model its metrics and lays the view out again. The order counts:
// OnSize at the end uses the new line height and margin.
void TextView::OnSetFont(HFONT font) {
    font_ = font;
    HDC dc = GetDC(window_);
    HGDIOBJ previous = SelectObject(dc, font_ != nullptr ? font_ : GetStockObject(SYSTEM_FONT));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    // The average width of the letters, rounded, as dialog units and an edit's margins take it.
    constexpr wchar_t kLetters[] = L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    SIZE letters{};
    GetTextExtentPoint32W(dc, kLetters, 52, &letters);
    SelectObject(dc, previous);
    ReleaseDC(window_, dc);
    // The sum over 52 letters divided by 26 is twice the average, so adding 1 and halving rounds
    // to the nearest: 340 pixels give 13, then 14 / 2 = 7. The minimum of 1 keeps sideways
    // scrolling by a character from standing still.
    charWidth_ = std::max<int>(1, (letters.cx / 26 + 1) / 2);
    margin_ = kInset + charWidth_ / 2;  // as a read-only edit's margins go with its font
    // The model gets a function instead of a table. It reads font_ when called, through the
    // captured this, and selects the old font back before the DC is released.
    model_.SetMetrics(
        [this](wchar_t character) {
            HDC measuring = GetDC(window_);
            HGDIOBJ old = SelectObject(measuring, font_ != nullptr ? font_ : GetStockObject(SYSTEM_FONT));
            SIZE size{};
            GetTextExtentPoint32W(measuring, &character, 1, &size);
            SelectObject(measuring, old);
            ReleaseDC(window_, measuring);
            return static_cast<int>(size.cx);
        },
        metrics.tmHeight + metrics.tmExternalLeading);
    OnSize();
}

// The border as the visual style draws a read-only edit's, when a style is on.
void TextView::OnNcPaint(HRGN region) {
    // Without a theme the region passes through unchanged and the default handling paints the
    // whole frame.
    HRGN clip = region;
    if (theme_ != nullptr) {
        RECT bounds{};
        GetWindowRect(window_, &bounds);
        const int edgeX = GetSystemMetrics(SM_CXEDGE);
        const int edgeY = GetSystemMetrics(SM_CYEDGE);
        // What the default painting gets (the scroll bars) leaves the border out.
        clip = CreateRectRgn(bounds.left + edgeX, bounds.top + edgeY, bounds.right - edgeX, bounds.bottom - edgeY);
        // A region value of 1 means the whole frame is to be painted and is no real handle, so it
        // must not reach CombineRgn.
        if (region != reinterpret_cast<HRGN>(1)) {
            CombineRgn(clip, clip, region, RGN_AND);
        }
        // The regions above are in screen coordinates, but a window DC starts at the window's own
        // corner, so the bounds move to 0, 0 for drawing.
        OffsetRect(&bounds, -bounds.left, -bounds.top);
        HDC dc = GetWindowDC(window_);
        // Keeps the themed background on the border strip; it would otherwise cover the text and
        // the scroll bars too.
        ExcludeClipRect(dc, edgeX, edgeY, bounds.right - edgeX, bounds.bottom - edgeY);
        if (IsThemeBackgroundPartiallyTransparent(theme_, EP_EDITTEXT, ETS_READONLY)) {
            DrawThemeParentBackground(window_, dc, &bounds);
        }
        DrawThemeBackground(theme_, dc, EP_EDITTEXT, ETS_READONLY, &bounds, nullptr);
        ReleaseDC(window_, dc);
    }
    DefaultHandling(WM_NCPAINT, reinterpret_cast<WPARAM>(clip), 0);
    // Only the region made here is deleted; the one that came with the message is not ours.
    if (clip != region) {
        DeleteObject(clip);
    }
}

// Runs at creation and again at each theme change, so an older handle is closed first.
// OpenThemeData answers null when no visual style is on, which OnNcPaint takes as the sign to
// leave the border to the default painting.
void TextView::OpenTheme() {
    if (theme_ != nullptr) {
        CloseThemeData(theme_);
    }
    theme_ = OpenThemeData(window_, L"Edit");
}

void TextView::OnSize() {
    RECT client{};
    GetClientRect(window_, &client);
    // Counts whole lines only: a client height of 100 with lines of 16 gives (100 - 2) / 16 = 6,
    // and the 2 pixels left over go to the blank strip below. The maximum with 0 covers a window
    // too low for its insets.
    model_.SetViewSize(static_cast<std::size_t>(std::max(0L, client.bottom - 2 * kInset) / model_.LineHeight()),
                       client.right - 2 * Margin());
    // This can show or hide the horizontal bar, which resizes the client area and brings a nested
    // WM_SIZE back to OnSize.
    UpdateScrollBars();
    UpdateCaret();
    InvalidateRect(window_, nullptr, FALSE);
}

void TextView::OnPaint() {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window_, &paint);
    // The parent chooses the colours, as it does for a read-only edit.
    auto* brush = reinterpret_cast<HBRUSH>(SendMessageW(
        GetParent(window_), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(window_)));
    if (brush == nullptr) {
        brush = GetSysColorBrush(COLOR_BTNFACE);
    }
    // The parent sets these on the DC while answering WM_CTLCOLORSTATIC, so they are read after
    // the send. PaintLine sets them again for each row because drawing a selection changes them.
    const COLORREF text = GetTextColor(dc);
    const COLORREF background = GetBkColor(dc);
    HGDIOBJ previousFont = SelectObject(dc, font_ != nullptr ? font_ : GetStockObject(SYSTEM_FONT));
    RECT client{};
    GetClientRect(window_, &client);
    const int height = model_.LineHeight();
    // Rows wholly above the update rectangle are skipped: with lines of 16 and an update starting
    // at y 40, firstRow is 39 / 16 = 2 and top becomes 1 + 32 = 33.
    const std::size_t firstRow = static_cast<std::size_t>(std::max(0L, paint.rcPaint.top - kInset) / height);
    const std::size_t endLine = std::min(model_.LineCount(), model_.FirstLine() + model_.ViewLines());
    int top = kInset + static_cast<int>(firstRow) * height;
    for (std::size_t line = model_.FirstLine() + firstRow; line < endLine && top < paint.rcPaint.bottom;
         ++line, top += height) {
        const RECT row{std::max<int>(Margin(), paint.rcPaint.left), top,
                       std::min<int>(client.right - Margin(), paint.rcPaint.right), top + height};
        // Empty when the update touches nothing but the margin beside this row.
        if (row.left < row.right) {
            PaintLine(dc, line, row, text, background);
        }
    }
    // Nothing is erased beforehand, so these four strips must cover what the rows do not. If the
    // loop stopped at the bottom of the update rectangle, the strip below lies outside the paint
    // DC's clipping and leaves the lines there alone.
    const RECT above{0, 0, client.right, kInset};
    const RECT below{0, top, client.right, client.bottom};
    const RECT left{0, 0, Margin(), top};
    const RECT right{client.right - Margin(), 0, client.right, top};
    for (const RECT& part : {above, below, left, right}) {
        FillRect(dc, &part, brush);
    }
    SelectObject(dc, previousFont);
    EndPaint(window_, &paint);
}

// One row's part to be painted: the line's text on the background, its selected part
// over it in the selection's colours. The widths the model measured place every
// character, so that the picture and the hit tests agree; the characters left of the
// part are not drawn at all, those that a poll did not change mostly are.
void TextView::PaintLine(HDC dc, std::size_t line, const RECT& row, COLORREF text, COLORREF background) {
    const std::wstring_view characters = model_.Line(line);
    dx_.resize(characters.size());
    int x = Margin() - model_.ScrollX();
    std::size_t first = 0;
    for (std::size_t column = 0; column < characters.size(); ++column) {
        // Filled for every column, even the skipped ones, because PaintSelection reads the same
        // array from its own starting column.
        dx_[column] = model_.CharWidth(characters[column]);
        // Skips leading characters that end at or before the part's left edge. With a margin of 4,
        // a scroll of 20 and 7-pixel characters, x starts at -16, two characters are skipped and
        // drawing starts at x = -2 with the third, clipped at 4.
        if (x + dx_[column] <= row.left && first == column) {
            x += dx_[column];
            ++first;
        }
    }
    SetTextColor(dc, text);
    SetBkColor(dc, background);
    // ETO_OPAQUE fills the whole row rectangle with the background, so leftovers of a longer line
    // vanish, even when no characters remain to draw.
    ExtTextOutW(dc, x, row.top, ETO_OPAQUE | ETO_CLIPPED, &row, characters.data() + first,
                static_cast<UINT>(characters.size() - first), dx_.data() + first);
    if (focused_ && model_.HasSelection() && line >= model_.SelectionStart().line &&
        line <= model_.SelectionEnd().line) {
        PaintSelection(dc, line, row);
    }
}

// Relies on dx_ as PaintLine has just filled it for this same line, so it must not be called on
// its own.
void TextView::PaintSelection(HDC dc, std::size_t line, const RECT& row) {
    const std::wstring_view characters = model_.Line(line);
    const TextPosition start = model_.SelectionStart();
    const TextPosition end = model_.SelectionEnd();
    const std::size_t from = line == start.line ? start.column : 0;
    const std::size_t to = line == end.line ? end.column : characters.size();
    if (from >= to) {
        return;
    }
    const int left = Margin() - model_.ScrollX() + model_.ColumnX({line, from});
    const int right = Margin() - model_.ScrollX() + model_.ColumnX({line, to});
    const RECT selected{std::max<int>(row.left, left), row.top, std::min<int>(row.right, right), row.bottom};
    if (selected.right <= selected.left) {
        return;
    }
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
    // Starts at the selection's true left edge, even outside the row, so that the characters land
    // exactly on those already drawn; the rectangle clips the rest.
    ExtTextOutW(dc, left, row.top, ETO_OPAQUE | ETO_CLIPPED, &selected, characters.data() + from,
                static_cast<UINT>(to - from), dx_.data() + from);
}

// Answers whether the key was taken. Without Ctrl, A, C and Insert do nothing but still count as
// taken.
bool TextView::OnKeyDown(WPARAM key) {
    const bool control = KeyDown(VK_CONTROL);
    const bool shift = KeyDown(VK_SHIFT);
    const Snapshot before = Now();
    switch (key) {
    case VK_LEFT:
        model_.MoveCaret(control ? CaretMove::WordLeft : CaretMove::Left, shift);
        break;
    case VK_RIGHT:
        model_.MoveCaret(control ? CaretMove::WordRight : CaretMove::Right, shift);
        break;
    case VK_UP:
        model_.MoveCaret(CaretMove::Up, shift);
        break;
    case VK_DOWN:
        model_.MoveCaret(CaretMove::Down, shift);
        break;
    case VK_PRIOR:
        model_.MoveCaret(CaretMove::PageUp, shift);
        break;
    case VK_NEXT:
        model_.MoveCaret(CaretMove::PageDown, shift);
        break;
    case VK_HOME:
        model_.MoveCaret(control ? CaretMove::TextStart : CaretMove::LineStart, shift);
        break;
    case VK_END:
        model_.MoveCaret(control ? CaretMove::TextEnd : CaretMove::LineEnd, shift);
        break;
    case 'A':
        if (control) {
            model_.SelectAll();
        }
        break;
    case 'C':
    case VK_INSERT:
        if (control) {
            Copy();
        }
        break;
    default:
        return false;  // the menu key and the others go on to the default handling
    }
    ShowChangesSince(before);
    return true;
}

void TextView::OnMouseDown(LPARAM point, bool extend) {
    // Focus comes first: SetFocus delivers WM_SETFOCUS at once, which sets focused_, and
    // ShowChangesSince repaints a changed selection only with that set.
    SetFocus(window_);
    // With the capture, moves outside the window still arrive and the drag goes on there, until
    // WM_CAPTURECHANGED ends it.
    SetCapture(window_);
    selecting_ = true;
    const Snapshot before = Now();
    const POINT at = TextPoint(point);
    model_.PlaceCaretAt(at.x, at.y, extend);
    ShowChangesSince(before);
}

void TextView::OnMouseMove(LPARAM point) {
    if (!selecting_) {
        return;
    }
    const Snapshot before = Now();
    const POINT at = TextPoint(point);
    model_.PlaceCaretAt(at.x, at.y, true);
    ShowChangesSince(before);
}

void TextView::OnWheel(int delta, bool sideways) {
    const Snapshot before = Now();
    if (sideways) {
        // A full notch moves four average characters: 120 * 4 * 7 / 120 = 28 pixels at a width of
        // 7. A positive sideways delta means right, so it is added, while the upright one below is
        // negated.
        model_.ScrollToX(model_.ScrollX() + delta * 4 * charWidth_ / WHEEL_DELTA);
        ShowChangesSince(before);
        return;
    }
    // Fine wheels send parts of a notch, which are saved up: three deltas of 50 make 150, giving
    // one notch and leaving 30. Division towards zero makes this work the same in both directions.
    wheelDelta_ += delta;
    const int notches = wheelDelta_ / WHEEL_DELTA;
    wheelDelta_ -= notches * WHEEL_DELTA;
    // The usual three lines stay in force if the system setting cannot be read.
    UINT linesPerNotch = 3;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &linesPerNotch, 0);
    // WHEEL_PAGESCROLL is a marker with all bits set, not a count, so it is tested before the
    // value is used as a number of lines.
    const auto step = linesPerNotch == WHEEL_PAGESCROLL ? static_cast<std::ptrdiff_t>(model_.ViewLines())
                                                        : static_cast<std::ptrdiff_t>(linesPerNotch);
    model_.ScrollLines(-notches * step);
    ShowChangesSince(before);
}

// Works out the wanted position, in lines upright and in pixels sideways, and leaves its limits to
// the model: a line up at the very top asks for -1.
void TextView::OnScroll(int bar, WORD request) {
    const bool vertical = bar == SB_VERT;
    SCROLLINFO info = ScrollInfo(SIF_ALL);
    GetScrollInfo(window_, bar, &info);
    const int line = vertical ? 1 : charWidth_;
    const int page = static_cast<int>(std::max<UINT>(1, info.nPage));
    int position = info.nPos;
    switch (request) {
    case SB_LINEUP:
        position -= line;
        break;
    case SB_LINEDOWN:
        position += line;
        break;
    case SB_PAGEUP:
        position -= page;
        break;
    case SB_PAGEDOWN:
        position += page;
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        // Read from the scroll info because the message itself carries just 16 bits of the
        // position, too few for a long text.
        position = info.nTrackPos;
        break;
    case SB_TOP:
        position = info.nMin;
        break;
    case SB_BOTTOM:
        position = info.nMax;
        break;
    default:
        // Ends here for requests that ask for no movement, such as SB_ENDSCROLL.
        return;
    }
    const Snapshot before = Now();
    if (vertical) {
        model_.ScrollToLine(position);
    } else {
        model_.ScrollToX(position);
    }
    ShowChangesSince(before);
}

void TextView::OnContextMenu(LPARAM screenPoint) {
    POINT at{GET_X_LPARAM(screenPoint), GET_Y_LPARAM(screenPoint)};
    if (screenPoint == -1) {  // from the keyboard: at the caret
        at = ClientPointOf(model_.Caret());
        at.y += model_.LineHeight();
        ClientToScreen(window_, &at);
    }
    HMENU menu = CreatePopupMenu();
    if (menu == nullptr) {
        return;
    }
    AppendMenuW(menu, MF_STRING | (model_.HasSelection() ? MF_ENABLED : MF_GRAYED), kCopyCommand, L"&Copy\tCtrl+C");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, kSelectAllCommand, L"Select &All\tCtrl+A");
    // TPM_RETURNCMD hands the choice back as the result, and TPM_NONOTIFY keeps the menu from
    // sending notifications to the window.
    const auto chosen = static_cast<UINT>(
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, at.x, at.y, 0, window_, nullptr));
    DestroyMenu(menu);
    // Messages are still handled while the menu is open, so the text may have changed since the
    // item was enabled. Copy therefore checks the selection itself, and the snapshot for selecting
    // all is taken only now.
    if (chosen == kCopyCommand) {
        Copy();
    } else if (chosen == kSelectAllCommand) {
        const Snapshot before = Now();
        model_.SelectAll();
        ShowChangesSince(before);
    }
}

void TextView::OnFocus(bool gained) {
    focused_ = gained;
    if (gained) {
        // The system has one caret per message queue, so it is made on gaining the focus and
        // destroyed on losing it. It is placed before being shown, so it never appears at a stale
        // spot.
        CreateCaret(window_, nullptr, GetSystemMetrics(SM_CXBORDER), model_.LineHeight());
        UpdateCaret();
        ShowCaret(window_);
    } else {
        DestroyCaret();
    }
    // The selection shows only while the view has the focus, as in an edit.
    const TextPosition start = model_.SelectionStart();
    const TextPosition end = model_.SelectionEnd();
    if (model_.HasSelection()) {
        InvalidateLines(start.line, end.line + 1);
    }
}

void TextView::Copy() {
    if (!model_.HasSelection()) {
        return;
    }
    const std::wstring text = model_.SelectedText();
    // The size includes the terminating null that CF_UNICODETEXT requires: "ab" makes 3 * 2 = 6
    // bytes. The view points into text, which must outlive the clipboard call.
    const std::string_view bytes(reinterpret_cast<const char*>(text.c_str()), (text.size() + 1) * sizeof(wchar_t));
    std::string fault;
    if (!PutOnClipboard(window_, CF_UNICODETEXT, {bytes}, fault)) {
        MessageBeep(MB_ICONWARNING);  // as an edit does: the selection stays for another try
    }
}

TextView::Snapshot TextView::Now() const {
    return {model_.FirstLine(), model_.ScrollX(), model_.SelectionStart(), model_.SelectionEnd()};
}

// Second half of each change to the model. A moved scroll position repaints everything; otherwise
// a changed selection repaints its lines, and only with the focus, since it is not drawn without.
// The caret is placed in every case because it can move while neither of the others changes.
void TextView::ShowChangesSince(const Snapshot& before) {
    if (before.firstLine != model_.FirstLine() || before.scrollX != model_.ScrollX()) {
        UpdateScrollBars();
        InvalidateRect(window_, nullptr, FALSE);
    } else if (focused_ &&
               (before.selectionStart != model_.SelectionStart() || before.selectionEnd != model_.SelectionEnd())) {
        // The lines between the old and the new selection's ends.
        const auto [startLow, startHigh] = std::minmax(before.selectionStart.line, model_.SelectionStart().line);
        const auto [endLow, endHigh] = std::minmax(before.selectionEnd.line, model_.SelectionEnd().line);
        InvalidateLines(startLow, startHigh + 1);
        InvalidateLines(endLow, endHigh + 1);
    }
    UpdateCaret();
}

void TextView::InvalidateLines(std::size_t first, std::size_t end, int fromX) {
    const std::size_t shownFirst = std::max(first, model_.FirstLine());
    const std::size_t shownEnd = std::min(end, model_.FirstLine() + model_.ViewLines());
    if (shownFirst >= shownEnd) {
        return;
    }
    RECT client{};
    GetClientRect(window_, &client);
    const int height = model_.LineHeight();
    const int left = fromX > 0 ? std::max(0, Margin() + fromX - model_.ScrollX()) : 0;
    const RECT rows{left, kInset + static_cast<int>(shownFirst - model_.FirstLine()) * height, client.right,
                    kInset + static_cast<int>(shownEnd - model_.FirstLine()) * height};
    InvalidateRect(window_, &rows, FALSE);
}

void TextView::UpdateScrollBars() {
    // Always there upright, as in the edit before; sideways only while the lines are wider than the view.
    SCROLLINFO vertical = ScrollInfo(SIF_ALL | SIF_DISABLENOSCROLL);
    // The maximum is inclusive, hence the - 1. With 100 lines and 6 in view it is 99, and the
    // thumb stops at 99 - 6 + 1 = 94, which puts the last line at the bottom.
    vertical.nMax = static_cast<int>(model_.LineCount()) - 1;
    vertical.nPage = static_cast<UINT>(model_.ViewLines());
    vertical.nPos = static_cast<int>(model_.FirstLine());
    RECT client{};
    GetClientRect(window_, &client);
    SCROLLINFO horizontal = ScrollInfo(SIF_ALL);
    horizontal.nMax = model_.Width();  // one pixel more, for the caret at the widest line's end
    horizontal.nPage = static_cast<UINT>(std::max(0L, client.right - 2 * Margin()));
    horizontal.nPos = model_.ScrollX();
    // Unchanged values are not sent again, which spares the bars a redraw at each new text.
    const auto same = [](const SCROLLINFO& a, const SCROLLINFO& b) {
        return a.nMax == b.nMax && a.nPage == b.nPage && a.nPos == b.nPos && a.cbSize == b.cbSize;
    };
    if (!same(vertical, vertical_)) {
        vertical_ = vertical;
        SetScrollInfo(window_, SB_VERT, &vertical, TRUE);
    }
    if (!same(horizontal, horizontal_)) {
        // Stored before the call: showing or hiding this bar sends WM_SIZE, OnSize comes back
        // here, and the nested run must find the new values or it would send them once more.
        horizontal_ = horizontal;
        SetScrollInfo(window_, SB_HORZ, &horizontal, TRUE);
    }
}

POINT TextView::ClientPointOf(TextPosition position) {
    const auto row = static_cast<std::ptrdiff_t>(position.line) - static_cast<std::ptrdiff_t>(model_.FirstLine());
    return {Margin() + model_.ColumnX(position) - model_.ScrollX(),
            kInset + static_cast<int>(row) * model_.LineHeight()};
}

// The coordinates are signed and can be negative during a drag outside the window. The scroll
// offset is not added; that is left to the model, which holds it.
POINT TextView::TextPoint(LPARAM clientPoint) const {
    return {GET_X_LPARAM(clientPoint) - Margin(), GET_Y_LPARAM(clientPoint) - kInset};
}

void TextView::UpdateCaret() {
    // Without the focus the queue's caret may belong to another window, which this would move.
    if (focused_) {
        const POINT at = ClientPointOf(model_.Caret());
        SetCaretPos(at.x, at.y);
    }
}

// Lets callers treat the view as an edit control. Offsets count UTF-16 units from the start of the
// text.
LRESULT TextView::EditMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    const auto offsetOf = [&](TextPosition position) { return model_.OffsetOf(position); };
    switch (message) {
    case EM_GETSEL: {
        const std::size_t start = offsetOf(model_.SelectionStart());
        const std::size_t end = offsetOf(model_.SelectionEnd());
        if (wParam != 0) {
            *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(start);
        }
        if (lParam != 0) {
            *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(end);
        }
        // The packed answer has 16 bits for each end, so an offset of 70000 reads as 65535 there;
        // callers with longer texts need the pointers.
        return MAKELRESULT(Low16(start), Low16(end));
    }
    case EM_SETSEL: {
        const Snapshot before = Now();
        const auto start = static_cast<std::ptrdiff_t>(wParam);
        const auto end = static_cast<std::ptrdiff_t>(lParam);
        const std::size_t whole = model_.Text().size();
        // A negative start drops the selection and leaves the caret where it is. A negative end
        // means the end of the text, so 0 and -1 select everything.
        if (start < 0) {
            model_.Select(model_.Caret(), model_.Caret());
        } else {
            model_.Select(model_.PositionOf(static_cast<std::size_t>(start)),
                          model_.PositionOf(end < 0 ? whole : static_cast<std::size_t>(end)));
        }
        model_.ScrollCaretIntoView();
        ShowChangesSince(before);
        return 0;
    }
    case EM_GETFIRSTVISIBLELINE:
        return static_cast<LRESULT>(model_.FirstLine());
    case EM_GETLINECOUNT:
        return static_cast<LRESULT>(model_.LineCount());
    case EM_LINESCROLL: {
        const Snapshot before = Now();
        model_.ScrollLines(static_cast<std::ptrdiff_t>(lParam));
        // wParam counts characters, which the average width turns into pixels; lParam above counts
        // lines.
        model_.ScrollToX(model_.ScrollX() + static_cast<int>(wParam) * charWidth_);
        ShowChangesSince(before);
        return TRUE;
    }
    case EM_SCROLLCARET: {
        const Snapshot before = Now();
        model_.ScrollCaretIntoView();
        ShowChangesSince(before);
        return TRUE;
    }
    case EM_LINEINDEX: {
        // A negative line number stands for the caret's line. A number past the last line answers
        // -1.
        const std::size_t line = static_cast<int>(wParam) < 0 ? model_.Caret().line : wParam;
        return line < model_.LineCount() ? static_cast<LRESULT>(model_.LineStart(line)) : -1;
    }
    case EM_LINEFROMCHAR:
        return static_cast<LRESULT>(
            (static_cast<int>(wParam) < 0 ? model_.SelectionStart() : model_.PositionOf(wParam)).line);
    case EM_LINELENGTH:
        // wParam is a character offset within the line wanted, not a line number.
        return static_cast<LRESULT>(model_.Line(model_.PositionOf(wParam).line).size());
    case EM_POSFROMCHAR: {
        const POINT at = ClientPointOf(model_.PositionOf(wParam));
        // Each half holds a signed 16-bit coordinate, so a caller must widen it as signed to see
        // positions left of or above the view.
        return MAKELRESULT(static_cast<WORD>(at.x), static_cast<WORD>(at.y));
    }
    case EM_CHARFROMPOS: {
        const POINT at = TextPoint(lParam);
        const TextPosition hit = model_.PositionAt(at.x, at.y);
        return MAKELRESULT(Low16(offsetOf(hit)), Low16(hit.line));
    }
    default:
        return DefaultHandling(message, wParam, lParam);
    }
}

LRESULT TextView::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // Done before any dispatch, so that a message asking for the text, the selection or a paint
    // never meets lines that SetText has already cleared.
    TakePendingClear();
    switch (message) {
    case WM_SETFONT:
        OnSetFont(reinterpret_cast<HFONT>(wParam));
        if (LOWORD(lParam) != 0) {
            InvalidateRect(window_, nullptr, TRUE);
        }
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(font_);
    case WM_CREATE:
    case WM_THEMECHANGED:
        OpenTheme();
        return 0;
    case WM_NCPAINT:
        OnNcPaint(reinterpret_cast<HRGN>(wParam));
        return 0;
    case WM_DESTROY:
        if (theme_ != nullptr) {
            CloseThemeData(theme_);
            theme_ = nullptr;
        }
        return 0;
    case kTakePendingClear:
        return 0;  // taken above
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(model_.Text().size());
    case WM_GETTEXT: {
        if (wParam == 0 || lParam == 0) {
            return 0;
        }
        const std::wstring_view text = model_.Text();
        // wParam counts the buffer with its terminating null: room for 5 takes at most 4
        // characters of "abcdef", and the answer is 4.
        const std::size_t copied = std::min<std::size_t>(text.size(), wParam - 1);
        auto* target = reinterpret_cast<wchar_t*>(lParam);
        std::copy_n(text.data(), copied, target);
        target[copied] = L'\0';
        return static_cast<LRESULT>(copied);
    }
    case WM_SETTEXT:
        pendingClear_ = false;
        ReplaceText(lParam != 0 ? std::wstring_view(reinterpret_cast<const wchar_t*>(lParam)) : std::wstring_view());
        return TRUE;
    case WM_SIZE:
        OnSize();
        return 0;
    case WM_ERASEBKGND:
        return 1;  // the paint covers every pixel
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        OnFocus(message == WM_SETFOCUS);
        return 0;
    case WM_GETDLGCODE:
        // In a dialog this brings arrow keys and characters to the view, while Tab stays with the
        // dialog for moving on.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN:
        return OnKeyDown(wParam) ? 0 : DefaultHandling(message, wParam, lParam);
    case WM_LBUTTONDOWN:
        OnMouseDown(lParam, (wParam & MK_SHIFT) != 0);
        return 0;
    // The second press of a double click comes here instead of as WM_LBUTTONDOWN, so no drag
    // starts and moving the mouse leaves the selected word alone.
    case WM_LBUTTONDBLCLK: {
        const Snapshot before = Now();
        const POINT at = TextPoint(lParam);
        model_.SelectWordAt(model_.PositionAt(at.x, at.y));
        ShowChangesSince(before);
        return 0;
    }
    case WM_MOUSEMOVE:
        OnMouseMove(lParam);
        return 0;
    case WM_LBUTTONUP:
        if (selecting_) {
            // Releasing the capture sends WM_CAPTURECHANGED, which clears selecting_. A capture
            // lost to another window ends the drag the same way.
            ReleaseCapture();
        }
        return 0;
    case WM_CAPTURECHANGED:
        selecting_ = false;
        return 0;
    case WM_RBUTTONDOWN:
        // Takes the focus but leaves caret and selection alone, so that Copy in the menu that
        // follows still has the selected text.
        SetFocus(window_);
        return 0;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
        OnWheel(GET_WHEEL_DELTA_WPARAM(wParam), message == WM_MOUSEHWHEEL);
        return 0;
    case WM_VSCROLL:
    case WM_HSCROLL:
        OnScroll(message == WM_VSCROLL ? SB_VERT : SB_HORZ, LOWORD(wParam));
        return 0;
    case WM_CONTEXTMENU:
        OnContextMenu(lParam);
        return 0;
    case WM_COPY:
        Copy();
        return 0;
    case WM_SETCURSOR:
        // Over the scroll bars and the border the default handling picks the cursor.
        if (LOWORD(lParam) == HTCLIENT) {
            SetCursor(LoadCursorW(nullptr, IDC_IBEAM));
            return TRUE;
        }
        return DefaultHandling(message, wParam, lParam);
    default:
        return EditMessage(message, wParam, lParam);
    }
}

}  // namespace diag
