// What a call of TarvexAuto costs beside the bare library call, under Wine: GetValues of
// 1000 values and GetBusState, each through the vtable, through IDispatch::Invoke and
// straight into Tarvex.dll. One run prints the medians and their ratios.
//
//   tools/wine/run.sh build/win32/bin/automation_benchmark.exe
//
// It registers TarvexAuto.dll of its own folder and measures on a bus of its own
// scenario: 100 modules of 10 channels at 300 Hz.
#include "BenchClock.h"
#include "TarvexAuto.h"
#include "device/TarvexLibrary.h"
#include "tests/automation/DispatchArguments.h"

#include <windows.h>

#include <ole2.h>
#include <wrl/client.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using Microsoft::WRL::ComPtr;

namespace {

constexpr ULONG kBus = 0;
constexpr ULONG kModules = 100;
constexpr ULONG kChannels = 10;
constexpr ULONG kValues = 1000;
// The rounds ask each channel for 2 x 1000 = 2000 values, which the 2250 measured below cover.
constexpr int kRounds = 2;                    // GetValues calls per channel
constexpr DWORD kMeasureMilliseconds = 7500;  // 2250 values per channel at 300 Hz

// Describes one bus with kModules sections of kChannels channels each, 1000 channels in all, and
// hands the file's path back for the environment variable that main sets.
bool WriteScenario(std::string* path) {
    char folder[MAX_PATH];
    // The folder comes with its closing backslash, so the file name can follow directly.
    GetTempPathA(MAX_PATH, folder);
    *path = std::string(folder) + "tarvex-automation-benchmark.txt";
    std::FILE* file = std::fopen(path->c_str(), "w");
    if (!file)
        return false;
    std::fprintf(file, "[bus]\ninit-time-ms = 0\nmeasure-switch-ms = 0\n");
    for (ULONG m = 0; m < kModules; ++m)
        std::fprintf(file, "[module]\ntype = RM-240\nchannels = %lu\n", kChannels);
    // Buffered text may reach the disk only now, so the result of fclose tells whether the file
    // was written.
    return std::fclose(file) == 0;
}

// Passes the condition through, so that main can chain its steps and stop at the first failure
// with that step's message printed.
bool Check(bool ok, const char* what) {
    if (!ok)
        std::fprintf(stderr, "automation_benchmark: %s\n", what);
    return ok;
}

using Registration = HRESULT(STDAPICALLTYPE*)();

// Calls the DLL's own registration export, which has to succeed before main asks CoCreateInstance
// for the class.
bool RegisterServer() {
    HMODULE server = LoadLibraryW(L"TarvexAuto.dll");  // stays loaded, with the library's buses
    if (!server)
        return false;
    auto registerServer =
        reinterpret_cast<Registration>(reinterpret_cast<void*>(GetProcAddress(server, "DllRegisterServer")));
    return registerServer && SUCCEEDED(registerServer());
}

// Fills the channel buffers that the GetValues timings read. It drives the bus through the library
// directly, while the object later reads the same bus.
bool MeasureOnTheBus() {
    tarvex::u32 state = tarvex::BS_Error;
    if (tarvex::Init(kBus, nullptr) != tarvex::ER_Ok)
        return false;
    // Waits while the bus initialises, at most 100 polls with 10 ms between them, about a second;
    // a failing GetBusState ends the wait early.
    for (int i = 0; i < 100 && tarvex::GetBusState(kBus, &state) == tarvex::ER_Ok && state == tarvex::BS_Initializing;
         ++i)
        Sleep(10);
    // The buffer limit of 100000 lies far above the 2250 values that a channel gathers, so the
    // limit is not reached.
    if (tarvex::SetMaxValsInBuffer(kBus, 100000) != tarvex::ER_Ok ||
        tarvex::SetMeasureRate(kBus, tarvex::MR_HERTZ_300) != tarvex::ER_Ok ||
        tarvex::Measure(kBus, 1) != tarvex::ER_Ok)
        return false;
    Sleep(kMeasureMilliseconds);
    // Measuring ends before the timing starts, so the timed calls work on values already gathered
    // and do not compete with new ones.
    return tarvex::Measure(kBus, 0) == tarvex::ER_Ok;
}

// DISPPARAMS holds the arguments last first, so callers list them in reverse. The vector is taken
// by value because rgvarg needs a pointer to writable elements. No argument is named, and no
// exception details are requested.
HRESULT InvokeMethod(IDispatch* dispatch, DISPID id, std::vector<VARIANTARG> reversedArgs, VARIANT* result) {
    DISPPARAMS params{reversedArgs.data(), nullptr, static_cast<UINT>(reversedArgs.size()), 0};
    return dispatch->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, result, nullptr, nullptr);
}

// The two arrays that GetValues hands out, built and freed as the method and its caller do.
void BuildArrays(const float* values, const tarvex::u8* stati) {
    // Elements are whole VARIANTs, each with its own type tag, so the cost includes 2 x 1000
    // tagged elements and not just a copy of two plain buffers.
    SAFEARRAY* valueArray = SafeArrayCreateVector(VT_VARIANT, 0, kValues);
    SAFEARRAY* statusArray = SafeArrayCreateVector(VT_VARIANT, 0, kValues);
    VARIANT* elements = nullptr;
    SafeArrayAccessData(valueArray, reinterpret_cast<void**>(&elements));
    for (ULONG i = 0; i < kValues; ++i) {
        elements[i].vt = VT_R4;
        elements[i].fltVal = values[i];
    }
    SafeArrayUnaccessData(valueArray);
    SafeArrayAccessData(statusArray, reinterpret_cast<void**>(&elements));
    for (ULONG i = 0; i < kValues; ++i) {
        elements[i].vt = VT_UI1;
        elements[i].bVal = stati[i];
    }
    // An array still locked by SafeArrayAccessData cannot be destroyed, so each one is unlocked
    // before the two are freed.
    SafeArrayUnaccessData(statusArray);
    SafeArrayDestroy(valueArray);
    SafeArrayDestroy(statusArray);
}

// Medians in microseconds. The build figure is kept apart so that bare + build can stand for the
// work the vtable call has to do at least.
struct Figures {
    double bare, build, vtable, invoke;
};

// Spreads the three ways of calling over the channels in turn, so that a slow change in the
// machine's load falls on all of them alike. Each sample covers one call and the freeing of what
// it returned.
Figures TimeGetValues(ITarvex* tarvex, IDispatch* dispatch) {
    std::vector<float> values(kValues);
    std::vector<tarvex::u8> stati(kValues);
    std::vector<double> bare, build, vtable, invoke;
    int failures = 0;
    for (int round = 0; round < kRounds; ++round) {
        for (ULONG channel = 0; channel < kModules * kChannels; ++channel) {
            const ULONG module = channel / kChannels, index = channel % kChannels;
            // The round shifts the choice, so a channel is read in two different ways: channel 4
            // takes path 1 in round 0 and path 2 in round 1. Over 2000 calls each path gets 666 or
            // 667 samples.
            const int path = static_cast<int>((channel + round) % 3);
            VARIANT valueArray, statusArray;
            VariantInit(&valueArray);
            VariantInit(&statusArray);
            eErrors code = ER_Can;
            const double start = Now();
            if (path == 0) {
                failures += tarvex::GetValues(kBus, module, index, values.data(), stati.data(), kValues) != 0;
            } else if (path == 1) {
                failures += tarvex->GetValues(kBus, module, index, kValues, &valueArray, &statusArray, &code) != S_OK;
            } else {
                VARIANT result;
                VariantInit(&result);
                // The outputs come first and the bus last, the reverse of the vtable call above.
                // Building this list lies inside the timed span, as a late-bound caller has to pay
                // for it too.
                failures += InvokeMethod(dispatch, 30,
                                         {ByReference(VT_VARIANT, &statusArray), ByReference(VT_VARIANT, &valueArray),
                                          ByValue(kValues), ByValue(index), ByValue(module), ByValue(kBus)},
                                         &result) != S_OK ||
                            result.lVal != ER_Ok;
            }
            // Freeing the arrays belongs to the caller's cost and is timed; after the bare call
            // both variants are still empty and there is little to do.
            VariantClear(&valueArray);
            VariantClear(&statusArray);
            const double elapsed = Now() - start;
            (path == 0 ? bare : path == 1 ? vtable : invoke).push_back(elapsed);
            // Timed apart from the library call, on the values it has just read, so that neither
            // figure contains the other.
            if (path == 0) {
                const double buildStart = Now();
                BuildArrays(values.data(), stati.data());
                build.push_back(Now() - buildStart);
            }
        }
    }
    // Failed calls are reported but their times stay in the samples, so figures printed after this
    // message are not to be relied on.
    if (failures)
        std::fprintf(stderr, "automation_benchmark: %d GetValues calls failed\n", failures);
    return {Median(bare), Median(build), Median(vtable), Median(invoke)};
}

// Blocks of calls, as one GetBusState is close to the clock's resolution.
constexpr int kBlocks = 200, kCallsPerBlock = 100;

struct ScalarFigures {
    double bare, vtable, invoke, invokeWithVariable;
};

// Times the call with the smallest payload, where the overhead of each way in shows most clearly.
// The results of the calls are not checked here.
ScalarFigures TimeGetBusState(ITarvex* tarvex, IDispatch* dispatch) {
    ScalarFigures figures{};
    figures.bare = TimeBlocks(kBlocks, kCallsPerBlock, [] {
        tarvex::u32 state;
        tarvex::GetBusState(kBus, &state);
    });
    figures.vtable = TimeBlocks(kBlocks, kCallsPerBlock, [&] {
        eBusState state;
        eErrors code;
        tarvex->GetBusState(kBus, &state, &code);
    });
    // The state goes straight into a LONG by reference, which leaves out the extra VARIANT that
    // the next figure includes.
    figures.invoke = TimeBlocks(kBlocks, kCallsPerBlock, [&] {
        LONG state = 0;
        VARIANT result;
        InvokeMethod(dispatch, 8, {ByReference(VT_I4, &state), ByValue(kBus)}, &result);
    });
    // As a script host calls it: a by-reference VARIANT for the state.
    figures.invokeWithVariable = TimeBlocks(kBlocks, kCallsPerBlock, [&] {
        VARIANT state, result;
        VariantInit(&state);
        InvokeMethod(dispatch, 8, {ByReference(VT_VARIANT, &state), ByValue(kBus)}, &result);
    });
    return figures;
}

}  // namespace

// The steps depend on their order: the scenario is in the environment before the server is loaded
// and the bus initialised, COM is started and the class registered before the object is created,
// and the bus has measured before anything is timed.
int main() {
    std::string scenario;
    if (!Check(WriteScenario(&scenario), "cannot write the scenario file") ||
        !Check(_putenv(("TARVEX_SIM_SCENARIO=" + scenario).c_str()) == 0, "cannot set TARVEX_SIM_SCENARIO") ||
        !Check(SUCCEEDED(CoInitialize(nullptr)), "CoInitialize failed") ||
        !Check(RegisterServer(), "TarvexAuto.dll cannot be registered"))
        return 1;
    ComPtr<ITarvex> tarvex;
    ComPtr<IDispatch> dispatch;
    if (!Check(SUCCEEDED(CoCreateInstance(CLSID_Tarvex, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&tarvex))),
               "Tarvex cannot be created") ||
        !Check(SUCCEEDED(tarvex.As(&dispatch)), "no IDispatch") ||
        !Check(MeasureOnTheBus(), "the bus does not measure"))
        return 1;

    const Figures values = TimeGetValues(tarvex.Get(), dispatch.Get());
    const ScalarFigures state = TimeGetBusState(tarvex.Get(), dispatch.Get());

    std::printf("GetValues, %lu values (median of about %lu calls each, microseconds)\n", kValues,
                kModules * kChannels * kRounds / 3);
    std::printf("  library call             %9.2f\n", values.bare);
    std::printf("  building the two arrays  %9.2f\n", values.build);
    // The ratio is taken against both parts together: with 10 for the call, 20 for the arrays and
    // 45 for the vtable it prints 1.50x.
    std::printf("  vtable                   %9.2f   %.2fx library call + arrays (aim 1.5x)\n", values.vtable,
                values.vtable / (values.bare + values.build));
    std::printf("  IDispatch::Invoke        %9.2f   %.2fx vtable (aim 3x)\n", values.invoke,
                values.invoke / values.vtable);
    std::printf("GetBusState (median of 200 blocks of 100 calls, microseconds a call)\n");
    std::printf("  library call             %9.3f\n", state.bare);
    std::printf("  vtable                   %9.3f   %.2fx library call (aim 1.5x)\n", state.vtable,
                state.vtable / state.bare);
    std::printf("  IDispatch::Invoke        %9.3f   %.2fx vtable (aim 3x)\n", state.invoke,
                state.invoke / state.vtable);
    std::printf("  Invoke, script variable  %9.3f   %.2fx vtable\n", state.invokeWithVariable,
                state.invokeWithVariable / state.vtable);
    tarvex::Exit(kBus);
    return 0;
}
