// "Open Recording...", a file dropped onto the window and the file named on the
// command line: a values file in the chart, read with a progress window that can
// cancel it, while no measurement runs; "Recorded Channels..." and "Recording
// Information..." for the file shown. A file that is refused says why.
#pragma once

#include "ui/RecordingOpenView.h"

#include <filesystem>

namespace diag {

void Main_SetRecordingOpenView(RecordingOpenView* view);

void Main_AskOpenRecording();
void Main_OpenRecordingFile(const std::filesystem::path& path);
void Main_ChooseRecordedChannels();
void Main_ShowRecordingInformation();

}  // namespace diag
