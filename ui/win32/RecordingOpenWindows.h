// The window side of opening a recording: the open dialog, the dialog that chooses
// the channels to plot, and the progress window with "Cancel" while a file is read
// (the main window is disabled meanwhile, as under a modal dialog).
#pragma once

#include "base/win32/WindowBase.h"
#include "ui/RecordingOpenView.h"

#include <windows.h>

namespace diag {

class RecordingOpenWindows final : public RecordingOpenView, private WindowBase {
public:
    explicit RecordingOpenWindows(HWND owner) : owner_(owner) {}

    std::optional<std::filesystem::path> AskRecordingPath() override;
    std::optional<std::vector<std::size_t>> ChooseRecordedChannels(const std::vector<std::string>& names,
                                                                   const std::vector<std::size_t>& plotted,
                                                                   std::size_t most) override;
    void BeginReading(const std::string& fileName) override;
    bool ReadingStep(std::uint64_t done, std::uint64_t total) override;
    void EndReading() override;

private:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void CreateControls(const std::string& fileName);

    HWND owner_;
    HWND progress_ = nullptr;
    HFONT font_ = nullptr;
    bool cancelled_ = false;
};

}  // namespace diag
