// The value list's window in this process, driven through the view the program writes
// it by: a poll's text replaces the lines, the empty text a poll starts with waits for
// the poll's lines, an empty text alone (a poll without lines, a new scan) empties the
// list once the window's messages run; and what other programs ask by message.
#include "base/win32/MessagePump.h"
#include "measure/MeasureViews.h"
#include "measure/win32/MeasureWindowIds.h"
#include "measure/win32/MeasureWindows.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ValueListWindow : public ::testing::Test {
protected:
    ValueListWindow() {
        frame = CreateWindowExW(0, L"STATIC", L"value list", WS_OVERLAPPEDWINDOW, 0, 0, 600, 400, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
        HWND form = frmMeasure_Create(frame);
        MoveWindow(form, 0, 0, 400, 100, FALSE);
        ShowWindow(frame, SW_SHOWNORMAL);
        list = GetDlgItem(form, diag::kFlatEdit1Id);
        view = MeasureWindowViews().valueList;
    }
    ~ValueListWindow() override { DestroyWindow(frame); }

    std::wstring Text() const {
        std::wstring text(static_cast<std::size_t>(SendMessageW(list, WM_GETTEXTLENGTH, 0, 0)) + 1, L'\0');
        text.resize(static_cast<std::size_t>(
            SendMessageW(list, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
        return text;
    }

    // The dark pixels of the list's first line, as it painted them.
    int DarkPixelsOfTheFirstLine() const {
        HDC dc = GetDC(list);
        int dark = 0;
        for (int y = 0; y < 12; ++y) {
            for (int x = 0; x < 200; ++x) {
                const COLORREF colour = GetPixel(dc, x, y);
                dark += GetRValue(colour) + GetGValue(colour) + GetBValue(colour) < 200 ? 1 : 0;
            }
        }
        ReleaseDC(list, dc);
        return dark;
    }

    static std::string Lines(int count) {
        std::string text;
        for (int line = 0; line < count; ++line) {
            text += (line > 0 ? "\r\n" : "") + std::string("Module: 0 Channel: ") + std::to_string(line);
        }
        return text;
    }

    HWND frame = nullptr;
    HWND list = nullptr;
    diag::ValueListView* view = nullptr;
};

TEST_F(ValueListWindow, APollsTextReplacesTheLinesAndKeepsTheSelectionAndScrollPosition) {
    const std::string lines = Lines(20);
    view->SetText(lines);
    EXPECT_EQ(Text(), std::wstring(lines.begin(), lines.end()));
    EXPECT_EQ(SendMessageW(list, EM_GETLINECOUNT, 0, 0), 20);
    SendMessageW(list, EM_SETSEL, 40, 45);
    SendMessageW(list, EM_LINESCROLL, 0, 5);
    ASSERT_EQ(SendMessageW(list, EM_GETFIRSTVISIBLELINE, 0, 0), 5);

    view->SetText("");  // as every poll begins
    view->SetText(Lines(20));
    diag::PumpPendingMessages();
    EXPECT_EQ(SendMessageW(list, EM_GETFIRSTVISIBLELINE, 0, 0), 5);
    EXPECT_EQ(SendMessageW(list, EM_GETSEL, 0, 0), MAKELRESULT(40, 45));
}

TEST_F(ValueListWindow, AnEmptyTextAloneEmptiesTheList) {
    view->SetText(Lines(3));
    view->SetText("");
    EXPECT_EQ(Text(), L"");  // a reader's message meets the newest text
    view->SetText(Lines(3));
    diag::PumpPendingMessages();
    EXPECT_GT(DarkPixelsOfTheFirstLine(), 20);
    view->SetText("");
    diag::PumpPendingMessages();  // the list shows it empty, without a reader's asking
    EXPECT_EQ(DarkPixelsOfTheFirstLine(), 0);
    EXPECT_EQ(SendMessageW(list, EM_GETLINECOUNT, 0, 0), 1);
    EXPECT_EQ(SendMessageW(list, WM_GETTEXTLENGTH, 0, 0), 0);
}

TEST_F(ValueListWindow, ReadersGetTheWholeTextOrWhatFitsTheirRoom) {
    view->SetText(Lines(2));
    wchar_t room[8] = L"xxxxxxx";
    EXPECT_EQ(SendMessageW(list, WM_GETTEXT, 8, reinterpret_cast<LPARAM>(room)), 7);
    EXPECT_EQ(std::wstring(room), L"Module:");
    EXPECT_EQ(SendMessageW(list, WM_GETTEXT, 0, reinterpret_cast<LPARAM>(room)), 0);
    EXPECT_EQ(SendMessageW(list, WM_GETTEXT, 8, 0), 0);
    EXPECT_TRUE(SendMessageW(list, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"set\r\nby another")));
    EXPECT_EQ(Text(), L"set\r\nby another");
    EXPECT_EQ(SendMessageW(list, EM_LINEINDEX, 1, 0), 5);
    EXPECT_EQ(SendMessageW(list, EM_LINEINDEX, 2, 0), -1);
    EXPECT_EQ(SendMessageW(list, EM_LINELENGTH, 6, 0), 10);
    EXPECT_EQ(SendMessageW(list, EM_LINEFROMCHAR, 6, 0), 1);
}

}  // namespace
