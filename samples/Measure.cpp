// TarvexAuto sample in C++ through the vtable (early binding): find the bus systems, bring
// bus 0 up, set a measure rate, measure for two seconds and print for every channel the
// number of values and the last value.
//
// It builds as a 32-bit program, which loads TarvexAuto.dll into its own process, and as a
// 64-bit one, which reaches it out of process through the system's DLL surrogate (the setup's
// component "64-bit clients"). With the header and identifiers of the setup's include folder:
//
//   x86_64-w64-mingw32-g++ -std=c++17 -I..\include Measure.cpp ..\include\TarvexAuto_i.c
//       -static -lole32 -loleaut32 -luuid -o Measure.exe
//   cl /EHsc /I..\include Measure.cpp ..\include\TarvexAuto_i.c ole32.lib oleaut32.lib
//
// Every method returns an HRESULT (a failure of COM or of the way between the processes) and
// hands the device's answer out as an eErrors code (0 = ER_Ok). Each value comes with a status
// byte: bits 0-5 count the samples (modulo 64), bit 6 (0x40) marks a reading over or under range
// or of a broken sensor, bit 7 (0x80) a value before which values were lost (the buffer was full,
// or the module did not answer).
#include "TarvexAuto.h"

#include <windows.h>

#include <ole2.h>

#include <cstdio>

namespace {

const ULONG kBus = 0;
const unsigned char kStatusRangeMark = 0x40;
const unsigned char kStatusGap = 0x80;

// Says what failed and by which code; true when the call and the device both succeeded.
// The code comes by reference: it is read after the call that writes it, in whatever order
// the compiler evaluates the arguments.
bool Succeeded(const char* what, HRESULT result, const eErrors& code) {
    if (FAILED(result)) {
        std::printf("Error: %s failed with HRESULT 0x%08lx\n", what, static_cast<unsigned long>(result));
        return false;
    }
    if (code != ER_Ok) {
        std::printf("Error: %s answered code %d\n", what, static_cast<int>(code));
        return false;
    }
    return true;
}

// Polls the bus state every 100 ms until the bus has left oldState (at most 10 s).
eBusState WaitWhile(ITarvex* tarvex, eBusState oldState) {
    eBusState state = oldState;
    eErrors code = ER_Ok;
    for (int poll = 0; poll < 100 && state == oldState; ++poll) {
        if (!Succeeded("GetBusState", tarvex->GetBusState(kBus, &state, &code), code))
            return BS_Error;
        if (state == oldState)
            Sleep(100);
    }
    return state;
}

bool BringUp(ITarvex* tarvex) {
    eErrors code = ER_Ok;
    ULONG buses = 0;
    if (!Succeeded("FindBusSystems", tarvex->FindBusSystems(&buses, &code), code))
        return false;
    std::printf("Bus systems: %lu\n", buses);
    if (buses == 0) {
        std::printf("Error: no bus system found\n");
        return false;
    }
    unsigned char power = 0;
    if (!Succeeded("GetCanBusPower", tarvex->GetCanBusPower(kBus, &power, &code), code))
        return false;
    if (!power && !Succeeded("SetCanBusPower", tarvex->SetCanBusPower(kBus, 1, &code), code))
        return false;
    BSTR anyNet = SysAllocString(L"");
    const HRESULT init = tarvex->Init(kBus, anyNet, &code);
    SysFreeString(anyNet);
    if (!Succeeded("Init", init, code))
        return false;
    if (WaitWhile(tarvex, BS_Initializing) != BS_Initialized) {
        std::printf("Error: bus %lu did not come up\n", kBus);
        return false;
    }
    return Succeeded("SetMaxValsInBuffer", tarvex->SetMaxValsInBuffer(kBus, 1000, &code), code) &&
           Succeeded("SetMeasureRate", tarvex->SetMeasureRate(kBus, MR_HERTZ_50, &code), code);
}

bool MeasureTwoSeconds(ITarvex* tarvex) {
    eErrors code = ER_Ok;
    std::printf("Bus %lu is up; measuring at 50 Hz for two seconds\n", kBus);
    if (!Succeeded("Measure on", tarvex->Measure(kBus, 1, &code), code))
        return false;
    if (WaitWhile(tarvex, BS_ReadyForMeasurement) != BS_MeasurementRunning) {
        std::printf("Error: measurement did not start\n");
        return false;
    }
    Sleep(2000);
    if (!Succeeded("Measure off", tarvex->Measure(kBus, 0, &code), code))
        return false;
    WaitWhile(tarvex, BS_MeasurementRunning);
    return true;
}

// The last of the values in GetValues's array (a SAFEARRAY of VARIANT holding VT_R4).
float LastValue(const VARIANT& values, ULONG count) {
    VARIANT* items = nullptr;
    float last = 0;
    if (SUCCEEDED(SafeArrayAccessData(values.parray, reinterpret_cast<void**>(&items)))) {
        last = items[count - 1].fltVal;
        SafeArrayUnaccessData(values.parray);
    }
    return last;
}

// What the status bytes (a SAFEARRAY of VARIANT holding VT_UI1) say, for the channel's line.
void PrintStatusNotes(const VARIANT& stati, ULONG count) {
    VARIANT* items = nullptr;
    if (FAILED(SafeArrayAccessData(stati.parray, reinterpret_cast<void**>(&items))))
        return;
    ULONG lost = 0, marked = 0;
    for (ULONG i = 0; i < count; ++i) {
        lost += (items[i].bVal & kStatusGap) != 0;
        marked += (items[i].bVal & kStatusRangeMark) != 0;
    }
    SafeArrayUnaccessData(stati.parray);
    if (lost > 0)
        std::printf("; values were dropped before %lu of them", lost);
    if (marked > 0)
        std::printf("; %lu over range or from a broken sensor", marked);
}

bool PrintChannel(ITarvex* tarvex, ULONG module, ULONG channel, ULONG count) {
    if (count == 0) {
        std::printf("Module %lu channel %lu: no values\n", module, channel);
        return true;
    }
    VARIANT values, stati;
    VariantInit(&values);
    VariantInit(&stati);
    eErrors code = ER_Ok;
    if (!Succeeded("GetValues", tarvex->GetValues(kBus, module, channel, count, &values, &stati, &code), code))
        return false;
    std::printf("Module %lu channel %lu: %lu values, last %.7g", module, channel, count, LastValue(values, count));
    PrintStatusNotes(stati, count);
    std::printf("\n");
    VariantClear(&values);
    VariantClear(&stati);
    return true;
}

bool PrintValues(ITarvex* tarvex) {
    eErrors code = ER_Ok;
    ULONG modules = 0;
    if (!Succeeded("GetNoModules", tarvex->GetNoModules(kBus, &modules, &code), code))
        return false;
    for (ULONG module = 0; module < modules; ++module) {
        for (ULONG channel = 0; channel <= 9; ++channel) {
            ULONG count = 0;
            const HRESULT result = tarvex->GetValueCount(kBus, module, channel, &count, &code);
            if (SUCCEEDED(result) && code == ER_InvalidChannelIndex)
                break;
            if (SUCCEEDED(result) && code == ER_InvalidModuleIndex) {
                std::printf("Module %lu: not answering (code %d)\n", module, static_cast<int>(code));
                break;
            }
            if (!Succeeded("GetValueCount", result, code) || !PrintChannel(tarvex, module, channel, count))
                return false;
        }
    }
    return Succeeded("Exit", tarvex->Exit(kBus, &code), code);
}

}  // namespace

int main() {
    if (FAILED(CoInitialize(nullptr)))
        return 1;
    ITarvex* tarvex = nullptr;
    // In process for a 32-bit program, in the surrogate for a 64-bit one.
    const HRESULT created = CoCreateInstance(CLSID_Tarvex, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                                             IID_ITarvex, reinterpret_cast<void**>(&tarvex));
    bool ok = false;
    if (FAILED(created)) {
        std::printf(
            "Error: TarvexAuto.Tarvex cannot be created (is TarvexAuto.dll registered, and for a 64-bit "
            "program its component \"64-bit clients\"?): HRESULT 0x%08lx\n",
            static_cast<unsigned long>(created));
    } else {
        ok = BringUp(tarvex) && MeasureTwoSeconds(tarvex) && PrintValues(tarvex);
        tarvex->Release();
    }
    if (ok)
        std::printf("Done.\n");
    CoUninitialize();
    return ok ? 0 : 1;
}
