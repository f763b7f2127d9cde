// Seam for what the menu commands need of the window side: file dialogs, the
// clipboard, the chart's picture, the user guide, the about box, and the menu
// bar's and status bar's state.
#pragma once

#include "ui/CommandTable.h"
#include "ui/ElidedText.h"

#include <filesystem>
#include <optional>
#include <string>

namespace diag {

enum class SavedFile { Values, Report, Picture, SetUp };

class MenuCommandView {
public:
    virtual ~MenuCommandView() = default;
    // The standard save dialog for that kind of file; nothing when cancelled.
    virtual std::optional<std::filesystem::path> AskSavePath(SavedFile kind) = 0;
    // A message box with one OK button.
    virtual void ShowNotice(const std::string& text) = 0;
    virtual void SetMenuCommandEnabled(CommandId id, bool enabled) = 0;
    // The status bar's recording pane; empty text takes the pane away.
    virtual void SetRecordingPaneText(const ElidableText& text) = 0;
    // Each answers false with fault set when it cannot.
    virtual bool CopyText(const std::string& text, std::string& fault) = 0;
    virtual bool CopyChartPicture(std::string& fault) = 0;
    virtual bool SaveChartPicture(const std::filesystem::path& path, std::string& fault) = 0;
    // Opens the user guide beside the program, or says why it cannot.
    virtual void OpenUserGuide() = 0;
    virtual void ShowAbout() = 0;
    // As the program's version resource reads, "1.0.0.1".
    virtual std::string ProgramVersion() = 0;
};

}  // namespace diag
