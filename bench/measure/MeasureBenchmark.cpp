// The program's own cost of one poll of a large bus at 300 Hz, and of turning
// a full chart of 3,000 points into the polyline it draws.
#include "LargePoll.h"

#include "measure/ChartAxes.h"
#include "measure/ChartModel.h"
#include "measure/ChartPolyline.h"
#include "measure/Measurement.h"
#include "measure/ValueList.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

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
    diag::Main_SetValueListView(nullptr);
}
BENCHMARK(PollOf64ModulesAt300Hz)->Unit(benchmark::kMillisecond);

void PolylineOf3000Points(benchmark::State& state) {
    diag::ChartModel chart;
    chart.SetMaxPoints(3000);
    for (int i = 0; i < 3000; ++i) {
        const float time = static_cast<float>(i) / 300;
        const float value = static_cast<float>(i % 97) / 97;
        chart.Append(&time, &value, 1);
    }
    for (auto _ : state) {
        const diag::ChartScales scales = diag::ScalesOf(chart.Points(), 10, 6);
        benchmark::DoNotOptimize(diag::ChartPolyline(chart.Points(), scales, {64, 26, 1000, 240}));
    }
}
BENCHMARK(PolylineOf3000Points)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
