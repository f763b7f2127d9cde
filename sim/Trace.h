// The call trace for people who debug a client: one line per call with its
// arguments, the outputs it wrote and its result, e.g.
//   GetBusState(0, &2) = 0
// Lines that start with '#' are messages, not calls.
#pragma once

#include "device/TarvexLibrary.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace tarvex::sim {

// The values or status bytes that GetValues hands out.
struct ValuesOut {
    const float* values;
    u32 count;
};
struct StatusesOut {
    const u8* statuses;
    u32 count;
};

// Builds one line. Inputs print as they are; outputs print what the call wrote
// (`&...`), `&?` when it failed, `null` for a null pointer.
class TraceLine {
public:
    TraceLine(std::string_view call, bool succeeded);

    void add(u32 value);
    void add(u8 flag);
    void add(float value);
    void add(const char* text);
    void add(const u32* out);
    void add(const u8* out);
    void add(char* outText);
    void add(const ModuleInf* out);
    void add(const ChannelInf* out);
    void add(const ValuesOut& out);
    void add(const StatusesOut& out);

    std::string finish(u32 result);

private:
    void beginArgument();
    bool beginOutput(const void* out);

    std::string text_;
    bool succeeded_;
    bool first_ = true;
};

// Shortest text that reads back as the same float.
std::string formatReal(float value);

class CallTrace {
public:
    // "-" or "stderr" for standard error, else a file created anew; null when
    // the file cannot be opened (the reason goes to standard error). Stamped: each
    // line starts with the seconds since the trace began ("12.345678 GetValues(...").
    static std::unique_ptr<CallTrace> open(const std::string& target, bool stamped = false);

    CallTrace(std::FILE* file, bool ownsFile, bool stamped = false);
    ~CallTrace();
    CallTrace(const CallTrace&) = delete;
    CallTrace& operator=(const CallTrace&) = delete;

    void write(const std::string& line);
    void message(const std::string& text) { write("# " + text); }

private:
    std::mutex mutex_;
    std::FILE* file_;
    bool ownsFile_;
    bool stamped_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace tarvex::sim
