#include "ui/win32/SetUpFileWindows.h"

#include "base/win32/AnsiText.h"
#include "ui/win32/SaveFileDialog.h"

#include <cstring>
#include <string>
#include <vector>

namespace diag {

namespace {

constexpr WORD kButtonClass = 0x0080;
constexpr WORD kEditClass = 0x0081;

// A dialog template in memory: the header, then each control, DWORD-aligned.
class DialogTemplate {
public:
    DialogTemplate(const wchar_t* caption, short width, short height) {
        DLGTEMPLATE header{};
        header.style = DS_SETFONT | DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU;
        header.cx = width;
        header.cy = height;
        Add(&header, sizeof header);
        AddWord(0);  // no menu
        AddWord(0);  // the standard class
        AddText(caption);
        AddWord(8);
        AddText(L"Verdana");
    }

    void AddControl(WORD classAtom, int id, const wchar_t* text, DWORD style, short x, short y, short cx, short cy) {
        Align();
        DLGITEMTEMPLATE item{};
        item.style = style | WS_CHILD | WS_VISIBLE;
        item.x = x;
        item.y = y;
        item.cx = cx;
        item.cy = cy;
        item.id = static_cast<WORD>(id);
        Add(&item, sizeof item);
        AddWord(0xFFFF);
        AddWord(classAtom);
        AddText(text);
        AddWord(0);  // no creation data
        ++Header().cdit;
    }

    const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(bytes_.data()); }

private:
    DLGTEMPLATE& Header() { return *reinterpret_cast<DLGTEMPLATE*>(bytes_.data()); }
    void Add(const void* data, std::size_t size) {
        const auto* begin = static_cast<const unsigned char*>(data);
        bytes_.insert(bytes_.end(), begin, begin + size);
    }
    void AddWord(WORD word) { Add(&word, sizeof word); }
    void AddText(const wchar_t* text) { Add(text, (std::wcslen(text) + 1) * sizeof(wchar_t)); }
    void Align() {
        while (bytes_.size() % 4 != 0) {
            bytes_.push_back(0);
        }
    }

    std::vector<unsigned char> bytes_;  // a DWORD-aligned start: vector storage is
};

struct ListDialog {
    std::wstring text;
    bool confirmable;
};

std::wstring ListText(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\r\n";
    }
    return WideFromAnsi(text);
}

INT_PTR CALLBACK ListDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* list = reinterpret_cast<ListDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG: {
        list = reinterpret_cast<ListDialog*>(lParam);
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        const HWND edit = GetDlgItem(dialog, kSetUpListId);
        SendMessageW(edit, EM_SETLIMITTEXT, 0, 0);
        SetWindowTextW(edit, list->text.c_str());
        if (!list->confirmable) {
            ShowWindow(GetDlgItem(dialog, IDOK), SW_HIDE);
            SetDlgItemTextW(dialog, IDCANCEL, L"Close");
        }
        // The list first: its keys scroll it; Enter still reaches the default button.
        SetFocus(edit);
        SendMessageW(edit, EM_SETSEL, 0, 0);
        return FALSE;
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
            if (list->confirmable) {
                EndDialog(dialog, IDOK);
            }
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        default:
            return FALSE;
        }
    default:
        return FALSE;
    }
}

bool RunListDialog(HWND owner, const wchar_t* caption, const std::vector<std::string>& lines, bool confirmable) {
    constexpr short kWidth = 420;
    constexpr short kHeight = 250;
    DialogTemplate dialog(caption, kWidth, kHeight);
    dialog.AddControl(
        kEditClass, kSetUpListId, L"",
        WS_BORDER | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | ES_AUTOHSCROLL,
        7, 7, kWidth - 14, kHeight - 40);
    dialog.AddControl(kButtonClass, IDOK, confirmable ? L"&Apply" : L"", BS_DEFPUSHBUTTON | WS_TABSTOP,
                      kWidth - 7 - 2 * 62 - 6, kHeight - 27, 62, 20);
    dialog.AddControl(kButtonClass, IDCANCEL, L"Cancel", BS_PUSHBUTTON | WS_TABSTOP, kWidth - 7 - 62, kHeight - 27, 62,
                      20);
    ListDialog list{ListText(lines), confirmable};
    return DialogBoxIndirectParamW(GetModuleHandleW(nullptr), dialog.Get(), owner, ListDialogProc,
                                   reinterpret_cast<LPARAM>(&list)) == IDOK;
}

}  // namespace

std::optional<std::filesystem::path> SetUpFileWindows::AskSaveSetUpPath() {
    return AskSaveFile(owner_, SavedFile::SetUp);
}

std::optional<std::filesystem::path> SetUpFileWindows::AskOpenSetUpPath() {
    return AskOpenFile(owner_, SavedFile::SetUp);
}

bool SetUpFileWindows::ConfirmSetUpPlan(const std::vector<std::string>& lines) {
    return RunListDialog(owner_, L"Set-up Plan", lines, true);
}

void SetUpFileWindows::ShowSetUpResult(const std::vector<std::string>& lines) {
    RunListDialog(owner_, L"Set-up Applied", lines, false);
}

}  // namespace diag
