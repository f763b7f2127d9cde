/*
 * Runs the system's save and open dialogs through one shared routine, with titles, filters and
 * names chosen by the kind of file. The folder of the last accepted file is remembered for the
 * life of the process and shared by all kinds and both dialogs. The dialog functions are looked up
 * at run time, and a missing one gives the same empty result as a cancel.
 */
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
    // The list must end with two NULs: the literals write the last text's own, and the compiler
    // adds the second.
    const wchar_t* filter;  // pairs of texts, each ended by a NUL
    const wchar_t* extension;
    const wchar_t* suggestedName;
    const wchar_t* openTitle = nullptr;  // of the open dialog, for a kind the program also reads
};

FileKind KindOf(SavedFile kind) {
    switch (kind) {
    case SavedFile::Values:
        return {L"Record Values", L"CSV files (*.csv)\0*.csv\0All files (*.*)\0*.*\0", L"csv", L"values.csv",
                L"Open Recording"};
    case SavedFile::Report:
        // No open title here, so openTitle stays null; an open dialog for this kind would show the
        // system's default title.
        return {L"Export Set-up Report", L"CSV files (*.csv)\0*.csv\0All files (*.*)\0*.*\0", L"csv",
                L"set-up report.csv"};
    case SavedFile::SetUp:
        return {L"Save Set-up", L"Set-up files (*.setup)\0*.setup\0All files (*.*)\0*.*\0", L"setup",
                L"bus set-up.setup", L"Apply Set-up"};
    case SavedFile::Picture:
    default:
        return {L"Save Picture", L"PNG pictures (*.png)\0*.png\0All files (*.*)\0*.*\0", L"png", L"chart.png"};
    }
}

// Returned by reference because AskFile also assigns to it; empty until a first file is accepted.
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

// The dialog, GetSaveFileNameW or GetOpenFileNameW; the suggested name only for a save.
std::optional<std::filesystem::path> AskFile(HWND owner, SavedFile kind, bool save) {
    const FileKind file = KindOf(kind);
    // The dialog reads this buffer as the initial name and writes the chosen path into it. All
    // zeros means no initial name, as an open needs; copying at most size - 1 characters keeps the
    // final NUL.
    std::vector<wchar_t> name(32768, L'\0');
    if (save) {
        std::wcsncpy(name.data(), file.suggestedName, name.size() - 1);
    }
    const std::wstring folder = LastFolder().empty() ? DocumentsFolder() : LastFolder();

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = file.filter;
    dialog.lpstrFile = name.data();
    dialog.nMaxFile = static_cast<DWORD>(name.size());
    // Null leaves the starting folder to the system when the documents folder could not be found
    // either.
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    dialog.lpstrTitle = save ? file.title : file.openTitle;
    dialog.lpstrDefExt = file.extension;
    dialog.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR |
                   (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
    static const auto askSaveFile = SystemFunction<decltype(&GetSaveFileNameW)>(L"comdlg32.dll", "GetSaveFileNameW");
    static const auto askOpenFile = SystemFunction<decltype(&GetOpenFileNameW)>(L"comdlg32.dll", "GetOpenFileNameW");
    const auto ask = save ? askSaveFile : askOpenFile;
    if (ask == nullptr || !ask(&dialog)) {
        return std::nullopt;
    }
    const std::filesystem::path chosen(name.data());
    // Reached after an accepted choice, so a cancel keeps the earlier folder. Choosing
    // D:\Runs\values.csv makes the next dialog start in D:\Runs.
    LastFolder() = chosen.parent_path().wstring();
    return chosen;
}

}  // namespace

std::optional<std::filesystem::path> AskSaveFile(HWND owner, SavedFile kind) { return AskFile(owner, kind, true); }

std::optional<std::filesystem::path> AskOpenFile(HWND owner, SavedFile kind) { return AskFile(owner, kind, false); }

}  // namespace diag
