// Cost of handing out values: one GetValues of 1000 values, and a whole poll of
// a large bus (64 modules x 10 channels: count, then values), as a client makes
// it twice a second.
#include "sim/CodeTables.h"
#include "sim/ScenarioDefaults.h"
#include "sim/Simulator.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace tarvex::sim {
namespace {

constexpr u32 kModules = 64;
constexpr u32 kChannels = 10;

Scenario largeBus() {
    Scenario scenario;
    BusSetup bus = defaultBus(0);
    bus.initTime = 0;
    bus.measureSwitchTime = 0;
    for (u32 m = 0; m < kModules; ++m)
        bus.modules.push_back(defaultModule(*findAmplifierType(5102 + m % 4), 0, m));
    for (ModuleSetup& module : bus.modules) {
        const SensorType& sensor = *findSensorType(static_cast<u32>(module.channels[0].info.IDSSensorType));
        while (module.channels.size() < kChannels)
            module.channels.push_back(defaultChannel(sensor, static_cast<u32>(module.channels.size())));
    }
    scenario.buses.push_back(bus);
    return scenario;
}

// A large bus measuring at 300 Hz into buffers of 100000 values.
struct MeasuringBus {
    MeasuringBus() : scenario(largeBus()), sim(std::make_unique<Simulator>(scenario, clock)) {
        sim->Init(0, nullptr);
        sim->SetMaxValsInBuffer(0, 100000);
        sim->SetMeasureRate(0, MR_HERTZ_300);
        sim->Measure(0, 1);
    }

    ManualClock clock;
    Scenario scenario;
    std::unique_ptr<Simulator> sim;
};

void BM_GetValues1000(benchmark::State& state) {
    MeasuringBus bus;
    std::vector<float> values(1000);
    std::vector<u8> statuses(1000);
    for (auto _ : state) {
        state.PauseTiming();
        bus.clock.advance(millis(3334));  // 1000 new samples at 300 Hz
        state.ResumeTiming();
        const u32 result = bus.sim->GetValues(0, 17, 3, values.data(), statuses.data(), 1000);
        benchmark::DoNotOptimize(result);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_GetValues1000);

void BM_PollAllChannels(benchmark::State& state) {
    MeasuringBus bus;
    const auto perPoll = static_cast<std::int64_t>(state.range(0));
    std::vector<float> values(100000);
    std::vector<u8> statuses(100000);
    std::int64_t handedOut = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bus.clock.advance(millis(perPoll));
        state.ResumeTiming();
        for (u32 m = 0; m < kModules; ++m)
            for (u32 c = 0; c < kChannels; ++c) {
                u32 count = 0;
                bus.sim->GetValueCount(0, m, c, &count);
                bus.sim->GetValues(0, m, c, values.data(), statuses.data(), count);
                handedOut += count;
            }
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(handedOut);
    state.counters["values_per_poll"] = static_cast<double>(handedOut) / static_cast<double>(state.iterations());
}
// Poll intervals in ms: the 500 ms of the diagnostic program, and a tight one.
BENCHMARK(BM_PollAllChannels)->Arg(500)->Arg(20);

}  // namespace
}  // namespace tarvex::sim
