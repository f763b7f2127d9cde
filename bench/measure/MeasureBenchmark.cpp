// The program's own cost of one poll of a large bus at 300 Hz, of turning a
// full chart of 3,000 points into the polyline it draws, and of the longest
// window: 8 channels of 600 s at 300 Hz, their polylines, a poll's new points
// for them and the memory they take.
#include "LargePoll.h"
#include "measure/ChartAxes.h"
#include "measure/ChartModel.h"
#include "measure/ChartPointStore.h"
#include "measure/ChartPolyline.h"
#include "measure/Measurement.h"
#include "measure/ValueList.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Takes the place of the list control: a poll pays for building the text and one copy, not for
// drawing it.
struct TextSink : diag::ValueListView {
    std::string text;
    void SetText(const std::string& newText) override { text = newText; }
};

void PollOf64ModulesAt300Hz(benchmark::State& state) {
    TextSink valueList;
    diag::Main_SetValueListView(&valueList);
    bench::SetUpLargePoll();
    for (auto _ : state) {
        diag::Main_UpdateValues();
        benchmark::DoNotOptimize(valueList.text.data());
    }
    state.counters["lines"] = static_cast<double>(bench::kModules * bench::kChannels);
    // The sink is a local, so the program must let go of its address before the function returns.
    diag::Main_SetValueListView(nullptr);
}
BENCHMARK(PollOf64ModulesAt300Hz)->Unit(benchmark::kMillisecond);

void PolylineOf3000Points(benchmark::State& state) {
    diag::ChartModel chart;
    chart.SetMaxPoints(3000);
    for (int i = 0; i < 3000; ++i) {
        const float time = static_cast<float>(i) / 300;
        // A sawtooth that climbs from 0 to 96/97 and drops back every 97 points, about 31 teeth in
        // the chart.
        const float value = static_cast<float>(i % 97) / 97;
        chart.Append(&time, &value, 1);
    }
    for (auto _ : state) {
        const diag::ChartScales scales = diag::ScalesOf(chart.Points(), 10, 6);
        benchmark::DoNotOptimize(diag::ChartPolyline(chart.Points(), scales, {64, 26, 1000, 240}));
    }
}
BENCHMARK(PolylineOf3000Points)->Unit(benchmark::kMicrosecond);

constexpr int kRateHz = 300;
constexpr int kPointsPerPoll = kRateHz / 2;
// 180,000 points for each trace.
constexpr std::size_t kLongWindow = 600 * kRateHz;

// A poll's new points for each trace of the store, polls counted from 0.
void AppendPoll(diag::ChartPointStore& store, int poll) {
    // Made anew at every call, so PollOf8ChannelsInto600sWindow also pays for these two buffers
    // and for the sines.
    std::vector<float> times(kPointsPerPoll);
    std::vector<float> values(kPointsPerPoll);
    for (std::size_t trace = 0; trace < store.TraceCount(); ++trace) {
        for (int i = 0; i < kPointsPerPoll; ++i) {
            // Polls join without a gap: poll 2 covers samples 300 to 449, that is times from 1 s
            // to just under 1.5 s.
            const int sample = poll * kPointsPerPoll + i;
            times[i] = static_cast<float>(sample) / kRateHz;
            values[i] = static_cast<float>(std::sin(times[i] * (0.5 + 0.1 * trace)) + 0.05 * std::sin(sample * 7.0));
        }
        store.Trace(trace).Append(times.data(), values.data(), times.size());
    }
}

// 8 traces of the longest window, wrapped once.
diag::ChartPointStore LongWindow(int& polls) {
    diag::ChartPointStore store;
    store.SetMaxPoints(kLongWindow);
    // Adds traces until the store refuses one, so the count follows the store's own limit.
    while (store.AddTrace()) {
    }
    // The <= gives one poll more than fills the window: 1,201 polls bring 180,150 points for
    // 180,000 places. On leaving, polls is the number of the next poll, from which the callers go
    // on.
    for (polls = 0; static_cast<std::size_t>(polls) * kPointsPerPoll <= kLongWindow; ++polls) {
        AppendPoll(store, polls);
    }
    return store;
}

// Nothing is kept between passes, so each one works through the full traces again; the store does
// not change meanwhile.
void PolylinesOf8ChannelsOver600s(benchmark::State& state) {
    int polls = 0;
    const diag::ChartPointStore store = LongWindow(polls);
    for (auto _ : state) {
        const diag::ChartScales scales = diag::ScalesOf(store.Traces(), 10, 6);
        for (const diag::ChartTrace& trace : store.Traces()) {
            benchmark::DoNotOptimize(diag::ChartPolyline(trace, scales, {64, 26, 1000, 240}));
        }
    }
    // Trace 0 can speak for all, since every poll gives each trace the same number of points.
    state.counters["points"] = static_cast<double>(store.TraceCount() * store.Trace(0).size());
    state.counters["MB"] = static_cast<double>(store.MemoryBytes()) / 1e6;
}
BENCHMARK(PolylinesOf8ChannelsOver600s)->Unit(benchmark::kMillisecond);

// As the chart window repaints after a poll: the runs of the last repaint kept.
void PolylinesOf8ChannelsOver600sAfterAPoll(benchmark::State& state) {
    int polls = 0;
    diag::ChartPointStore store = LongWindow(polls);
    // One cache per trace, and outside the loop so that its runs last from one repaint to the
    // next. Index i must keep meaning the same trace in both.
    std::vector<diag::ColumnRunCache> caches(store.TraceCount());
    for (auto _ : state) {
        // The new points are appended off the clock; PollOf8ChannelsInto600sWindow times that
        // part.
        state.PauseTiming();
        AppendPoll(store, polls++);
        state.ResumeTiming();
        // Found again inside the timing, because the new points can move the axes.
        const diag::ChartScales scales = diag::ScalesOf(store.Traces(), 10, 6);
        for (std::size_t i = 0; i < store.TraceCount(); ++i) {
            const diag::ChartTrace& trace = store.Trace(i);
            // 64 and 1000 are also the first and third figures of the rectangle below; the runs
            // and the polyline must be given the same ones.
            const std::vector<diag::ColumnRun>& runs = caches[i].Runs(trace, scales.time, 64, 1000);
            benchmark::DoNotOptimize(diag::ChartPolyline(trace, runs, scales, {64, 26, 1000, 240}));
        }
    }
}
BENCHMARK(PolylinesOf8ChannelsOver600sAfterAPoll)->Unit(benchmark::kMillisecond);

// The window is already full when the timing starts, so each append is one that pushes old points
// out, as in a long measurement.
void PollOf8ChannelsInto600sWindow(benchmark::State& state) {
    int polls = 0;
    diag::ChartPointStore store = LongWindow(polls);
    for (auto _ : state) {
        AppendPoll(store, polls++);
    }
}
BENCHMARK(PollOf8ChannelsInto600sWindow)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
