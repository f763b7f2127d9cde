// Where a recording's text goes: a file in the program, memory in tests. A sink
// keeps whole writes only, so that what it holds after a fault is still a
// valid file.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace diag {

class RecordingSink {
public:
    virtual ~RecordingSink() = default;
    // Writes all of the bytes and answers true; on a fault answers false, says why
    // in fault and keeps exactly what the earlier writes put there. A sink that
    // failed takes no further writes.
    virtual bool Write(std::string_view bytes, std::string& fault) = 0;
    // Ends the sink; what it was given stays.
    virtual void Close() = 0;
    // Whether what it keeps is still there (a file can go with its folder).
    virtual bool Exists() const = 0;
};

class RecordingSinks {
public:
    virtual ~RecordingSinks() = default;
    // A new, empty sink at path (a file there is replaced); nullptr with fault set
    // when it cannot be made.
    virtual std::unique_ptr<RecordingSink> Create(const std::filesystem::path& path, std::string& fault) = 0;
};

}  // namespace diag
