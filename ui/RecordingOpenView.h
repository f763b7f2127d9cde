// Seam for what opening a recording needs of the window side: the open dialog,
// the choice of the channels to plot, and the progress window with its "Cancel"
// while a file is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace diag {

class RecordingOpenView {
public:
    virtual ~RecordingOpenView() = default;
    // The standard open dialog for a values file (*.csv); nothing when cancelled.
    virtual std::optional<std::filesystem::path> AskRecordingPath() = 0;
    // The channels to plot, as places in names, at most `most`, the plotted ones
    // chosen at first; nothing when cancelled.
    virtual std::optional<std::vector<std::size_t>> ChooseRecordedChannels(const std::vector<std::string>& names,
                                                                           const std::vector<std::size_t>& plotted,
                                                                           std::size_t most) = 0;
    // The progress window while a file is read: each step answers false once the
    // user has cancelled.
    virtual void BeginReading(const std::string& fileName) = 0;
    virtual bool ReadingStep(std::uint64_t done, std::uint64_t total) = 0;
    virtual void EndReading() = 0;
};

}  // namespace diag
