// A recording of two channels whose sample n reads n / 4, into real files at a
// path, poll after poll until a fault ends it (a disk that fills up, say).
#pragma once

#include "measure/RecordingFile.h"
#include "measure/ValueRecorder.h"
#include "support/StatusBytes.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

inline std::string FileContents(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The fault that ended it; none when it could not start or a thousand polls went by.
inline std::optional<diag::RecordingFault> RecordUntilAFault(const std::filesystem::path& path) {
    constexpr int kPerPoll = 150;
    diag::RecordingSetUp setUp;
    setUp.rateHz = 300;
    setUp.bufferSize = 1000;
    diag::RecordingFiles files;
    diag::ValueRecorder recorder;
    if (!recorder.Start(files, path, setUp)) {
        return std::nullopt;
    }
    std::vector<float> values(kPerPoll);
    std::vector<std::uint8_t> statuses(kPerPoll);
    for (int poll = 0; poll < 1000 && recorder.Recording(); ++poll) {
        for (int i = 0; i < kPerPoll; ++i) {
            values[i] = static_cast<float>(poll * kPerPoll + i) * 0.25f;
            statuses[i] = fake::StatusOfSample(poll * kPerPoll + i);
        }
        recorder.Add({0, 0, " V"}, values.data(), statuses.data(), values.size(), 0);
        recorder.Add({0, 1, " V"}, values.data(), statuses.data(), values.size(), 0);
        recorder.EndPoll();
    }
    return recorder.TakeFault();
}
