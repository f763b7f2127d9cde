/*
 * Keeps a text as lines with their widths, and works out caret, selection and scrolling over it
 * without drawing anything. Replace splits the text, measures the lines that differ and reports
 * the range to redraw. Caret moves and clicks go through ColumnX and ColumnAt, which turn columns
 * into x and back by a shared cache of character widths. lineStarts_ and lineWidths_ hold one
 * entry per line and are never empty, which the searches for the widest line rely on. A new text,
 * new metrics or a new view size can lower the scroll limits, so each clamps the scroll position
 * again.
 */
#include "measure/TextViewModel.h"

#include <algorithm>
#include <cwctype>
#include <limits>
#include <type_traits>

namespace diag {

namespace {

constexpr std::wstring_view kLineBreak = L"\r\n";
constexpr std::uint16_t kNotMeasured = 0xFFFF;

bool IsWordCharacter(wchar_t character) { return !std::iswspace(static_cast<wint_t>(character)); }

}  // namespace

// An empty text is one empty line, hence the single 0 in both vectors. Widths of 1 serve until
// SetMetrics is called again, so that measuring works from the start.
TextViewModel::TextViewModel() : lineStarts_{0}, lineWidths_{0} {
    SetMetrics([](wchar_t) { return 1; }, 1);
}

void TextViewModel::SetMetrics(CharWidthFunction charWidth, int lineHeight) {
    measureChar_ = std::move(charWidth);
    // The cache has to be emptied before the lines are measured, or they would keep widths of the
    // former function.
    charWidths_.assign(0x10000, kNotMeasured);
    // At least 1, as PositionAt divides by it.
    lineHeight_ = std::max(1, lineHeight);
    MeasureAllLines();
    ScrollToX(scrollX_);
}

void TextViewModel::SetViewSize(std::size_t fullLines, int width) {
    viewLines_ = std::max<std::size_t>(1, fullLines);
    viewWidth_ = std::max(0, width);
    // Scrolling to where the view already stands clamps it to the new limits.
    ScrollToLine(static_cast<std::ptrdiff_t>(firstLine_));
    ScrollToX(scrollX_);
}

TextChange TextViewModel::Replace(std::wstring_view text) {
    // The old text and its line starts are kept aside to find the lines that changed.
    previous_.swap(text_);
    text_.assign(text);
    previousStarts_.swap(lineStarts_);
    lineStarts_.clear();
    lineStarts_.push_back(0);
    // "ab\r\ncd" gives the starts 0 and 4, and Line takes the two characters of the break off
    // again. A break at the very end adds an empty last line; a lone CR or LF ends none.
    for (std::size_t at = text_.find(kLineBreak); at != text_.npos; at = text_.find(kLineBreak, at + 2)) {
        lineStarts_.push_back(at + 2);
    }
    const auto previousLine = [&](std::size_t line) {
        const std::size_t start = previousStarts_[line];
        const std::size_t end = line + 1 < previousStarts_.size() ? previousStarts_[line + 1] - 2 : previous_.size();
        return std::wstring_view(previous_).substr(start, end - start);
    };

    TextChange change;
    change.lineCountChanged = previousStarts_.size() != lineStarts_.size();
    const std::size_t kept = std::min(previousStarts_.size(), lineStarts_.size());
    std::size_t firstChanged = kept;
    std::size_t lastChanged = 0;
    // Lines that went leave their whole rows to be cleared.
    int changedX = previousStarts_.size() > lineStarts_.size() ? 0 : std::numeric_limits<int>::max();
    // Lines are compared by number, and an equal one keeps its width unmeasured. After an
    // insertion at the top, the lines below are compared with different old ones.
    lineWidths_.resize(lineStarts_.size());
    for (std::size_t line = 0; line < lineStarts_.size(); ++line) {
        const std::wstring_view now = Line(line);
        std::size_t sameColumns = 0;
        if (line < kept) {
            const std::wstring_view before = previousLine(line);
            if (now == before) {
                continue;
            }
            // From "300 Hz" to "310 Hz" one column is the same, so with characters 8 wide changedX
            // is 8, counted from the line's start without the scrolling.
            sameColumns = static_cast<std::size_t>(
                std::mismatch(now.begin(), now.end(), before.begin(), before.end()).first - now.begin());
        }
        firstChanged = std::min(firstChanged, line);
        lastChanged = line;
        changedX = std::min(changedX, ColumnX({line, sameColumns}));
        lineWidths_[line] = MeasureLine(line);
    }
    change.changedX = changedX == std::numeric_limits<int>::max() ? 0 : changedX;
    change.firstChanged = firstChanged;
    // With another number of lines, all from the first change to the end of the longer text counts
    // as changed. endChanged is one past the last such line.
    change.endChanged = change.lineCountChanged ? std::max(previousStarts_.size(), lineStarts_.size())
                                                : (firstChanged < kept ? lastChanged + 1 : firstChanged);
    const int widest = *std::max_element(lineWidths_.begin(), lineWidths_.end());
    change.widthChanged = widest != widestLine_;
    widestLine_ = widest;

    // Anchor and caret stay at their line and column, not with the words they stood in, and move
    // only where the new text is too short for them.
    anchor_ = Clamped(anchor_);
    caret_ = Clamped(caret_);
    ScrollToLine(static_cast<std::ptrdiff_t>(firstLine_));
    ScrollToX(scrollX_);
    return change;
}

// line must be below LineCount(). The view points into text_, so it must not be used after the
// next Replace.
std::wstring_view TextViewModel::Line(std::size_t line) const {
    const std::size_t start = lineStarts_[line];
    const std::size_t end = line + 1 < lineStarts_.size() ? lineStarts_[line + 1] - 2 : text_.size();
    return std::wstring_view(text_).substr(start, end - start);
}

int TextViewModel::CharWidth(wchar_t character) {
    // wchar_t is signed on some platforms, and 32 bits wide on some; a character beyond the table
    // is measured anew each time.
    const std::size_t index = static_cast<std::make_unsigned_t<wchar_t>>(character);
    if (index >= charWidths_.size()) {
        return measureChar_(character);
    }
    if (charWidths_[index] == kNotMeasured) {
        // Held to 65534 at most, so that no measured width reads as kNotMeasured.
        charWidths_[index] = static_cast<std::uint16_t>(std::clamp(measureChar_(character), 0, kNotMeasured - 1));
    }
    return charWidths_[index];
}

// A column past the line's end gives the x of its end.
int TextViewModel::ColumnX(TextPosition position) {
    const std::wstring_view line = Line(position.line);
    int x = 0;
    for (std::size_t column = 0; column < std::min(position.column, line.size()); ++column) {
        x += CharWidth(line[column]);
    }
    return x;
}

std::size_t TextViewModel::ColumnAt(std::size_t line, int x) {
    const std::wstring_view text = Line(line);
    int left = 0;
    for (std::size_t column = 0; column < text.size(); ++column) {
        const int width = CharWidth(text[column]);
        // The left half of a character gives the column before it, the right half the one after:
        // with widths of 8, x = 3 gives 0, 4 gives 1 and 12 gives 2.
        if (x < left + width / 2) {
            return column;
        }
        left += width;
    }
    return text.size();
}

int TextViewModel::MeasureLine(std::size_t line) {
    int width = 0;
    for (const wchar_t character : Line(line)) {
        width += CharWidth(character);
    }
    return width;
}

void TextViewModel::MeasureAllLines() {
    for (std::size_t line = 0; line < lineStarts_.size(); ++line) {
        lineWidths_[line] = MeasureLine(line);
    }
    widestLine_ = *std::max_element(lineWidths_.begin(), lineWidths_.end());
}

std::size_t TextViewModel::OffsetOf(TextPosition position) const {
    const TextPosition clamped = Clamped(position);
    return lineStarts_[clamped.line] + clamped.column;
}

TextPosition TextViewModel::PositionOf(std::size_t offset) const {
    offset = std::min(offset, text_.size());
    const auto after = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset);
    const auto line = static_cast<std::size_t>(after - lineStarts_.begin()) - 1;
    return Clamped({line, offset - lineStarts_[line]});  // inside a CR LF: the line's end
}

TextPosition TextViewModel::Clamped(TextPosition position) const {
    const std::size_t line = std::min(position.line, LineCount() - 1);
    return {line, std::min(position.column, Line(line).size())};
}

std::wstring TextViewModel::SelectedText() const {
    // Both ends are offsets into text_, so the CR LF between selected lines comes along.
    const std::size_t start = OffsetOf(SelectionStart());
    return std::wstring(text_.substr(start, OffsetOf(SelectionEnd()) - start));
}

// The caret may stand before the anchor. The view is not scrolled to it.
void TextViewModel::Select(TextPosition anchor, TextPosition caret) {
    anchor_ = Clamped(anchor);
    caret_ = Clamped(caret);
    caretX_ = ColumnX(caret_);
}

void TextViewModel::SelectAll() { Select({}, {LineCount() - 1, Line(LineCount() - 1).size()}); }

// In "300 Hz" column 1 selects "300", column 3 the blank alone, and column 6, the line's end,
// nothing.
void TextViewModel::SelectWordAt(TextPosition position) {
    const TextPosition at = Clamped(position);
    const std::wstring_view line = Line(at.line);
    std::size_t start = at.column;
    std::size_t end = at.column;
    if (end < line.size() && IsWordCharacter(line[end])) {
        while (start > 0 && IsWordCharacter(line[start - 1])) {
            --start;
        }
        while (end < line.size() && IsWordCharacter(line[end])) {
            ++end;
        }
    } else if (end < line.size()) {
        ++end;
    }
    Select({at.line, start}, {at.line, end});
}

// Works out the target and changes no caret or selection; MoveCaret applies it. from must lie
// within the text.
TextPosition TextViewModel::Moved(TextPosition from, CaretMove move) {
    const std::wstring_view line = Line(from.line);
    const std::size_t lastLine = LineCount() - 1;
    // Aims at the remembered caretX_, not at the x of from, so that the caret finds its old place
    // again after passing a short line.
    const auto verticalTo = [&](std::size_t target) { return TextPosition{target, ColumnAt(target, caretX_)}; };
    switch (move) {
    case CaretMove::Left:
        if (from.column > 0) {
            return {from.line, from.column - 1};
        }
        return from.line > 0 ? TextPosition{from.line - 1, Line(from.line - 1).size()} : from;
    case CaretMove::Right:
        if (from.column < line.size()) {
            return {from.line, from.column + 1};
        }
        return from.line < lastLine ? TextPosition{from.line + 1, 0} : from;
    case CaretMove::WordLeft: {
        // From a line's start on to the last word of the line before.
        const TextPosition start = from.column == 0 ? Moved(from, CaretMove::Left) : from;
        const std::wstring_view text = Line(start.line);
        std::size_t column = start.column;
        while (column > 0 && !IsWordCharacter(text[column - 1])) {
            --column;
        }
        while (column > 0 && IsWordCharacter(text[column - 1])) {
            --column;
        }
        return {start.line, column};
    }
    case CaretMove::WordRight: {
        // From a line's end it goes to the start of the next line and stops there, even before
        // blanks.
        if (from.column == line.size()) {
            return Moved(from, CaretMove::Right);
        }
        std::size_t column = from.column;
        while (column < line.size() && IsWordCharacter(line[column])) {
            ++column;
        }
        while (column < line.size() && !IsWordCharacter(line[column])) {
            ++column;
        }
        return {from.line, column};
    }
    case CaretMove::Up:
        return from.line > 0 ? verticalTo(from.line - 1) : from;
    case CaretMove::Down:
        return from.line < lastLine ? verticalTo(from.line + 1) : from;
    case CaretMove::PageUp:
        // Compared before subtracting, as the unsigned difference would wrap around near the top.
        return verticalTo(from.line > viewLines_ ? from.line - viewLines_ : 0);
    case CaretMove::PageDown:
        return verticalTo(std::min(lastLine, from.line + viewLines_));
    case CaretMove::LineStart:
        return {from.line, 0};
    case CaretMove::LineEnd:
        return {from.line, line.size()};
    case CaretMove::TextStart:
        return {};
    case CaretMove::TextEnd:
        return {lastLine, Line(lastLine).size()};
    }
    return from;
}

void TextViewModel::MoveCaret(CaretMove move, bool extend) {
    TextPosition target = Moved(caret_, move);
    // Without Shift an arrow first collapses a selection to its side, as in an edit.
    if (!extend && HasSelection() && move == CaretMove::Left) {
        target = SelectionStart();
    } else if (!extend && HasSelection() && move == CaretMove::Right) {
        target = SelectionEnd();
    }
    // The view is asked to go by the same viewLines_ as the caret, so that a page move does not
    // just push the caret to the view's edge.
    if (move == CaretMove::PageUp) {
        ScrollLines(-static_cast<std::ptrdiff_t>(viewLines_));
    } else if (move == CaretMove::PageDown) {
        ScrollLines(static_cast<std::ptrdiff_t>(viewLines_));
    }
    const bool vertical =
        move == CaretMove::Up || move == CaretMove::Down || move == CaretMove::PageUp || move == CaretMove::PageDown;
    caret_ = target;
    if (!extend) {
        anchor_ = caret_;
    }
    // Up, Down and the page moves leave caretX_ alone, as the next of them aims at it.
    if (!vertical) {
        caretX_ = ColumnX(caret_);
    }
    ScrollCaretIntoView();
}

TextPosition TextViewModel::PositionAt(int x, int y) {
    // Division rounds towards zero, so y = -5 would fall on row 0. With -1 a drag above the view
    // reaches the line above it, which PlaceCaretAt then scrolls into view.
    const std::ptrdiff_t row = y >= 0 ? y / lineHeight_ : -1;
    const auto line = static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(
        static_cast<std::ptrdiff_t>(firstLine_) + row, 0, static_cast<std::ptrdiff_t>(LineCount()) - 1));
    return {line, ColumnAt(line, x + scrollX_)};
}

void TextViewModel::PlaceCaretAt(int x, int y, bool extend) {
    caret_ = PositionAt(x, y);
    if (!extend) {
        anchor_ = caret_;
    }
    caretX_ = ColumnX(caret_);
    ScrollCaretIntoView();
}

// The last line that may stand at the top: 70 for 100 lines in a view of 30, and 0 when all of
// them fit.
std::size_t TextViewModel::LastFirstLine() const { return LineCount() > viewLines_ ? LineCount() - viewLines_ : 0; }

int TextViewModel::LastScrollX() const { return std::max(0, widestLine_ - viewWidth_); }

// line is signed, so that a scroll past the top arrives as a negative number and is clamped to 0.
void TextViewModel::ScrollToLine(std::ptrdiff_t line) {
    firstLine_ =
        static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(line, 0, static_cast<std::ptrdiff_t>(LastFirstLine())));
}

void TextViewModel::ScrollToX(int x) { scrollX_ = std::clamp(x, 0, LastScrollX()); }

void TextViewModel::ScrollCaretIntoView() {
    if (caret_.line < firstLine_) {
        ScrollToLine(static_cast<std::ptrdiff_t>(caret_.line));
    } else if (caret_.line >= firstLine_ + viewLines_) {
        ScrollToLine(static_cast<std::ptrdiff_t>(caret_.line + 1 - viewLines_));
    }
    // Sideways by a third of the view at a time, so that the caret does not sit at the edge.
    const int x = ColumnX(caret_);
    if (x < scrollX_) {
        ScrollToX(x - viewWidth_ / 3);
    } else if (x > scrollX_ + viewWidth_) {
        // With a view 300 wide and the caret at x = 1000 this asks for 800: the caret stands 200
        // in, with 100 free to its right, unless the clamp in ScrollToX stops it sooner.
        ScrollToX(x - viewWidth_ + viewWidth_ / 3);
    }
}

}  // namespace diag
