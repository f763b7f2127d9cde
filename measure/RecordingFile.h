// Recording sinks on files. Every write goes to the disk at once (a poll's rows
// in one write, the file opened for it and closed after it), so the file holds
// every row counted; a write that fails part way is cut back off the file.
#pragma once

#include "measure/RecordingSink.h"

namespace diag {

class RecordingFiles : public RecordingSinks {
public:
    std::unique_ptr<RecordingSink> Create(const std::filesystem::path& path, std::string& fault) override;
};

}  // namespace diag
