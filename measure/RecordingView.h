// Seam for what the window side shows of the recording: its file and rows while
// it runs, and the fault that stopped it.
#pragma once

#include "measure/ValueRecorder.h"

namespace diag {

class RecordingView {
public:
    virtual ~RecordingView() = default;
    // Started, stopped, or rows written (at the end of every poll).
    virtual void RecordingChanged(const ValueRecorder& recording) = 0;
    // A file could not be created or written: the recording has stopped.
    virtual void RecordingFailed(const RecordingFault& fault) = 0;
};

void Main_SetRecordingView(RecordingView* view);

}  // namespace diag
