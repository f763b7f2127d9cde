// What a client pays for reaching TarvexAuto out of process. Built twice: as a 32-bit program
// it creates the object in its own process, as a 64-bit one in the system's DLL surrogate.
// It times the first and a second creation, GetBusState and GetValues of 1000 values through
// the vtable, and prints one "figure NAME VALUE" line each for bench/automation/crossing.sh,
// which runs both builds and gives the ratios.
//
// It measures on a bus of its own scenario: 30 modules of 10 channels at 300 Hz. The surrogate
// is started by the client under Wine and inherits its environment, scenario included.
#include "BenchClock.h"
#include "TarvexAuto.h"

#include <windows.h>

#include <ole2.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr ULONG kBus = 0;
constexpr ULONG kModules = 30;
constexpr ULONG kChannels = 10;
constexpr ULONG kValues = 1000;
constexpr DWORD kMeasureMilliseconds = 3700;  // 1110 values per channel at 300 Hz

bool Check(bool ok, const char* what) {
    if (!ok)
        std::fprintf(stderr, "automation_crossing_benchmark: %s\n", what);
    return ok;
}

bool WriteScenario() {
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    const std::string path = std::string(folder) + "tarvex-crossing-benchmark.txt";
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file)
        return false;
    std::fprintf(file, "[bus]\ninit-time-ms = 0\nmeasure-switch-ms = 0\n");
    for (ULONG m = 0; m < kModules; ++m)
        std::fprintf(file, "[module]\ntype = RM-240\nchannels = %lu\n", kChannels);
    return std::fclose(file) == 0 && _putenv(("TARVEX_SIM_SCENARIO=" + path).c_str()) == 0;
}

// Milliseconds that CoCreateInstance took, or a negative number when it failed.
double Create(ITarvex** tarvex) {
    const double start = Now();
    const HRESULT created = CoCreateInstance(CLSID_Tarvex, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                                             IID_ITarvex, reinterpret_cast<void**>(tarvex));
    const double elapsed = (Now() - start) / 1000;
    return SUCCEEDED(created) ? elapsed : -1;
}

bool WaitWhile(ITarvex* tarvex, eBusState oldState) {
    eBusState state = oldState;
    eErrors code = ER_Ok;
    for (int i = 0; i < 500 && state == oldState; ++i) {
        if (FAILED(tarvex->GetBusState(kBus, &state, &code)))
            return false;
        Sleep(10);
    }
    return state != oldState;
}

bool MeasureOnTheBus(ITarvex* tarvex) {
    eErrors code = ER_Ok;
    auto ok = [&code](HRESULT result) { return result == S_OK && code == ER_Ok; };
    if (!ok(tarvex->Init(kBus, nullptr, &code)) || !WaitWhile(tarvex, BS_Initializing) ||
        !ok(tarvex->SetMaxValsInBuffer(kBus, 100000, &code)) ||
        !ok(tarvex->SetMeasureRate(kBus, MR_HERTZ_300, &code)) || !ok(tarvex->Measure(kBus, 1, &code)) ||
        !WaitWhile(tarvex, BS_ReadyForMeasurement))
        return false;
    Sleep(kMeasureMilliseconds);
    return ok(tarvex->Measure(kBus, 0, &code));
}

// The median of one GetValues(1000) a channel, arrays freed as a caller frees them.
double TimeGetValues(ITarvex* tarvex) {
    std::vector<double> samples;
    int failures = 0;
    for (ULONG channel = 0; channel < kModules * kChannels; ++channel) {
        VARIANT values, stati;
        VariantInit(&values);
        VariantInit(&stati);
        eErrors code = ER_Can;
        const double start = Now();
        failures += tarvex->GetValues(kBus, channel / kChannels, channel % kChannels, kValues, &values, &stati,
                                      &code) != S_OK ||
                    code != ER_Ok;
        VariantClear(&values);
        VariantClear(&stati);
        samples.push_back(Now() - start);
    }
    if (failures)
        std::fprintf(stderr, "automation_crossing_benchmark: %d GetValues calls failed\n", failures);
    return Median(samples);
}

double TimeGetBusState(ITarvex* tarvex) {
    return TimeBlocks(100, 10, [tarvex] {
        eBusState state;
        eErrors code;
        tarvex->GetBusState(kBus, &state, &code);
    });
}

}  // namespace

int main() {
    if (!Check(WriteScenario(), "cannot write the scenario file") ||
        !Check(SUCCEEDED(CoInitialize(nullptr)), "CoInitialize failed"))
        return 1;
    ITarvex* tarvex = nullptr;
    ITarvex* second = nullptr;
    const double first = Create(&tarvex);
    const double another = Create(&second);
    if (!Check(first >= 0 && another >= 0, "Tarvex cannot be created (is the setup installed?)"))
        return 1;
    second->Release();
    const bool inProcess = GetModuleHandleW(L"TarvexAuto.dll") != nullptr;
    if (!Check(MeasureOnTheBus(tarvex), "the bus does not measure"))
        return 1;
    std::printf("figure where %s\n", inProcess ? "in-process" : "out-of-process");
    std::printf("figure bits %d\n", static_cast<int>(sizeof(void*) * 8));
    std::printf("figure first-creation-ms %.1f\n", first);
    std::printf("figure second-creation-ms %.1f\n", another);
    std::printf("figure GetBusState-us %.3f\n", TimeGetBusState(tarvex));
    std::printf("figure GetValues1000-us %.1f\n", TimeGetValues(tarvex));
    eErrors code;
    tarvex->Exit(kBus, &code);
    tarvex->Release();
    CoUninitialize();
    return 0;
}
