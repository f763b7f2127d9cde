// The value list's text model: lines replaced in place, the changed lines and the
// part of them that changed, selection and scroll position across a poll, caret
// moves, hit tests and offsets as an edit counts them.
#include "measure/TextViewModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using diag::CaretMove;
using diag::TextPosition;
using diag::TextViewModel;

// Every character 10 pixels wide, but 'W' 20; lines 16 pixels high; a view of 4 lines, 100 pixels wide.
class TextModel : public ::testing::Test {
protected:
    // Counts each call for a character's width, which lets a test tell whether the model remembers
    // the widths it has already asked for.
    TextModel() {
        model.SetMetrics(
            [this](wchar_t character) {
                ++measured;
                return character == L'W' ? 20 : 10;
            },
            16);
        model.SetViewSize(4, 100);
    }

    // The CR LF goes between lines and not after the last one, so Lines(3) has three lines and no
    // empty fourth.
    static std::wstring Lines(int count, const std::wstring& tail = L"") {
        std::wstring text;
        for (int line = 0; line < count; ++line) {
            text += (line > 0 ? L"\r\n" : L"") + std::wstring(L"Line ") + std::to_wstring(line) + tail;
        }
        return text;
    }

    TextViewModel model;
    int measured = 0;
};

TEST_F(TextModel, BreaksAtCrLfOnlyAndGivesTheTextBackAsItCame) {
    // The lone LF in the second line is ordinary text and must not split it; only the three CR LF
    // pairs break, which makes four lines.
    const std::wstring text = L"first\r\nsecond\nstill second\r\n\r\nlast";
    model.Replace(text);
    EXPECT_EQ(model.Text(), text);
    ASSERT_EQ(model.LineCount(), 4u);
    EXPECT_EQ(model.Line(1), L"second\nstill second");
    EXPECT_EQ(model.Line(2), L"");
    EXPECT_EQ(model.Line(3), L"last");
    model.Replace(L"");
    EXPECT_EQ(model.LineCount(), 1u);  // an empty text is one empty line, as in an edit
    model.Replace(L"end\r\n");
    EXPECT_EQ(model.LineCount(), 2u);
}

TEST_F(TextModel, TellsWhichLinesChangedAndFromWhere) {
    struct Case {
        const char* what;
        std::wstring before;
        std::wstring after;
        std::size_t first;
        std::size_t end;
        int changedX;
        bool lineCountChanged;
    };
    const Case cases[] = {
        {"nothing", L"ab\r\ncd\r\nef", L"ab\r\ncd\r\nef", 3, 3, 0, false},
        {"the middle line's tail", L"ab\r\ncd\r\nef", L"ab\r\ncX\r\nef", 1, 2, 10, false},
        {"two lines, the leftmost counts", L"abc\r\nabc\r\nabc", L"abX\r\nXbc\r\nabc", 0, 2, 0, false},
        {"a line more", L"ab\r\ncd", L"ab\r\ncd\r\nef", 2, 3, 0, true},
        {"a line less: its row to clear", L"ab\r\ncd\r\nef", L"ab\r\ncd", 2, 3, 0, true},
        {"a longer line", L"ab\r\ncd", L"ab\r\ncdW", 1, 2, 20, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only sets the starting text; the change it returns, against the case before, is of no
        // interest.
        model.Replace(c.before);
        const diag::TextChange change = model.Replace(c.after);
        EXPECT_EQ(change.firstChanged, c.first);
        EXPECT_EQ(change.endChanged, c.end);
        EXPECT_EQ(change.changedX, c.changedX);
        EXPECT_EQ(change.lineCountChanged, c.lineCountChanged);
        EXPECT_EQ(model.Text(), c.after);
    }
}

TEST_F(TextModel, KeepsTheWidestLineAndMeasuresEachCharacterOnce) {
    model.Replace(L"ab\r\nWWW\r\nc");
    EXPECT_EQ(model.Width(), 60);
    const diag::TextChange change = model.Replace(L"ab\r\nW\r\nc");
    EXPECT_TRUE(change.widthChanged);
    // The width also shrinks: without WWW at 60 pixels the widest lines are ab and W, both 20.
    EXPECT_EQ(model.Width(), 20);
    EXPECT_EQ(measured, 4);  // a, b, W, c
    for (int poll = 0; poll < 10; ++poll) {
        model.Replace(Lines(100, std::to_wstring(poll)));
    }
    // The texts bring at most 15 new characters, the five of "Line " and ten digits, though
    // thousands are laid out. Measuring again with each poll would go far past the limit.
    EXPECT_LE(measured, 4 + 20);  // the new characters only: "Line " and digits
}

TEST_F(TextModel, ScrollPositionAndSelectionStayWhereTheLinesStay) {
    model.Replace(Lines(20, L" 1.0000"));
    model.ScrollToLine(6);
    model.Select({7, 2}, {8, 5});
    model.Replace(Lines(20, L" -2.5000"));  // every line changed, and got longer
    EXPECT_EQ(model.FirstLine(), 6u);
    EXPECT_EQ(model.Anchor(), (TextPosition{7, 2}));
    EXPECT_EQ(model.Caret(), (TextPosition{8, 5}));

    model.Replace(Lines(8));  // fewer lines: both move to the end that is left
    EXPECT_EQ(model.FirstLine(), 4u);
    EXPECT_EQ(model.Anchor(), (TextPosition{7, 2}));
    EXPECT_EQ(model.Caret(), (TextPosition{7, 5}));
    model.Replace(L"");
    EXPECT_EQ(model.FirstLine(), 0u);
    EXPECT_EQ(model.Caret(), (TextPosition{0, 0}));
    EXPECT_FALSE(model.HasSelection());
}

TEST_F(TextModel, OffsetsCountCrLfAsTwoAsAnEditDoes) {
    model.Replace(L"ab\r\ncde\r\nf");
    EXPECT_EQ(model.OffsetOf({1, 1}), 5u);
    EXPECT_EQ(model.PositionOf(5), (TextPosition{1, 1}));
    EXPECT_EQ(model.PositionOf(3), (TextPosition{0, 2}));  // inside the CR LF: the line's end
    EXPECT_EQ(model.PositionOf(100), (TextPosition{2, 1}));
    // A position past the end is drawn back to the end of the text: 2 + 2 + 3 + 2 + 1 = 10.
    EXPECT_EQ(model.OffsetOf({9, 9}), 10u);
    model.Select({0, 1}, {2, 1});
    EXPECT_EQ(model.SelectedText(), L"b\r\ncde\r\nf");
    model.SelectAll();
    EXPECT_EQ(model.SelectedText(), model.Text());
}

TEST_F(TextModel, CaretMovesAsInAnEdit) {
    model.Replace(L"one two  three\r\nx\r\nlonger line");
    struct Step {
        CaretMove move;
        bool extend;
        TextPosition caret;
        TextPosition anchor;
    };
    // The steps build on each other: each starts from the caret and anchor the one before it left,
    // so one put in between changes all that follow. The third shows that Left without extending
    // only collapses the selection to its start. The two Down steps show the remembered column:
    // from column 9 the caret stops at 1 on the short line x, then returns to 9 on the longer
    // line.
    const Step steps[] = {
        {CaretMove::WordRight, false, {0, 4}, {0, 4}}, {CaretMove::WordRight, true, {0, 9}, {0, 4}},
        {CaretMove::Left, false, {0, 4}, {0, 4}},      {CaretMove::LineEnd, false, {0, 14}, {0, 14}},
        {CaretMove::Right, false, {1, 0}, {1, 0}},     {CaretMove::Left, true, {0, 14}, {1, 0}},
        {CaretMove::Right, false, {1, 0}, {1, 0}},     {CaretMove::WordLeft, false, {0, 9}, {0, 9}},
        {CaretMove::Down, false, {1, 1}, {1, 1}},      {CaretMove::Down, false, {2, 9}, {2, 9}},
        {CaretMove::TextStart, true, {0, 0}, {2, 9}},  {CaretMove::TextEnd, false, {2, 11}, {2, 11}},
        {CaretMove::LineStart, false, {2, 0}, {2, 0}}, {CaretMove::Left, false, {1, 1}, {1, 1}},
        {CaretMove::TextStart, false, {0, 0}, {0, 0}}, {CaretMove::Left, false, {0, 0}, {0, 0}},
    };
    for (const Step& step : steps) {
        model.MoveCaret(step.move, step.extend);
        EXPECT_EQ(model.Caret(), step.caret) << "caret after step " << (&step - steps);
        EXPECT_EQ(model.Anchor(), step.anchor) << "anchor after step " << (&step - steps);
    }
}

TEST_F(TextModel, CaretKeepsItsColumnThroughShorterLinesAndPagesScroll) {
    model.Replace(Lines(30, L" long tail"));
    model.Select({0, 12}, {0, 12});
    model.MoveCaret(CaretMove::PageDown, false);
    // A page is the view's four lines; the caret and the first visible line both move by that
    // much, and the column stays.
    EXPECT_EQ(model.Caret(), (TextPosition{4, 12}));
    EXPECT_EQ(model.FirstLine(), 4u);
    model.MoveCaret(CaretMove::TextEnd, true);
    EXPECT_EQ(model.FirstLine(), 26u);  // the caret's line is the view's last
    model.MoveCaret(CaretMove::PageUp, false);
    EXPECT_EQ(model.Caret().line, 25u);
    EXPECT_EQ(model.FirstLine(), 22u);
}

TEST_F(TextModel, ScrollsSidewaysToTheCaretAndNotPastTheWidestLine) {
    model.Replace(L"short\r\n" + std::wstring(30, L'x'));  // 300 pixels in a view of 100
    EXPECT_EQ(model.LastScrollX(), 200);
    model.ScrollToX(500);
    EXPECT_EQ(model.ScrollX(), 200);
    model.ScrollToX(-5);
    EXPECT_EQ(model.ScrollX(), 0);
    model.Select({1, 15}, {1, 15});
    model.ScrollCaretIntoView();
    // The caret stands at 15 × 10 = 150 pixels. At a scroll of 50 it would be at 100, just outside
    // the view, and beyond 150 it would be hidden on the left.
    EXPECT_GT(model.ScrollX(), 50);
    EXPECT_LE(model.ScrollX(), 150);
    model.MoveCaret(CaretMove::LineStart, false);
    // MoveCaret brings the caret into view by itself; no call of ScrollCaretIntoView is needed
    // here.
    EXPECT_EQ(model.ScrollX(), 0);
}

TEST_F(TextModel, PointsOfTheViewHitTheNearestCharacterBoundary) {
    model.Replace(Lines(10, L"W"));
    model.ScrollToLine(2);
    EXPECT_EQ(model.PositionAt(0, 0), (TextPosition{2, 0}));
    EXPECT_EQ(model.PositionAt(14, 17), (TextPosition{3, 1}));  // nearer to the edge at 10
    EXPECT_EQ(model.PositionAt(16, 17), (TextPosition{3, 2}));
    // The W spans 60 to 80 with its middle at 70, so 69 still belongs to the boundary before it.
    // Taking every character as 10 wide would give a wrong column here.
    EXPECT_EQ(model.PositionAt(69, 40), (TextPosition{4, 6}));  // inside the wide W, its left half
    // Far to the right and below the text, the point falls on the end of the last line.
    EXPECT_EQ(model.PositionAt(500, 1000), (TextPosition{9, 7}));
    EXPECT_EQ(model.PositionAt(-20, -5), (TextPosition{1, 0}));  // above the view: the line before
    model.PlaceCaretAt(5, -5, false);
    EXPECT_EQ(model.FirstLine(), 1u);  // dragging above the view scrolls it
    model.SelectWordAt({4, 2});
    // The word ends before the space, which is not selected with it.
    EXPECT_EQ(model.SelectedText(), L"Line");
}

}  // namespace
