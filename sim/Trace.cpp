#include "sim/Trace.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace tarvex::sim {
namespace {

// GetValues lists its first few and its last entry, so a line stays short.
constexpr u32 kListedHead = 4;

std::string quoted(std::string_view text) {
    std::string result(1, '"');
    result.append(text);
    return result += '"';
}

// The search for the end stops at the field's size, so a text that fills the field without a
// terminator is not read past its end.
std::string recordText(const char (&field)[kRecordTextLength]) {
    return quoted(std::string_view(field, strnlen(field, kRecordTextLength)));
}

// With count 10, items 0 to 3 are printed, then at i = 4 the dots, and i jumps to 9 for the last
// item. With count 5, item 4 is already the last and nothing is skipped. Count 0 gives "[]"
// without touching items.
template <typename T, typename Format>
std::string list(const T* items, u32 count, Format format) {
    std::string text = "[";
    for (u32 i = 0; i < count; ++i) {
        if (i >= kListedHead && i + 1 < count) {
            text += "... ";
            i = count - 1;
        }
        text += format(items[i]);
        if (i + 1 < count)
            text += ' ';
    }
    return text + "]";
}

}  // namespace

// Raises the precision until the text reads back as the same float; nine significant digits are
// enough for any finite one. 100 is first written as "1e+02", which is rejected for its exponent,
// and becomes "100" at precision 3. A NaN equals nothing, so the loop runs out and the last text
// stands.
std::string formatReal(float value) {
    // Plain decimals for the magnitudes people type; exponents only beyond them.
    const double magnitude = std::fabs(value);
    const bool plainRange = magnitude >= 1e-4 && magnitude < 1e7;
    char text[32];
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(text, sizeof text, "%.*g", precision, static_cast<double>(value));
        const bool plain = !plainRange || !std::strchr(text, 'e');
        if (plain && std::strtof(text, nullptr) == value)
            break;
    }
    return text;
}

TraceLine::TraceLine(std::string_view call, bool succeeded) : text_(call), succeeded_(succeeded) { text_ += '('; }

void TraceLine::beginArgument() {
    if (!first_)
        text_ += ", ";
    first_ = false;
}

// Writes the part common to all outputs and returns true only when the caller may read through the
// pointer. After a failed call the target may hold anything, so it is not read.
bool TraceLine::beginOutput(const void* out) {
    beginArgument();
    if (!out) {
        text_ += "null";
        return false;
    }
    text_ += '&';
    if (succeeded_)
        return true;
    text_ += '?';
    return false;
}

void TraceLine::add(u32 value) {
    beginArgument();
    text_ += std::to_string(value);
}

// Hands over to the u32 overload, which starts the argument; calling beginArgument here too would
// add a second comma.
void TraceLine::add(u8 flag) { add(static_cast<u32>(flag)); }

void TraceLine::add(float value) {
    beginArgument();
    text_ += formatReal(value);
}

// A null pointer is printed without quotes, which tells it from the text "null".
void TraceLine::add(const char* text) {
    beginArgument();
    text_ += text ? quoted(text) : "null";
}

void TraceLine::add(const u32* out) {
    if (beginOutput(out))
        text_ += std::to_string(*out);
}

void TraceLine::add(const u8* out) {
    if (beginOutput(out))
        text_ += std::to_string(*out);
}

// Only the missing const separates this output from the input text above. The text must be
// terminated when the call succeeded.
void TraceLine::add(char* outText) {
    if (beginOutput(outText))
        text_ += quoted(outText);
}

void TraceLine::add(const ModuleInf* out) {
    if (!beginOutput(out))
        return;
    const ModuleInf& m = *out;
    text_ += "{ModuleIdx=" + std::to_string(m.ModuleIdx) + " NodeId=" + std::to_string(m.NodeId) +
             " SerNo=" + recordText(m.SerNo) + " RevNo=" + recordText(m.RevNo) + " APType=" + std::to_string(m.APType) +
             " DeviceErrorStatus=" + std::to_string(m.DeviceErrorStatus) +
             " ModuleUpToDate=" + std::to_string(m.ModuleUpToDate) +
             " IDSSupplyVoltage=" + std::to_string(m.IDSSupplyVoltage) +
             " IDSFilterFrequency=" + std::to_string(m.IDSFilterFrequency) +
             " ShuntChannel=" + std::to_string(m.ShuntChannel) + " ShuntValue=" + formatReal(m.ShuntValue) +
             " FilterFrequency=" + formatReal(m.FilterFrequency) + "}";
}

void TraceLine::add(const ChannelInf* out) {
    if (!beginOutput(out))
        return;
    const ChannelInf& c = *out;
    text_ += "{ModuleIdx=" + std::to_string(c.ModuleIdx) + " ChannelIdx=" + std::to_string(c.ChannelIdx) +
             " IDSSensorType=" + std::to_string(c.IDSSensorType) + " ZeroValue=" + formatReal(c.ZeroValue) +
             " KFactor=" + formatReal(c.KFactor) + " BridgeFactor=" + formatReal(c.BridgeFactor) +
             " EndScale=" + formatReal(c.EndScale) + " MeasureUnit=" + recordText(c.MeasureUnit) +
             " ActiveForMeasurement=" + std::to_string(c.ActiveForMeasurement) +
             " SetZeroLocked=" + std::to_string(c.SetZeroLocked) + "}";
}

void TraceLine::add(const ValuesOut& out) {
    if (beginOutput(out.values))
        text_ += list(out.values, out.count, formatReal);
}

void TraceLine::add(const StatusesOut& out) {
    // The conversion to a number keeps a status byte from being printed as a character.
    if (beginOutput(out.statuses))
        text_ += list(out.statuses, out.count, [](u8 s) { return std::to_string(s); });
}

std::string TraceLine::finish(u32 result) { return text_ + ") = " + std::to_string(result); }

std::unique_ptr<CallTrace> CallTrace::open(const std::string& target, bool stamped) {
    if (target == "-" || target == "stderr")
        return std::make_unique<CallTrace>(stderr, false, stamped);
    std::FILE* file = std::fopen(target.c_str(), "w");
    if (!file) {
        std::fprintf(stderr, "tarvex-sim: %s: cannot write the trace file (%s)\n", target.c_str(),
                     std::strerror(errno));
        return nullptr;
    }
    return std::make_unique<CallTrace>(file, true, stamped);
}

CallTrace::CallTrace(std::FILE* file, bool ownsFile, bool stamped)
    : file_(file), ownsFile_(ownsFile), stamped_(stamped) {}

CallTrace::~CallTrace() {
    if (ownsFile_)
        std::fclose(file_);
}

void CallTrace::write(const std::string& line) {
    std::lock_guard lock(mutex_);
    if (stamped_) {
        const std::chrono::duration<double> since = std::chrono::steady_clock::now() - start_;
        std::fprintf(file_, "%.6f ", since.count());
    }
    std::fputs(line.c_str(), file_);
    std::fputc('\n', file_);
    // Flushed at once, so a client that crashes leaves a complete trace.
    std::fflush(file_);
}

}  // namespace tarvex::sim
