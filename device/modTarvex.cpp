/*
 * Turns calls to the bound entry points into plain return values, so that no RuntimeFailure from
 * binding reaches the callers. CallLibrary catches the exception; CallFails, ResultCode and Count
 * build on it and shape the answer into a flag, a code or a 16-bit count. Starting a bus and
 * switching measurement take two steps: the command, then a wait until the bus leaves its earlier
 * state, and only the expected next state counts as success. The calls for state and exit go round
 * these helpers and swallow binding failures without a report.
 */
#include "device/modTarvex.h"

#include "base/ErrorReporter.h"
#include "base/Progress.h"
#include "device/ActiveBus.h"
#include "device/BusStateWait.h"
#include "device/CodeTables.h"
#include "device/EntryPoints.h"
#include "device/ValueBuffer.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace diag {

using tarvex::u32;
using tarvex::u8;

namespace {

// The largest std::int16_t, the type Count answers.
constexpr std::int32_t kMaxCount = 32767;
constexpr std::size_t kNetNameBufferLength = 256;

// One library call; a run-time failure (library or entry point missing) is
// reported under the wrapper's name. Answers the library's code, or nothing when
// the call could not be made.
template <typename Call>
std::optional<u32> CallLibrary(const char* reportName, Call&& call) {
    // The entry point is looked up inside call(), so a failed bind throws within this try and not
    // in the wrapper that built the lambda.
    try {
        return call();
    } catch (const RuntimeFailure& failure) {
        Utils_ReportError("modTarvex", reportName, false, failure);
        return std::nullopt;
    }
}

// For the wrappers that are true on failure.
template <typename Call>
bool CallFails(const char* reportName, Call&& call) {
    const std::optional<u32> code = CallLibrary(reportName, call);
    // CallLibrary has already reported this failure, so there is no code to show here.
    if (!code) {
        return true;
    }
    if (*code != tarvex::ER_Ok) {
        Tarvex_ErrorText(static_cast<std::int32_t>(*code));
        return true;
    }
    return false;
}

// For the wrappers that answer the result code.
template <typename Call>
std::int32_t ResultCode(const char* reportName, Call&& call) {
    const std::optional<u32> code = CallLibrary(reportName, call);
    if (!code) {
        // This is -1, outside the eErrors values 0 to 10, so a caller can tell an impossible call
        // from a refused one.
        return kNoLibraryAnswer;
    }
    if (*code != tarvex::ER_Ok) {
        Tarvex_ErrorText(static_cast<std::int32_t>(*code));
    }
    return static_cast<std::int32_t>(*code);
}

// For the wrappers that answer a count; 0 after any failure. The library's code
// goes to result when asked.
template <typename Call>
std::int16_t Count(const char* reportName, Call&& call, std::int32_t* result = nullptr) {
    u32 count = 0;
    const std::int32_t code = ResultCode(reportName, [&] { return call(&count); });
    if (result != nullptr) {
        *result = code;
    }
    // Whatever the library wrote to count before failing is dropped.
    if (code != tarvex::ER_Ok) {
        return 0;
    }
    // Checked before narrowing: 32767 passes, while 40000 would turn into -25536. The library's
    // code was ER_Ok here, so result holds 0 and only the report tells of the overflow.
    if (count > static_cast<u32>(kMaxCount)) {
        Utils_ReportError("modTarvex", reportName, false, Overflow());
        return 0;
    }
    return static_cast<std::int16_t>(count);
}

// Does no range check: -1 reaches the library as 4294967295.
u32 Index(std::int32_t value) { return static_cast<u32>(value); }

// Cuts the name at its first NUL, then strips spaces, but not tabs, from both ends. A name of
// spaces alone becomes empty.
std::string TrimmedNetName(const std::string& name) {
    const std::string upToNul = name.substr(0, name.find('\0'));
    const auto first = upToNul.find_first_not_of(' ');
    if (first == std::string::npos) {
        return "";
    }
    // For two spaces, "AB" and one space, first is 2 and the last non-space is 3, so 3 - 2 + 1 = 2
    // characters are kept.
    return upToNul.substr(first, upToNul.find_last_not_of(' ') - first + 1);
}

// The bus's first net, or nothing when asking failed (reported).
std::optional<std::string> FirstNetName(u32 bus) {
    u32 nets = 0;
    if (CallFails("Tarvex_Init", [&] { return TarvexDll::GetNoNets()(bus, &nets); })) {
        return std::nullopt;
    }
    // A bus without nets is no failure: the empty string, unlike nullopt, lets Tarvex_Init go on
    // and pass an empty name.
    if (nets == 0) {
        return std::string();
    }
    char buffer[kNetNameBufferLength];
    // Blanks behind a name written without a NUL are removed later by TrimmedNetName.
    std::memset(buffer, ' ', sizeof buffer);
    if (CallFails("Tarvex_Init", [&] { return TarvexDll::GetNetName()(bus, 0, buffer, sizeof buffer); })) {
        return std::nullopt;
    }
    // The bounded length keeps the read inside the buffer when all 256 bytes are filled and no NUL
    // ends them.
    return std::string(buffer, strnlen(buffer, sizeof buffer));
}

// Measure(on), then wait while the bus stays in `from`; true on failure.
bool SwitchMeasurement(u32 bus, u8 on, u32 from, u32 to) {
    if (CallFails("Tarvex_MeasureOnOff", [&] { return TarvexDll::Measure()(bus, on); })) {
        return true;
    }
    const std::optional<u32> reached = WaitWhileBusState(bus, from, "Tarvex_MeasureOnOff");
    Main_ProgressReset(0);
    // An empty optional differs from every state, so a wait without an answer also counts as
    // failure.
    return reached != to;
}

}  // namespace

std::int16_t Tarvex_FindBusSystems() {
    return Count("Tarvex_FindBusSystems", [](u32* count) { return TarvexDll::FindBusSystems()(count); });
}

bool Tarvex_Init(std::int32_t bus, const std::string& netName) {
    std::string name = netName;
    // An empty name selects the bus's first net; a given name skips both queries.
    if (name.empty()) {
        const std::optional<std::string> first = FirstNetName(Index(bus));
        if (!first) {
            return true;
        }
        name = *first;
    }
    Main_ProgressReset(100);
    const std::string trimmed = TrimmedNetName(name);
    if (CallFails("Tarvex_Init", [&] { return TarvexDll::Init()(Index(bus), trimmed.c_str()); })) {
        return true;
    }
    const std::optional<u32> reached = WaitWhileBusState(Index(bus), tarvex::BS_Initializing, "Tarvex_Init");
    Main_ProgressReset(0);
    // Leaving BS_Initializing is not enough: a bus that ends in BS_Error, for example, makes this
    // true.
    return reached != tarvex::BS_Initialized;
}

void Tarvex_Exit(std::int32_t bus) {
    // Keeps this value when GetBusState can't be bound; the stop is then skipped and Exit is still
    // tried.
    u32 state = tarvex::BS_Started;
    try {
        TarvexDll::GetBusState()(Index(bus), &state);
    } catch (const RuntimeFailure&) {
    }
    if (state == tarvex::BS_MeasurementRunning) {
        Tarvex_MeasureOnOff();
    }
    // Has its own try, so a failed state query above can't prevent the exit call.
    try {
        TarvexDll::Exit()(Index(bus));
    } catch (const RuntimeFailure&) {
    }
}

std::int16_t Tarvex_GetNoModules(std::int32_t bus) {
    return Count("Tarvex_GetNoModules", [&](u32* count) { return TarvexDll::GetNoModules()(Index(bus), count); });
}

bool Tarvex_GetModuleInformation(std::int32_t bus, std::int32_t module, tarvex::ModuleInf& record) {
    return CallFails("Tarvex_GetModuleInformation",
                     [&] { return TarvexDll::GetModuleInformation()(Index(bus), Index(module), &record); });
}

bool Tarvex_GetChannelInformation(std::int32_t bus, std::int32_t module, std::int32_t channel,
                                  tarvex::ChannelInf& record) {
    return CallFails("Tarvex_GetChannelInformation", [&] {
        return TarvexDll::GetChannelInformation()(Index(bus), Index(module), Index(channel), &record);
    });
}

bool Tarvex_SetModuleConfiguration(std::int32_t bus, std::int32_t module, std::int32_t supply, std::int32_t filter) {
    constexpr const char* name = "Tarvex_SetModuleConfiguration";
    // Codes of 0 or below leave a setting as it is: supply 0 with filter 3 writes the filter
    // alone, and 0 with 0 calls nothing and answers false, for success. A failed supply write ends
    // the method before the filter is touched.
    if (supply > 0 &&
        CallFails(name, [&] { return TarvexDll::SetSupplyVoltage()(Index(bus), Index(module), Index(supply)); })) {
        return true;
    }
    return filter > 0 && CallFails(name, [&] {
               return TarvexDll::SetIDSFilterFrequency()(Index(bus), Index(module), Index(filter));
           });
}

std::int32_t Tarvex_SetMeasureRate(std::int32_t bus, std::int32_t rate) {
    // A negative rate means no change: the library isn't called and the answer equals ER_Ok.
    if (rate < 0) {
        return 0;
    }
    return ResultCode("Tarvex_SetMeasureRate", [&] { return TarvexDll::SetMeasureRate()(Index(bus), Index(rate)); });
}

std::int32_t Tarvex_SetMaxValsInBuffer(std::int32_t bus, std::int32_t values) {
    return ResultCode("Tarvex_SetMaxValsInBuffer",
                      [&] { return TarvexDll::SetMaxValsInBuffer()(Index(bus), Index(values)); });
}

bool Tarvex_SetActiveForMeasurement(std::int32_t bus, std::int32_t module, std::int32_t channel, bool active) {
    return CallFails("Tarvex_SetActiveForMeasurement", [&] {
        return TarvexDll::SetActiveForMeasurement()(Index(bus), Index(module), Index(channel), active ? 1 : 0);
    });
}

bool Tarvex_MeasureOnOff() {
    const u32 bus = Index(ActiveBus);
    u32 state = tarvex::BS_Started;
    if (CallFails("Tarvex_MeasureOnOff", [&] { return TarvexDll::GetBusState()(bus, &state); })) {
        return true;
    }
    // The present state picks the direction: ready sends 1 and waits for running, running sends 0
    // and waits for ready.
    if (state == tarvex::BS_ReadyForMeasurement) {
        Main_ProgressReset(100);
        return SwitchMeasurement(bus, 1, tarvex::BS_ReadyForMeasurement, tarvex::BS_MeasurementRunning);
    }
    if (state == tarvex::BS_MeasurementRunning) {
        return SwitchMeasurement(bus, 0, tarvex::BS_MeasurementRunning, tarvex::BS_ReadyForMeasurement);
    }
    // In other states, such as BS_Initialized, nothing is sent; the caller gets true although no
    // error was shown.
    return true;
}

std::int16_t Tarvex_GetValueCount(std::int32_t bus, std::int32_t module, std::int32_t channel, std::int32_t* result) {
    return Count(
        "Tarvex_GetValueCount",
        [&](u32* count) { return TarvexDll::GetValueCount()(Index(bus), Index(module), Index(channel), count); },
        result);
}

void Tarvex_GetValues(std::int32_t bus, std::int32_t module, std::int32_t channel, std::int32_t count,
                      std::int32_t* result) {
    // The library is given this number for both arrays, so it must not exceed their size: 20000
    // becomes 10001, and -5 becomes 0.
    const auto fetched = static_cast<u32>(std::clamp<std::int64_t>(count, 0, kValueBufferSize));
    // Cleared before the call, so a failure leaves no count from an earlier fetch.
    ValueBufferCount = 0;
    const std::int32_t code = ResultCode("Tarvex_GetValues", [&] {
        return TarvexDll::GetValues()(Index(bus), Index(module), Index(channel), ValueBuffer.data(),
                                      ValueStatusBuffer.data(), fetched);
    });
    if (result != nullptr) {
        *result = code;
    }
    // The library hands back no count of its own, so on success the clamped request is taken as
    // the number fetched.
    if (code == tarvex::ER_Ok) {
        ValueBufferCount = fetched;
    }
}

// Reports nothing: a failed bind and a nonzero code both read as BS_Error, just like a bus that is
// itself in that state.
std::int32_t Tarvex_GetBusState() {
    u32 state = tarvex::BS_Error;
    try {
        if (TarvexDll::GetBusState()(Index(ActiveBus), &state) != tarvex::ER_Ok) {
            return tarvex::BS_Error;
        }
    } catch (const RuntimeFailure&) {
        return tarvex::BS_Error;
    }
    return static_cast<std::int32_t>(state);
}

// The type code is passed on unchecked; the library's verdict on it comes back as the result.
std::int32_t Tarvex_SetSensorType(std::int32_t bus, std::int32_t module, std::int32_t channel, std::int32_t type) {
    return ResultCode("Tarvex_SetSensorType", [&] {
        return TarvexDll::SetSensorType()(Index(bus), Index(module), Index(channel), Index(type));
    });
}

std::int32_t Tarvex_SetKFactorResistor(std::int32_t bus, std::int32_t module, std::int32_t channel, float kFactor) {
    return ResultCode("Tarvex_SetKFactorResistor", [&] {
        return TarvexDll::SetKFactorResistor()(Index(bus), Index(module), Index(channel), kFactor);
    });
}

std::int32_t Tarvex_SetFilterFrequency(std::int32_t bus, std::int32_t module, float frequency) {
    return ResultCode("Tarvex_SetFilterFrequency",
                      [&] { return TarvexDll::SetFilterFrequency()(Index(bus), Index(module), frequency); });
}

std::int32_t Tarvex_SetShuntValue(std::int32_t bus, std::int32_t module, float value) {
    return ResultCode("Tarvex_SetShuntValue",
                      [&] { return TarvexDll::SetShuntValue()(Index(bus), Index(module), value); });
}

bool Tarvex_GetCanBusPower(std::int32_t bus) {
    u8 on = 0;
    if (CallFails("Tarvex_GetCanBusPower", [&] { return TarvexDll::GetCanBusPower()(Index(bus), &on); })) {
        // A failed query looks the same to the caller as power that is off; only the message shown
        // tells them apart.
        return false;
    }
    return on != 0;
}

void Tarvex_SetCanBusPower(std::int32_t bus) {
    // Can only switch the power on, and drops the flag because CallFails has already shown any
    // failure.
    CallFails("Tarvex_SetCanBusPower", [&] { return TarvexDll::SetCanBusPower()(Index(bus), 1); });
}

}  // namespace diag
