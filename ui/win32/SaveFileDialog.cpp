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

}  // namespace

std::optional<std::filesystem::path> AskRecordingFile(HWND owner) {
    std::vector<wchar_t> name(32768, L'\0');
    const std::wstring folder = LastFolder().empty() ? DocumentsFolder() : LastFolder();
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = KindOf(SavedFile::Values).filter;
    dialog.lpstrFile = name.data();
    dialog.nMaxFile = static_cast<DWORD>(name.size());
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    dialog.lpstrTitle = L"Open Recording";
    dialog.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    static const auto askOpenFile = SystemFunction<decltype(&GetOpenFileNameW)>(L"comdlg32.dll", "GetOpenFileNameW");
    if (askOpenFile == nullptr || !askOpenFile(&dialog)) {
        return std::nullopt;
    }
    const std::filesystem::path chosen(name.data());
    LastFolder() = chosen.parent_path().wstring();
    return chosen;
}

std::optional<std::filesystem::path> AskSaveFile(HWND owner, SavedFile kind) {
    const FileKind file = KindOf(kind);
    std::vector<wchar_t> name(32768, L'\0');
    std::wcsncpy(name.data(), file.suggestedName, name.size() - 1);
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
    dialog.Flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    static const auto askSaveFile = SystemFunction<decltype(&GetSaveFileNameW)>(L"comdlg32.dll", "GetSaveFileNameW");
    if (askSaveFile == nullptr || !askSaveFile(&dialog)) {
        return std::nullopt;
    }
    const std::filesystem::path chosen(name.data());
    LastFolder() = chosen.parent_path().wstring();
    return chosen;
}

}  // namespace diag
