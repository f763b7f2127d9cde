// Values files as the program's own recorder writes them, for the tests that read
// them back: channels fed poll by poll (at 300 Hz unless told), every value a random 32-bit pattern
// (denormals, NaNs and infinities among them), some values dropped by the library.
#pragma once

#include "../support/StatusBytes.h"
#include "MemorySinks.h"
#include "measure/ValueRecorder.h"

#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace fake {

struct RecordedFile {
    std::string values;  // the values file
    std::string info;    // the information file beside it
    // Per channel (in the order of the header), the value of each sample; none where dropped.
    std::vector<std::vector<std::optional<float>>> fed;
};

struct RecordedPlan {
    std::vector<diag::RecordedChannel> channels;
    int polls = 4;
    int perPoll = 150;
    // Channel index: the poll (from 1) before which it drops values, and how many.
    std::map<std::size_t, std::pair<int, int>> drops;
    std::uint64_t seed = 1;
    double rateHz = 300;
};

inline RecordedFile RecordWithTheRecorder(const RecordedPlan& plan) {
    const double rateHz = plan.rateHz;
    MemorySinks sinks;
    RecordedFile file;
    {
        diag::ValueRecorder recorder;
        diag::RecordingSetUp setUp;
        setUp.rateHz = rateHz;
        setUp.rateText = std::to_string(static_cast<int>(rateHz)) + " Hz";
        setUp.bufferSize = 1000;
        setUp.modules = {{0, "RM210-10301", "RM-210"}};
        recorder.Start(sinks, "run.csv", setUp);
        recorder.RunStarted(0);
        std::mt19937_64 random(plan.seed);
        file.fed.resize(plan.channels.size());
        std::vector<int> next(plan.channels.size(), 0);
        for (int poll = 0; poll < plan.polls; ++poll) {
            const int end = (poll + 1) * plan.perPoll;
            for (std::size_t c = 0; c < plan.channels.size(); ++c) {
                const auto drop = plan.drops.find(c);
                const bool gap = drop != plan.drops.end() && drop->second.first == poll;
                if (gap) {
                    file.fed[c].resize(file.fed[c].size() + static_cast<std::size_t>(drop->second.second));
                    next[c] += drop->second.second;
                }
                std::vector<float> values;
                std::vector<std::uint8_t> statuses;
                for (int sample = next[c]; sample < end; ++sample) {
                    const auto value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
                    values.push_back(value);
                    file.fed[c].emplace_back(value);
                    statuses.push_back(StatusOfSample(sample, gap && sample == next[c]));
                }
                recorder.Add(plan.channels[c], values.data(), statuses.data(), values.size(), end / rateHz);
                next[c] = end;
            }
            recorder.EndPoll();
        }
        recorder.Stop(diag::RecordingEnd::StopRecording);
    }
    file.values = sinks.File("run.csv");
    file.info = sinks.File("run.info.csv");
    return file;
}

}  // namespace fake
