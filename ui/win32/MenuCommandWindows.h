// The window side of the menu commands: the save dialog, message boxes, the
// clipboard, the chart's picture, the user guide and the about box, the menu
// bar's items and the status bar's recording pane.
#pragma once

#include "ui/MenuCommandView.h"
#include "ui/win32/MainMenu.h"
#include "ui/win32/StatusBar.h"

#include <windows.h>

#include <string>

namespace diag {

class MenuCommandWindows final : public MenuCommandView {
public:
    MenuCommandWindows(HWND owner, MainMenu& menu, StatusBar& statusBar, std::wstring caption);
    // The window whose picture the chart commands take.
    void SetChart(HWND chart) { chart_ = chart; }

    std::optional<std::filesystem::path> AskSavePath(SavedFile kind) override;
    void ShowNotice(const std::string& text) override;
    void SetMenuCommandEnabled(CommandId id, bool enabled) override;
    void SetRecordingPaneText(const ElidableText& text) override;
    bool CopyText(const std::string& text, std::string& fault) override;
    bool CopyChartPicture(std::string& fault) override;
    bool SaveChartPicture(const std::filesystem::path& path, std::string& fault) override;
    void OpenUserGuide() override;
    void ShowAbout() override;
    std::string ProgramVersion() override;

private:
    void ShowBox(const std::wstring& text, const std::wstring& title, UINT icon);

    HWND owner_;
    MainMenu& menu_;
    StatusBar& statusBar_;
    std::wstring caption_;
    HWND chart_ = nullptr;
};

}  // namespace diag
