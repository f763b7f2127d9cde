// The program's own time for the bring-up of a bus with 64 modules of 10 channels
// (about 5,200 nodes) and for pruning it again, over the fake library and without
// a tree control: the part of the bring-up that the core owns.
#include "FakeTarvexLibrary.h"
#include "base/Progress.h"
#include "core/BusInitialisation.h"
#include "core/Globals.h"
#include "core/SystemScan.h"
#include "ui/ProgramSeams.h"

#include <benchmark/benchmark.h>

namespace {

class Bench {
public:
    Bench() {
        library.buses.resize(1);
        library.buses[0].modules.assign(64, fake::ModuleWithChannels({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
        diag::ProgramSeams seams;
        seams.library = &library;
        diag::Main_InstallSeams(seams);
        diag::Main_SetPause([](std::uint32_t) {});
        diag::Main_ScanSystem();
    }

    void BringUp() {
        library.buses[0].states = {tarvex::BS_Initialized};
        diag::TheSystemTree.SelectFromView(diag::TheSystemTree.NodeAt(1));
        diag::Main_Init();
        library.calls.clear();
    }

    fake::Library library;
};

void BringUpOfSixtyFourModules(benchmark::State& state) {
    Bench bench;
    for (auto _ : state) {
        bench.BringUp();  // prunes the previous listing first
        benchmark::DoNotOptimize(diag::TheSystemTree.Count());
    }
    state.counters["nodes"] = diag::TheSystemTree.Count();
}
BENCHMARK(BringUpOfSixtyFourModules)->Unit(benchmark::kMillisecond);

void PruningOfSixtyFourModules(benchmark::State& state) {
    Bench bench;
    for (auto _ : state) {
        state.PauseTiming();
        bench.BringUp();
        state.ResumeTiming();
        diag::Main_DeleteAllForActiveBus();
    }
}
BENCHMARK(PruningOfSixtyFourModules)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
