// The device-access library Tarvex.dll: its codes, records and entry points.
// This header is all that tarvexdiag and TarvexAuto share; both sides, and the
// simulated library, build against it.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(_WIN32)
#define TARVEX_CALL __stdcall
#else
#define TARVEX_CALL
#endif

namespace tarvex {

// Result code of every entry point; callers treat every nonzero code as failure.
enum eErrors : std::uint32_t {
    ER_Ok = 0,
    ER_WrongState = 1,
    ER_InvalidNetIndex = 2,
    ER_InvalidBusIndex = 3,
    ER_InvalidModuleIndex = 4,
    ER_InvalidChannelIndex = 5,
    ER_ValueOutOfRange = 6,
    ER_NotPossible = 7,
    ER_WriteNotSuccessful = 8,
    ER_Overflow = 9,
    ER_Can = 10,
};

enum eBusState : std::uint32_t {
    BS_Started = 0,
    BS_Initializing = 1,
    BS_Initialized = 2,
    BS_ReadyForMeasurement = 3,
    BS_MeasurementRunning = 4,
    BS_Error = 5,
};

enum eMeasureRates : std::uint32_t {
    MR_HERTZ_300 = 0,
    MR_HERTZ_150 = 1,
    MR_HERTZ_100 = 2,
    MR_HERTZ_75 = 3,
    MR_HERTZ_60 = 4,
    MR_HERTZ_50 = 5,
    MR_HERTZ_37Point5 = 6,
    MR_HERTZ_30 = 7,
    MR_HERTZ_25 = 8,
    MR_HERTZ_20 = 9,
    MR_HERTZ_18Point75 = 10,
    MR_HERTZ_10 = 11,
    MR_HERTZ_5 = 12,
    MR_HERTZ_2 = 13,
    MR_HERTZ_1 = 14,
    MR_HERTZ_COUNT_ENTRIES = 15,
};

// Length of the fixed text fields of the records; a field holds its text up to
// the first NUL, or all of its bytes when it holds none.
constexpr std::size_t kRecordTextLength = 20;

struct ModuleInf {
    std::int32_t ModuleIdx;
    std::int32_t NodeId;
    char SerNo[kRecordTextLength];
    char RevNo[kRecordTextLength];
    std::int32_t APType;
    std::int32_t DeviceErrorStatus;
    std::int32_t ModuleUpToDate;
    std::int32_t IDSSupplyVoltage;
    std::int32_t IDSFilterFrequency;
    std::int32_t ShuntChannel;
    float ShuntValue;
    float FilterFrequency;
};

struct ChannelInf {
    std::int32_t ModuleIdx;
    std::int32_t ChannelIdx;
    std::int32_t IDSSensorType;
    float ZeroValue;
    float KFactor;
    float BridgeFactor;
    float EndScale;
    char MeasureUnit[kRecordTextLength];
    std::int32_t ActiveForMeasurement;
    std::int32_t SetZeroLocked;
};

// The records cross the library boundary byte for byte.
static_assert(sizeof(ModuleInf) == 80);
static_assert(offsetof(ModuleInf, ModuleIdx) == 0);
static_assert(offsetof(ModuleInf, NodeId) == 4);
static_assert(offsetof(ModuleInf, SerNo) == 8);
static_assert(offsetof(ModuleInf, RevNo) == 28);
static_assert(offsetof(ModuleInf, APType) == 48);
static_assert(offsetof(ModuleInf, DeviceErrorStatus) == 52);
static_assert(offsetof(ModuleInf, ModuleUpToDate) == 56);
static_assert(offsetof(ModuleInf, IDSSupplyVoltage) == 60);
static_assert(offsetof(ModuleInf, IDSFilterFrequency) == 64);
static_assert(offsetof(ModuleInf, ShuntChannel) == 68);
static_assert(offsetof(ModuleInf, ShuntValue) == 72);
static_assert(offsetof(ModuleInf, FilterFrequency) == 76);

static_assert(sizeof(ChannelInf) == 56);
static_assert(offsetof(ChannelInf, ModuleIdx) == 0);
static_assert(offsetof(ChannelInf, ChannelIdx) == 4);
static_assert(offsetof(ChannelInf, IDSSensorType) == 8);
static_assert(offsetof(ChannelInf, ZeroValue) == 12);
static_assert(offsetof(ChannelInf, KFactor) == 16);
static_assert(offsetof(ChannelInf, BridgeFactor) == 20);
static_assert(offsetof(ChannelInf, EndScale) == 24);
static_assert(offsetof(ChannelInf, MeasureUnit) == 28);
static_assert(offsetof(ChannelInf, ActiveForMeasurement) == 48);
static_assert(offsetof(ChannelInf, SetZeroLocked) == 52);

using u32 = std::uint32_t;
using u8 = unsigned char;

// The status byte that GetValues hands out with each value (docs/simulator.md):
// bits 0-5 the sample index modulo 64, so that consecutive values differ by 1;
// bit 6 the range mark (the value stands at the end scale: over or under range;
// or beyond it: the break value of a broken sensor); bit 7 values were lost just
// before this one (a full buffer, a module that did not answer).
inline constexpr u8 kStatusSampleIndex = 0x3f;
inline constexpr std::uint32_t kStatusSampleIndexSpan = 64;
inline constexpr u8 kStatusRangeMark = 0x40;
inline constexpr u8 kStatusGap = 0x80;

// The 28 entry points: name, bytes of arguments on the stack (the number in the
// decorated export name), parameter list. Flags are 8-bit in a 32-bit slot.
#define TARVEX_ENTRY_POINTS(X)                                                          \
    X(FindBusSystems, 4, (u32 * count))                                                 \
    X(GetNoNets, 8, (u32 bus, u32 * count))                                             \
    X(GetNoModules, 8, (u32 bus, u32 * count))                                          \
    X(GetNetName, 16, (u32 bus, u32 net, char* name, u32 length))                       \
    X(Init, 8, (u32 bus, const char* netName))                                          \
    X(Exit, 4, (u32 bus))                                                               \
    X(GetBusState, 8, (u32 bus, u32 * state))                                           \
    X(GetModuleInformation, 12, (u32 bus, u32 module, ModuleInf * info))                \
    X(GetChannelInformation, 16, (u32 bus, u32 module, u32 channel, ChannelInf * info)) \
    X(GetCanBusPower, 8, (u32 bus, u8 * on))                                            \
    X(SetCanBusPower, 8, (u32 bus, u8 on))                                              \
    X(SetSupplyVoltage, 12, (u32 bus, u32 module, u32 code))                            \
    X(SetIDSFilterFrequency, 12, (u32 bus, u32 module, u32 code))                       \
    X(SetFilterFrequency, 12, (u32 bus, u32 module, float frequency))                   \
    X(SetShuntValue, 12, (u32 bus, u32 module, float value))                            \
    X(SetDoShunt, 12, (u32 bus, u32 module, u32 channel))                               \
    X(SetZero, 12, (u32 bus, u32 module, u32 channel))                                  \
    X(SetKFactorResistor, 16, (u32 bus, u32 module, u32 channel, float kFactor))        \
    X(SetBridgeFactorResistor, 16, (u32 bus, u32 module, u32 channel, float factor))    \
    X(SetZeroValue, 16, (u32 bus, u32 module, u32 channel, float zero))                 \
    X(SetSensorType, 16, (u32 bus, u32 module, u32 channel, u32 code))                  \
    X(SetActiveForMeasurement, 16, (u32 bus, u32 module, u32 channel, u8 active))       \
    X(SetZeroSetLocked, 16, (u32 bus, u32 module, u32 channel, u8 locked))              \
    X(SetMaxValsInBuffer, 8, (u32 bus, u32 values))                                     \
    X(SetMeasureRate, 8, (u32 bus, u32 rate))                                           \
    X(Measure, 8, (u32 bus, u8 on))                                                     \
    X(GetValueCount, 16, (u32 bus, u32 module, u32 channel, u32 * count))               \
    X(GetValues, 24, (u32 bus, u32 module, u32 channel, float* values, u8* statuses, u32 count))

extern "C" {
#define TARVEX_DECLARE(name, bytes, params) u32 TARVEX_CALL name params;
TARVEX_ENTRY_POINTS(TARVEX_DECLARE)
#undef TARVEX_DECLARE
}

// Pointer types for binding an entry point at run time: tarvex::Fn::Init ...
namespace Fn {
// A type name and a parameter list: parentheses around either would break them.
#define TARVEX_POINTER(name, bytes, params) \
    using name = u32(TARVEX_CALL*) params;  // NOLINT(bugprone-macro-parentheses)
TARVEX_ENTRY_POINTS(TARVEX_POINTER)
#undef TARVEX_POINTER
}  // namespace Fn

// Decorated export names: tarvex::ExportName::Init is "_Init@8".
namespace ExportName {
#define TARVEX_EXPORT_NAME(name, bytes, params) inline constexpr const char name[] = "_" #name "@" #bytes;
TARVEX_ENTRY_POINTS(TARVEX_EXPORT_NAME)
#undef TARVEX_EXPORT_NAME
}  // namespace ExportName

inline constexpr const char* kExportNames[] = {
#define TARVEX_EXPORT_ENTRY(name, bytes, params) ExportName::name,
    TARVEX_ENTRY_POINTS(TARVEX_EXPORT_ENTRY)
#undef TARVEX_EXPORT_ENTRY
};
inline constexpr std::size_t kEntryPointCount = sizeof(kExportNames) / sizeof(kExportNames[0]);
static_assert(kEntryPointCount == 28);

namespace detail {
// Stack bytes of a stdcall argument list on 32-bit Windows: every argument takes
// at least one 4-byte slot.
template <typename F>
struct StackBytes;
template <typename... Args>
struct StackBytes<u32(TARVEX_CALL*)(Args...)> {
    // Pointer arguments take their own size on the stack, as every other argument does.
    static constexpr std::size_t value =
        ((sizeof(Args) < 4 ? 4 : sizeof(Args)) + ... + 0);  // NOLINT(bugprone-sizeof-expression)
};
}  // namespace detail

#if defined(_WIN32) && !defined(_WIN64)
// The number in each decorated name must match its parameter list.
#define TARVEX_CHECK_BYTES(name, bytes, params) \
    static_assert(detail::StackBytes<Fn::name>::value == bytes);  // NOLINT(bugprone-macro-parentheses): a name
TARVEX_ENTRY_POINTS(TARVEX_CHECK_BYTES)
#undef TARVEX_CHECK_BYTES
#endif

}  // namespace tarvex
