// What a client pays for a call of TarvexAuto beside the bare library call, under Wine:
// GetBusState and GetValues of 1000 values, straight into Tarvex.dll, through the vtable,
// through IDispatch::Invoke with typed outputs and with script variables, and through the
// type library's own ITypeInfo::Invoke, the route of a server that hands Invoke to it.
// Arguments are prepared once, as a client keeps them; the ways take turns (InterleavedRounds.h).
//
//   tools/wine/run.sh build/win32/bin/automation_benchmark.exe
//
// It registers TarvexAuto.dll of its own folder and measures on a bus of its own
// scenario: 100 modules of 10 channels at 300 Hz.
#include "BenchClock.h"
#include "InterleavedRounds.h"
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
constexpr DWORD kMeasureMilliseconds = 7500;  // 2250 values per channel at 300 Hz

constexpr DISPID kGetBusState = 8;
constexpr DISPID kGetValues = 30;

// GetBusState: 21 rounds of 40 samples a way, a sample a block of 100 calls (one call is
// close to the clock's resolution).
constexpr int kStateRounds = 21, kStateSamples = 40, kCallsPerSample = 100;
// GetValues: 10 rounds of 50 calls a way; each of the four ways that take values out of
// the library takes 500 calls of 1000 values, two a channel of its 25 modules.
constexpr int kValueRounds = 10, kValueSamples = 50;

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

// A call's arguments as a client keeps them between calls, last first as Invoke takes them.
struct PreparedCall {
    std::vector<VARIANTARG> reversed;
    DISPPARAMS params{};

    explicit PreparedCall(std::vector<VARIANTARG> args) : reversed(args.rbegin(), args.rend()) {
        params = {reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    }
};

// Counts the calls that did not succeed, which would make a figure meaningless.
int g_failures = 0;

void Count(bool failed) { g_failures += failed; }

template <typename Call>
double PerCall(Call call) {
    const double start = Now();
    for (int i = 0; i < kCallsPerSample; ++i)
        call();
    return (Now() - start) / kCallsPerSample;
}

std::vector<Way> BusStateWays(ITarvex* tarvex, IDispatch* dispatch, ITypeInfo* typeInfo) {
    static LONG typedState = 0;
    static VARIANT variable;  // a script variable: by reference, of whatever type it holds
    static VARIANT result;
    static PreparedCall typed({ByValue(kBus), ByReference(VT_I4, &typedState)});
    static PreparedCall script({ByValue(kBus), Variable(&variable)});
    VariantInit(&variable);
    VariantInit(&result);
    return {
        {"library call",
         [] {
             return PerCall([] {
                 tarvex::u32 state;
                 Count(tarvex::GetBusState(kBus, &state) != tarvex::ER_Ok);
             });
         }},
        {"vtable",
         [tarvex] {
             return PerCall([tarvex] {
                 eBusState state;
                 eErrors code;
                 Count(tarvex->GetBusState(kBus, &state, &code) != S_OK);
             });
         }},
        {"Invoke, typed output",
         [dispatch] {
             return PerCall([dispatch] {
                 Count(dispatch->Invoke(kGetBusState, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &typed.params,
                                        &result, nullptr, nullptr) != S_OK);
             });
         }},
        {"Invoke, script variable",
         [dispatch] {
             return PerCall([dispatch] {
                 Count(dispatch->Invoke(kGetBusState, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &script.params,
                                        &result, nullptr, nullptr) != S_OK);
             });
         }},
        {"ITypeInfo::Invoke, typed output",
         [tarvex, typeInfo] {
             return PerCall([tarvex, typeInfo] {
                 Count(typeInfo->Invoke(tarvex, kGetBusState, DISPATCH_METHOD, &typed.params, &result, nullptr,
                                        nullptr) != S_OK);
             });
         }},
    };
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

// The channels of one way's own modules in turn: every call finds 1000 values buffered,
// and every way meets the same channels' signals (which differ in cost) in the same order.
constexpr ULONG kModulesPerWay = kModules / 4;

struct ChannelTurn {
    ULONG firstModule;
    ULONG module = 0, channel = 0, next = 0;
    void operator()() {
        module = firstModule + next / kChannels % kModulesPerWay;
        channel = next % kChannels;
        ++next;
    }
};

std::vector<Way> GetValuesWays(ITarvex* tarvex, IDispatch* dispatch, ITypeInfo* typeInfo) {
    static std::vector<float> values(kValues);
    static std::vector<tarvex::u8> stati(kValues);
    static ChannelTurn library{0}, vtable{kModulesPerWay}, invoke{2 * kModulesPerWay}, typeLibrary{3 * kModulesPerWay};
    static VARIANT valueArray, statusArray, result;
    VariantInit(&valueArray);
    VariantInit(&statusArray);
    VariantInit(&result);
    // The module and channel change from call to call; the arguments are the same VARIANTs.
    static PreparedCall call(
        {ByValue(kBus), ByValue(0), ByValue(0), ByValue(kValues), Variable(&valueArray), Variable(&statusArray)});
    static const auto aim = [](ChannelTurn& turn) {
        turn();
        call.params.rgvarg[4].ulVal = turn.module;
        call.params.rgvarg[3].ulVal = turn.channel;
    };
    static const auto timed = [](auto body) {
        const double start = Now();
        body();
        VariantClear(&valueArray);
        VariantClear(&statusArray);
        return Now() - start;
    };
    return {
        {"library call",
         [] {
             library();
             return timed([] {
                 Count(tarvex::GetValues(kBus, library.module, library.channel, values.data(), stati.data(), kValues) !=
                       tarvex::ER_Ok);
             });
         }},
        {"building the two arrays", [] { return timed([] { BuildArrays(values.data(), stati.data()); }); }},
        {"vtable",
         [tarvex] {
             vtable();
             return timed([tarvex] {
                 eErrors code;
                 Count(tarvex->GetValues(kBus, vtable.module, vtable.channel, kValues, &valueArray, &statusArray,
                                         &code) != S_OK);
             });
         }},
        {"Invoke (script variables)",
         [dispatch] {
             aim(invoke);
             return timed([dispatch] {
                 Count(dispatch->Invoke(kGetValues, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &call.params,
                                        &result, nullptr, nullptr) != S_OK ||
                       result.lVal != ER_Ok);
             });
         }},
        {"ITypeInfo::Invoke",
         [tarvex, typeInfo] {
             aim(typeLibrary);
             return timed([tarvex, typeInfo] {
                 Count(typeInfo->Invoke(tarvex, kGetValues, DISPATCH_METHOD, &call.params, &result, nullptr, nullptr) !=
                           S_OK ||
                       result.lVal != ER_Ok);
             });
         }},
    };
}

std::vector<double> SumOf(const std::vector<double>& a, const std::vector<double>& b) {
    std::vector<double> sum;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        sum.push_back(a[i] + b[i]);
    return sum;
}

// A line a way: its median time, its spread over the rounds, and its ratio to a base way.
void Report(const std::vector<Way>& ways, const std::vector<std::vector<double>>& rounds, std::size_t base,
            const char* unit, int digits) {
    for (std::size_t w = 0; w < ways.size(); ++w) {
        const Spread time = SpreadOf(rounds[w]);
        std::printf("  %-32s %8.*f %s (%.*f-%.*f)", ways[w].name, digits, time.median, unit, digits, time.lowest,
                    digits, time.highest);
        if (w > base) {
            const Spread ratio = RatioOf(rounds[w], rounds[base]);
            std::printf("   %.2fx %s (%.2f-%.2f)", ratio.median, ways[base].name, ratio.lowest, ratio.highest);
        }
        std::printf("\n");
    }
}

}  // namespace

int main() {
    std::string scenario;
    if (!Check(WriteScenario(&scenario), "cannot write the scenario file") ||
        !Check(_putenv(("TARVEX_SIM_SCENARIO=" + scenario).c_str()) == 0, "cannot set TARVEX_SIM_SCENARIO") ||
        !Check(SUCCEEDED(CoInitialize(nullptr)), "CoInitialize failed") ||
        !Check(RegisterServer(), "TarvexAuto.dll cannot be registered"))
        return 1;
    ComPtr<ITarvex> tarvex;
    ComPtr<IDispatch> dispatch;
    ComPtr<ITypeInfo> typeInfo;
    if (!Check(SUCCEEDED(CoCreateInstance(CLSID_Tarvex, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&tarvex))),
               "Tarvex cannot be created") ||
        !Check(SUCCEEDED(tarvex.As(&dispatch)), "no IDispatch") ||
        !Check(SUCCEEDED(dispatch->GetTypeInfo(0, LOCALE_USER_DEFAULT, &typeInfo)), "no type information") ||
        !Check(MeasureOnTheBus(), "the bus does not measure"))
        return 1;

    const std::vector<Way> valueWays = GetValuesWays(tarvex.Get(), dispatch.Get(), typeInfo.Get());
    const auto valueRounds = TimeInRounds(valueWays, kValueRounds, kValueSamples);
    const std::vector<Way> stateWays = BusStateWays(tarvex.Get(), dispatch.Get(), typeInfo.Get());
    const auto stateRounds = TimeInRounds(stateWays, kStateRounds, kStateSamples);

    std::printf("GetValues, %lu values: median of %d rounds (lowest-highest), each the median of %d calls a way\n",
                kValues, kValueRounds, kValueSamples);
    Report(valueWays, valueRounds, 2, "us", 2);
    const Spread arrays = RatioOf(valueRounds[2], SumOf(valueRounds[0], valueRounds[1]));
    std::printf("  vtable / (library call + arrays): %.2fx (%.2f-%.2f)\n", arrays.median, arrays.lowest,
                arrays.highest);
    std::printf("GetBusState: median of %d rounds (lowest-highest), each the median of %d blocks of %d calls a way\n",
                kStateRounds, kStateSamples, kCallsPerSample);
    Report(stateWays, stateRounds, 1, "us", 3);
    const Spread vtable = RatioOf(stateRounds[1], stateRounds[0]);
    std::printf("  vtable / library call: %.2fx (%.2f-%.2f)\n", vtable.median, vtable.lowest, vtable.highest);
    const Spread typed = RatioOf(stateRounds[2], stateRounds[1]);
    std::printf("  aim: Invoke, typed output at most 1.25x vtable: %s (%.2fx)\n",
                typed.median <= 1.25 ? "met" : "NOT MET", typed.median);
    std::printf("  (the type library's invoke refuses script variables for typed outputs: no such way)\n");
    tarvex::Exit(kBus);
    if (g_failures)
        std::fprintf(stderr, "automation_benchmark: %d calls failed\n", g_failures);
    return g_failures ? 1 : 0;
}
