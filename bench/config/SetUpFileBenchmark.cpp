// The program's own time for set-up files on a bus of 64 modules of 10 channels over
// the simulated library, whose calls take no time of their own to wait: the plan (from
// the two set-ups, and with the read of the bus and the file's text), the run that
// writes every setting and reads it back, the save, and beside them the bring-up of
// the same bus into the tree, the yardstick of the run.
#include "SimulatedRig.h"
#include "base/Progress.h"
#include "config/BusSetUp.h"
#include "config/SetUpFileReader.h"
#include "config/SetUpFileWriter.h"
#include "config/SetUpPlan.h"
#include "config/SetUpRun.h"
#include "core/BusInitialisation.h"
#include "core/Globals.h"
#include "core/SystemScan.h"
#include "device/modTarvex.h"
#include "ui/ProgramSeams.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using diag::Setting;

std::string SixtyFourModules() {
    std::string text = "[bus]\ninit-time-ms = 0\n";
    for (int m = 0; m < 64; ++m) {
        text += "[module]\ntype = RM-230\nserial = SN-" + std::to_string(m) + "\n";
        for (int c = 0; c < 10; ++c) {
            text += "[channel]\n";
        }
    }
    return text;
}

const diag::Settings kBroughtUp{{Setting::BufferSize, 1000}, {Setting::MeasureRate, 5}};

// The bus's set-up with every setting moved to another value of its range.
diag::BusSetUp Other(diag::BusSetUp setUp) {
    for (diag::SettingValue& entry : setUp.settings) {
        entry.value = entry.setting == Setting::BufferSize ? 2000 : 9;
    }
    for (diag::ModuleSetUp& module : setUp.modules) {
        module.settings = {{Setting::SupplyVoltage, 13},
                           {Setting::IdsFilterFrequency, 935},
                           {Setting::FilterFrequency, 123.456f},
                           {Setting::ShuntValue, -0.5}};
        for (diag::ChannelSetUp& channel : module.channels) {
            channel.settings = {{Setting::SensorType, 426},
                                {Setting::KFactor, static_cast<double>(2.0500002f)},
                                {Setting::ActiveForMeasurement, 0}};
        }
    }
    return setUp;
}

class Bench {
public:
    Bench() : rig(SixtyFourModules()) {
        diag::Tarvex_Init(0, "");
        diag::Tarvex_SetMaxValsInBuffer(0, 1000);
        diag::Tarvex_SetMeasureRate(0, 5);
        initial = diag::ReadBusSetUp(0, kBroughtUp);
        other = Other(initial);
    }

    SimulatedRig rig;
    diag::BusSetUp initial;
    diag::BusSetUp other;
};

void PlanOfSixtyFourModules(benchmark::State& state) {
    Bench bench;
    for (auto _ : state) {
        benchmark::DoNotOptimize(diag::PlanSetUp(bench.other, bench.initial).ToWrite());
    }
}
BENCHMARK(PlanOfSixtyFourModules)->Unit(benchmark::kMillisecond);

void PlanWithTheFileAndTheReadOfTheBus(benchmark::State& state) {
    Bench bench;
    const std::string file = diag::SetUpFileText(bench.other);
    for (auto _ : state) {
        const diag::SetUpFileResult read = diag::ParseSetUpFile(file, "bench.setup");
        const diag::SetUpPlan plan = diag::PlanSetUp(std::get<diag::BusSetUp>(read), diag::ReadBusSetUp(0, kBroughtUp));
        benchmark::DoNotOptimize(plan.ToWrite());
    }
}
BENCHMARK(PlanWithTheFileAndTheReadOfTheBus)->Unit(benchmark::kMillisecond);

// Every setting differs at each run: the set-ups take turns.
void RunOfSixtyFourModules(benchmark::State& state) {
    Bench bench;
    const diag::SetUpPlan there = diag::PlanSetUp(bench.other, bench.initial);
    const diag::SetUpPlan back = diag::PlanSetUp(bench.initial, bench.other);
    bool forth = true;
    std::size_t written = 0;
    for (auto _ : state) {
        const diag::SetUpResult result = diag::RunSetUpPlan(0, forth ? there : back);
        written = result.Count(diag::SettingOutcome::Applied);
        forth = !forth;
    }
    state.counters["settings"] = static_cast<double>(written);
}
BENCHMARK(RunOfSixtyFourModules)->Unit(benchmark::kMillisecond);

void SaveOfSixtyFourModules(benchmark::State& state) {
    Bench bench;
    for (auto _ : state) {
        benchmark::DoNotOptimize(diag::SetUpFileText(diag::ReadBusSetUp(0, kBroughtUp)).size());
    }
}
BENCHMARK(SaveOfSixtyFourModules)->Unit(benchmark::kMillisecond);

void BringUpOfTheSameBus(benchmark::State& state) {
    Bench bench;
    diag::ProgramSeams seams;
    seams.library = &bench.rig.Binding();
    diag::Main_InstallSeams(seams);
    diag::Main_ScanSystem();
    for (auto _ : state) {
        diag::TheSystemTree.SelectFromView(diag::TheSystemTree.NodeAt(1));
        diag::Main_Init();  // prunes the previous listing first
        benchmark::DoNotOptimize(diag::TheSystemTree.Count());
    }
    state.counters["nodes"] = diag::TheSystemTree.Count();
    diag::Main_InstallSeams({});
}
BENCHMARK(BringUpOfTheSameBus)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
