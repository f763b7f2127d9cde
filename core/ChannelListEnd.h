// The library refuses every index past a module's last channel: that is where the
// module's channel list ends, not a failure to show. Any other report passes.
#pragma once

#include "base/ErrorReporter.h"
#include "device/CodeTables.h"
#include "device/TarvexLibrary.h"

#include <string>

namespace diag {

class ChannelListEnd : public ReportFilter {
public:
    bool Shows(const std::string& message) override { return message != endOfList_; }

private:
    const std::string endOfList_ = Utils_ErrorMessage("Tarvex", Tarvex_ErrorName(tarvex::ER_InvalidChannelIndex), {});
};

}  // namespace diag
