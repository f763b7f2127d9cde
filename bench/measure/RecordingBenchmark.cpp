// The cost of recording one poll of a large bus (64 modules x 10 channels,
// 150 values each at 300 Hz) on top of the poll itself, into a sink that only
// counts and into a real file; and the bytes that a minute of it takes.
#include "LargePoll.h"
#include "device/TarvexLibrary.h"
#include "measure/Measurement.h"
#include "measure/Recording.h"
#include "measure/RecordingFile.h"
#include "measure/ValueList.h"
#include "measure/ValueRecorder.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// Counts what goes into the values file, the first that a recording creates.
struct CountingSinks : diag::RecordingSinks {
    std::uint64_t values = 0;
    std::uint64_t information = 0;
    int created = 0;
    struct Sink : diag::RecordingSink {
        explicit Sink(std::uint64_t& total) : bytes(total) {}
        std::uint64_t& bytes;
        bool Write(std::string_view text, std::string&) override {
            bytes += text.size();
            return true;
        }
        void Close() override {}
        bool Exists() const override { return true; }
    };
    std::unique_ptr<diag::RecordingSink> Create(const std::filesystem::path&, std::string&) override {
        return std::make_unique<Sink>(created++ == 0 ? values : information);
    }
};

// Values as bridge channels give them, a slow sine with noise (nine or so
// digits each), made before the timing; the status bytes count on per poll.
struct PollValues {
    std::vector<std::vector<float>> values;
    std::vector<std::uint8_t> statuses = std::vector<std::uint8_t>(bench::kValuesPerPoll);
    int sample = 0;

    PollValues() {
        for (int channel = 0; channel < bench::kModules * bench::kChannels; ++channel) {
            auto& channelValues = values.emplace_back(bench::kValuesPerPoll);
            for (int n = 0; n < bench::kValuesPerPoll; ++n) {
                const double t = n / static_cast<double>(bench::kRateHz);
                channelValues[n] =
                    static_cast<float>(std::sin(t * 1.57 + channel) + 0.0025 * std::sin(n * 12.9898 + channel));
            }
        }
    }

    void Next() {
        for (int i = 0; i < bench::kValuesPerPoll; ++i) {
            statuses[i] = static_cast<std::uint8_t>((sample + i) % tarvex::kStatusSampleIndexSpan);
        }
        sample += bench::kValuesPerPoll;
    }
};

diag::RecordingSetUp LargeBus() {
    diag::RecordingSetUp setUp;
    setUp.rateHz = bench::kRateHz;
    setUp.rateText = "300 Hz";
    setUp.bufferSize = 1000;
    for (std::int16_t module = 0; module < bench::kModules; ++module) {
        setUp.modules.push_back({module, "RM210-" + std::to_string(10300 + module), "RM-210"});
    }
    return setUp;
}

// bytesWritten: what the values file holds once the recording stopped.
void RecordPolls(benchmark::State& state, diag::RecordingSinks& sinks, const std::filesystem::path& path,
                 const std::function<double()>& bytesWritten) {
    diag::ValueRecorder recorder;
    if (!recorder.Start(sinks, path, LargeBus())) {
        state.SkipWithError("cannot create the recording");
        return;
    }
    PollValues poll;
    const diag::RecordedChannel unit{0, 0, " mV/V"};
    for (auto _ : state) {
        poll.Next();
        for (std::int16_t module = 0; module < bench::kModules; ++module) {
            for (std::int16_t channel = 0; channel < bench::kChannels; ++channel) {
                const auto& values = poll.values[static_cast<std::size_t>(module) * bench::kChannels +
                                                 static_cast<std::size_t>(channel)];
                diag::RecordedChannel recorded = unit;
                recorded.module = module;
                recorded.channel = channel;
                recorder.Add(recorded, values.data(), poll.statuses.data(), values.size(), 0);
            }
        }
        recorder.EndPoll();
    }
    if (!recorder.Recording()) {
        state.SkipWithError("the recording stopped");
        return;
    }
    const auto rows = static_cast<double>(recorder.RowsWritten());
    recorder.Stop(diag::RecordingEnd::StopRecording);
    const double bytes = bytesWritten();
    if (rows > 0) {
        state.counters["bytes_per_row"] = bytes / rows;
        state.counters["MB_per_minute"] = bytes / rows * bench::kRateHz * 60 / 1e6;
    }
    state.counters["channels"] = bench::kModules * bench::kChannels;
}

void RecordingOf64ModulesAt300HzIntoMemory(benchmark::State& state) {
    CountingSinks sinks;
    RecordPolls(state, sinks, "memory.csv", [&] { return static_cast<double>(sinks.values); });
}
BENCHMARK(RecordingOf64ModulesAt300HzIntoMemory)->Unit(benchmark::kMillisecond);

void RecordingOf64ModulesAt300HzIntoAFile(benchmark::State& state) {
    const auto folder = std::filesystem::temp_directory_path() / ("recording-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    diag::RecordingFiles files;
    const auto path = folder / "run.csv";
    RecordPolls(state, files, path, [&] { return static_cast<double>(std::filesystem::file_size(path)); });
    std::filesystem::remove_all(folder);
}
BENCHMARK(RecordingOf64ModulesAt300HzIntoAFile)->Unit(benchmark::kMillisecond);

// The whole poll with a recording on: the difference to PollOf64ModulesAt300Hz
// is what recording adds to a poll.
void PollOf64ModulesAt300HzWhileRecording(benchmark::State& state) {
    struct : diag::ValueListView {
        void SetText(const std::string&) override {}
    } valueList;
    diag::Main_SetValueListView(&valueList);
    bench::SetUpLargePoll();
    CountingSinks sinks;
    if (!diag::Main_StartRecording(sinks, "poll.csv", "2026-12-18 21:05:30", "1.0.0.1")) {
        state.SkipWithError("cannot start the recording");
    }
    for (auto _ : state) {
        diag::Main_UpdateValues();
    }
    if (!diag::Main_Recording().Recording()) {
        state.SkipWithError("the recording stopped");
    }
    diag::Main_StopRecording(diag::RecordingEnd::StopRecording);
    diag::Main_SetValueListView(nullptr);
}
BENCHMARK(PollOf64ModulesAt300HzWhileRecording)->Unit(benchmark::kMillisecond);

}  // namespace
