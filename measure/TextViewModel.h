// The model of a read-only text view: the text as it was handed over, its lines
// (broken at CR LF only, as a multi-line edit breaks them), the lines' widths, the
// selection and the scroll position. A new text replaces the old one in place and
// tells which lines changed, so that a view draws only what it shows and what
// changed; nothing is laid out beyond the lines' widths.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace diag {

struct TextPosition {
    std::size_t line = 0;
    std::size_t column = 0;  // characters from the line's start
    bool operator==(const TextPosition& other) const { return line == other.line && column == other.column; }
    bool operator!=(const TextPosition& other) const { return !(*this == other); }
    bool operator<(const TextPosition& other) const {
        return line < other.line || (line == other.line && column < other.column);
    }
};

enum class CaretMove {
    Left,
    Right,
    WordLeft,
    WordRight,
    Up,
    Down,
    PageUp,
    PageDown,
    LineStart,
    LineEnd,
    TextStart,
    TextEnd
};

// What a replacement changed: the lines [firstChanged, endChanged) differ from before,
// none of them left of changedX (pixels from the lines' start).
struct TextChange {
    std::size_t firstChanged = 0;
    std::size_t endChanged = 0;
    int changedX = 0;
    bool lineCountChanged = false;
    bool widthChanged = false;
    bool Any() const { return firstChanged != endChanged || lineCountChanged; }
};

class TextViewModel {
public:
    // Pixel widths of single characters, asked once per character and kept.
    using CharWidthFunction = std::function<int(wchar_t)>;

    TextViewModel();

    // New metrics (another font or DPI): every line's width is measured anew.
    void SetMetrics(CharWidthFunction charWidth, int lineHeight);
    // The lines that fit the view and the width it shows of them, in pixels.
    void SetViewSize(std::size_t fullLines, int width);

    // Scroll position and selection stay where the lines stay; past the end they move to it.
    TextChange Replace(std::wstring_view text);

    std::wstring_view Text() const { return text_; }
    std::size_t LineCount() const { return lineStarts_.size(); }
    std::wstring_view Line(std::size_t line) const;
    std::size_t LineStart(std::size_t line) const { return lineStarts_[line]; }
    int LineHeight() const { return lineHeight_; }
    int Width() const { return widestLine_; }  // of the widest line
    int CharWidth(wchar_t character);
    int ColumnX(TextPosition position);
    // The column whose left edge is nearest to x (pixels from the line's start).
    std::size_t ColumnAt(std::size_t line, int x);

    // Offsets count characters of the whole text, CR LF as two.
    std::size_t OffsetOf(TextPosition position) const;
    TextPosition PositionOf(std::size_t offset) const;

    // Selection: from the anchor to the caret, either way round.
    TextPosition Anchor() const { return anchor_; }
    TextPosition Caret() const { return caret_; }
    TextPosition SelectionStart() const { return std::min(anchor_, caret_); }
    TextPosition SelectionEnd() const { return std::max(anchor_, caret_); }
    bool HasSelection() const { return anchor_ != caret_; }
    std::wstring SelectedText() const;
    void Select(TextPosition anchor, TextPosition caret);
    void SelectAll();
    void SelectWordAt(TextPosition position);
    // Moves the caret; with extend the anchor stays, else it follows. The view scrolls to the caret.
    void MoveCaret(CaretMove move, bool extend);
    // The position nearest to a point of the view (pixels from its text area's top left).
    TextPosition PositionAt(int x, int y);
    // The caret to that position.
    void PlaceCaretAt(int x, int y, bool extend);

    // Scrolling: the first line shown and the pixels scrolled to the left.
    std::size_t FirstLine() const { return firstLine_; }
    int ScrollX() const { return scrollX_; }
    std::size_t ViewLines() const { return viewLines_; }
    std::size_t LastFirstLine() const;
    int LastScrollX() const;
    void ScrollToLine(std::ptrdiff_t line);
    void ScrollLines(std::ptrdiff_t lines) { ScrollToLine(static_cast<std::ptrdiff_t>(firstLine_) + lines); }
    void ScrollToX(int x);
    void ScrollCaretIntoView();

private:
    TextPosition Clamped(TextPosition position) const;
    TextPosition Moved(TextPosition from, CaretMove move);
    int MeasureLine(std::size_t line);
    void MeasureAllLines();

    std::wstring text_;
    std::vector<std::size_t> lineStarts_;
    std::wstring previous_;  // the text before, and its line starts
    std::vector<std::size_t> previousStarts_;
    std::vector<int> lineWidths_;
    int widestLine_ = 0;

    CharWidthFunction measureChar_;
    std::vector<std::uint16_t> charWidths_;  // of the characters below 0x10000 measured so far
    int lineHeight_ = 1;

    std::size_t viewLines_ = 1;
    int viewWidth_ = 0;
    std::size_t firstLine_ = 0;
    int scrollX_ = 0;

    TextPosition anchor_;
    TextPosition caret_;
    int caretX_ = 0;  // kept while moving up and down through shorter lines
};

}  // namespace diag
