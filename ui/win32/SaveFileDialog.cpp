#include "ui/win32/SaveFileDialog.h"

#include "base/win32/SystemFunction.h"

#include <commdlg.h>
#include <shlobj.h>

#include <string>
#include <vector>

namespace diag {

namespace {

struct FileKind {
    const wchar_t* title;
    const wchar_t* filter;  // pairs of texts, each ended by a NUL
    const wchar_t* extension;
    const wchar_t* suggestedName;
};

FileKind KindOf(SavedFile kind) {
    switch (kind) {
    case SavedFile::Values:
        return {L"Record Values", L"CSV files (*.csv)\0*.csv\0All files (*.*)\0*.*\0", L"csv", L"values.csv"};
    case SavedFile::Report:
        return {L"Export Set-up Report", L"CSV files (*.csv)\0*.csv\0All files (*.*)\0*.*\0", L"csv",
                L"set-up report.csv"};
    case SavedFile::Picture:
    default:
        return {L"Save Picture", L"PNG pictures (*.png)\0*.png\0All files (*.*)\0*.*\0", L"png", L"chart.png"};
    }
}

std::wstring& LastFolder() {
    static std::wstring folder;
    return folder;
}

std::wstring DocumentsFolder() {
    static const auto folderPath = SystemFunction<decltype(&SHGetFolderPathW)>(L"shell32.dll", "SHGetFolderPathW");
    wchar_t folder[MAX_PATH] = {};
    if (folderPath == nullptr || FAILED(folderPath(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, folder))) {
        return {};
    }
    return folder;
}

using FileDialogFunction = decltype(&GetSaveFileNameW);

// The dialog in the folder chosen last (the Documents folder the first time), for a name
// that may be suggested; the folder of the chosen file is kept for the next time.
std::optional<std::filesystem::path> AskFile(HWND owner, const FileKind& file, DWORD flags,
                                             FileDialogFunction showDialog) {
    std::vector<wchar_t> name(32768, L'\0');
    if (file.suggestedName != nullptr) {
        std::wcsncpy(name.data(), file.suggestedName, name.size() - 1);
    }
    const std::wstring folder = LastFolder().empty() ? DocumentsFolder() : LastFolder();
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = file.filter;
    dialog.lpstrFile = name.data();
    dialog.nMaxFile = static_cast<DWORD>(name.size());
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    dialog.lpstrTitle = file.title;
    dialog.lpstrDefExt = file.extension;
    dialog.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | flags;
    if (showDialog == nullptr || !showDialog(&dialog)) {
        return std::nullopt;
    }
    const std::filesystem::path chosen(name.data());
    LastFolder() = chosen.parent_path().wstring();
    return chosen;
}

}  // namespace

std::optional<std::filesystem::path> AskRecordingFile(HWND owner) {
    static const auto askOpenFile = SystemFunction<FileDialogFunction>(L"comdlg32.dll", "GetOpenFileNameW");
    const FileKind values = KindOf(SavedFile::Values);
    return AskFile(owner, {L"Open Recording", values.filter, nullptr, nullptr}, OFN_FILEMUSTEXIST, askOpenFile);
}

std::optional<std::filesystem::path> AskSaveFile(HWND owner, SavedFile kind) {
    static const auto askSaveFile = SystemFunction<FileDialogFunction>(L"comdlg32.dll", "GetSaveFileNameW");
    return AskFile(owner, KindOf(kind), OFN_OVERWRITEPROMPT, askSaveFile);
}

}  // namespace diag
