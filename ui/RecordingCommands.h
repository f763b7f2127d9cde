// "Record Values..." and what the window shows of a recording: its pane in the
// status bar while it runs, one message when a fault stops it.
#pragma once

#include "measure/RecordingView.h"
#include "ui/ElidedText.h"

#include <cstdint>
#include <string>

namespace diag {

// Asks for a file and records into it from now on (a recording that runs stops first).
void Main_RecordValues();

// The recording pane's text: "Recording run.csv: 1234 rows", of which the file's name gives
// way where the pane is too narrow, never the count.
ElidableText RecordingPaneText(const std::string& fileName, std::uint64_t rows);

// Shows the recording through the menu command view; installed at start-up.
RecordingView& CXRecordingView();

}  // namespace diag
