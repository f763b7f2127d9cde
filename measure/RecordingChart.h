// The chart showing a values file that "Record Values..." wrote: its caption names
// the file, its time axis is the file's time column, the first channel is plotted
// and up to kMaxChartTraces of them can be (legend, palette and value axes per unit
// as the live chart's). Empty cells and the information file's "Gap" records break
// the curves. Only the plotted channels' values are kept (in the chart's points with
// their min/max blocks); a channel plotted later is read from the file then. A file
// that is refused, or a reading cancelled, leaves the chart as it was. "Measure On"
// or a live set-up brings the live chart back.
#pragma once

#include "measure/RecordingReader.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace diag {

struct RecordingOpened {
    ReadOutcome outcome = ReadOutcome::Refused;
    // Refused: the file, the line and why. Read: what the user must know besides
    // (a cut last row), or nothing.
    std::string message;
};

RecordingOpened Main_OpenRecording(const std::filesystem::path& path, const ReadProgress& progress = {});

bool Main_ShowingRecording();
// The file shown, and its channels as the header names them.
const std::filesystem::path& Main_ShownRecordingPath();
const std::vector<RecordingColumn>& Main_RecordingColumns();
// The plotted channels, by column, the first curve first.
const std::vector<std::size_t>& Main_PlottedRecordingColumns();
// Plots these channels (the first kMaxChartTraces; none keeps the chart as it is),
// reading from the file those not plotted yet.
RecordingOpened Main_PlotRecordingColumns(const std::vector<std::size_t>& columns, const ReadProgress& progress = {});

// The information file beside the shown one as a notice shows it; or why there is none.
std::string Main_RecordingInformationText();

// The live chart again, for the channel last chosen in the system tree.
void Main_LeaveRecording();

// The read-out of a recording: the cursor's row time and each curve's cell as the
// file has them ("-" for an empty cell), with the curve's unit.
std::string RecordedReadOut(double rowTime, const std::vector<float>& cells, const std::vector<std::string>& units,
                            bool timeInSeconds);

}  // namespace diag
