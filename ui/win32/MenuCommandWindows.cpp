/*
 * Carries out menu commands on the window side, mostly by passing each request on to a dialog, the
 * menu, the status bar or the clipboard. Text crosses here between the narrow strings of the view
 * interface and the wide strings of Windows. Chart commands take a fresh picture on each call,
 * from the window given to SetChart, which therefore has to come first. Copying and saving report
 * failure through the return value and a fault text, whereas a problem with the guide is shown in
 * a box at once.
 */
#include "ui/win32/MenuCommandWindows.h"

#include "base/win32/AnsiText.h"
#include "base/win32/Clipboard.h"
#include "base/win32/SystemFunction.h"
#include "ui/win32/AboutBox.h"
#include "ui/win32/FileVersion.h"
#include "ui/win32/SaveFileDialog.h"
#include "ui/win32/WindowPicture.h"

#include <shellapi.h>

#include <utility>

namespace diag {

namespace {

constexpr wchar_t kGuideFile[] = L"user-guide.html";

// Installed: the docs folder beside the program; in a build tree: the staged documentation.
std::filesystem::path UserGuidePath() {
    const std::filesystem::path folder = ModulePath(nullptr).parent_path();
    for (const std::filesystem::path& guide :
         {folder / L"docs" / kGuideFile, folder.parent_path() / L"staged-docs" / kGuideFile}) {
        // With the error code overload an unreadable folder counts as "not there" instead of
        // throwing.
        std::error_code ignored;
        if (std::filesystem::is_regular_file(guide, ignored)) {
            return guide;
        }
    }
    return {};
}

// The library the program loaded: its path, its version and which library it is.
void DescribeLibrary(AboutText& text) {
    HMODULE library = GetModuleHandleW(L"Tarvex.dll");
    // This return must stay ahead of ModulePath: a null module means the program itself there, so
    // the box would show the program's path and version as the library's.
    if (library == nullptr) {
        text.libraryLabel = L"Tarvex.dll: not loaded";
        return;
    }
    text.libraryLabel = L"Tarvex.dll:";
    text.libraryPath = ModulePath(library).wstring();
    const std::wstring version = FileVersionText(text.libraryPath);
    // The match is case-sensitive, and a library without a description gets the hardware text.
    const bool simulated = FileDescriptionText(text.libraryPath).find(L"simulation") != std::wstring::npos;
    text.library = L"Version: " + (version.empty() ? std::wstring(L"none given") : version) + L"\r\n" +
                   (simulated ? L"The simulated device library" : L"The device library of the hardware");
}

}  // namespace

MenuCommandWindows::MenuCommandWindows(HWND owner, MainMenu& menu, StatusBar& statusBar, std::wstring caption)
    : owner_(owner), menu_(menu), statusBar_(statusBar), caption_(std::move(caption)) {}

std::optional<std::filesystem::path> MenuCommandWindows::AskSavePath(SavedFile kind) {
    return AskSaveFile(owner_, kind);
}

void MenuCommandWindows::ShowBox(const std::wstring& text, const std::wstring& title, UINT icon) {
    // MessageBoxW fails on a stale owner handle, so once the main window is gone the box is shown
    // without an owner.
    MessageBoxW(IsWindow(owner_) ? owner_ : nullptr, text.c_str(), title.c_str(), MB_OK | icon);
}

void MenuCommandWindows::ShowNotice(const std::string& text) { ShowBox(WideFromAnsi(text), caption_, MB_ICONWARNING); }

void MenuCommandWindows::SetMenuCommandEnabled(CommandId id, bool enabled) { menu_.SetEnabled(id, enabled); }

void MenuCommandWindows::SetRecordingPaneText(const ElidableText& text) { statusBar_.SetRecordingText(text); }

bool MenuCommandWindows::CopyText(const std::string& text, std::string& fault) {
    const std::wstring wide = WideFromAnsi(text);
    // CF_UNICODETEXT data ends with a NUL, hence the + 1: "ab" gives 3 characters, 6 bytes. The
    // view points into wide, which must live until the clipboard call returns.
    const std::string_view bytes(reinterpret_cast<const char*>(wide.c_str()), (wide.size() + 1) * sizeof(wchar_t));
    return PutOnClipboard(owner_, CF_UNICODETEXT, {bytes}, fault);
}

bool MenuCommandWindows::CopyChartPicture(std::string& fault) {
    WindowPicture picture;
    // A failed Take skips the second step, so the clipboard is left alone and fault is not
    // overwritten.
    return picture.Take(chart_, fault) && picture.CopyToClipboard(owner_, fault);
}

bool MenuCommandWindows::SaveChartPicture(const std::filesystem::path& path, std::string& fault) {
    WindowPicture picture;
    return picture.Take(chart_, fault) && picture.SavePng(path, fault);
}

void MenuCommandWindows::OpenUserGuide() {
    const std::filesystem::path guide = UserGuidePath();
    if (guide.empty()) {
        ShowBox(L"The user guide is missing: it belongs in the folder \"docs\" beside the program, as " +
                    std::wstring(kGuideFile) + L".",
                caption_, MB_ICONWARNING);
        return;
    }
    static const auto shellExecute = SystemFunction<decltype(&ShellExecuteW)>(L"shell32.dll", "ShellExecuteW");
    const auto result =
        shellExecute == nullptr
            ? 0
            : reinterpret_cast<INT_PTR>(shellExecute(owner_, L"open", guide.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    // ShellExecuteW reports success with a value above 32; the 0 used for a function that was not
    // found therefore takes the same failure path.
    if (result <= 32) {
        ShowBox(L"The user guide " + guide.wstring() + L" cannot be opened: no program shows HTML pages.", caption_,
                MB_ICONWARNING);
    }
}

void MenuCommandWindows::ShowAbout() {
    const std::wstring version = WideFromAnsi(ProgramVersion());
    AboutText text;
    text.program = L"tarvexdiag\r\n" + caption_ + L"\r\nVersion " + (version.empty() ? L"unknown" : version);
    DescribeLibrary(text);
    ShowAboutBox(IsWindow(owner_) ? owner_ : nullptr, text);
}

std::string MenuCommandWindows::ProgramVersion() { return AnsiFromWide(FileVersionText(ModulePath(nullptr))); }

}  // namespace diag
