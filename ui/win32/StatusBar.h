// The status bar: pane 10000 with the state text, pane 10010 hosting
// picProgressbar with ProgressBar1.
#pragma once

#include "ui/ElidedText.h"
#include "ui/win32/ProgressBarView.h"

#include <windows.h>

#include <string>

namespace diag {

class StatusBar {
public:
    // Created hidden with its progress bar, so that waits can step it from the start.
    void Create(HWND parent, int id, int hostId, int progressId);
    // CXCreateStatusbar's steps; each throws RuntimeFailure when the control refuses it.
    void Show();
    void AddStatePane(const std::wstring& text, int width);
    void AddProgressPane();

    void SetStateText(const std::wstring& text);
    // The font and the state pane's width for a new DPI.
    void SetDpi(HFONT font, int stateWidth);
    // A third pane at the right end while the text is not empty; its part gives way in
    // its middle where the pane is too narrow for the whole.
    void SetRecordingText(const ElidableText& text);
    void Layout();  // follows the parent's size; the progress bar fills its pane
    int Height() const;
    ProgressBarView& Progress() { return progress_; }

private:
    void PlaceRecordingPane();
    void ShowRecordingText();
    HWND bar_ = nullptr;
    HWND progressHost_ = nullptr;  // picProgressbar
    ProgressBarView progress_;
    int stateWidth_ = 0;
    bool progressPane_ = false;
    ElidableText recordingText_;
    bool recordingPane_ = false;
};

}  // namespace diag
