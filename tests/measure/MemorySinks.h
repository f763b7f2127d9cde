// Recording files in memory, each of which can be made to fail: at its
// creation, or at a chosen write (that write and all after it).
#pragma once

#include "measure/RecordingSink.h"

#include <map>
#include <memory>
#include <set>
#include <string>

namespace fake {

class MemorySinks : public diag::RecordingSinks {
public:
    std::map<std::string, std::string> files;  // by path, what the sink keeps
    std::set<std::string> refused;             // paths that cannot be created
    std::map<std::string, int> failingWrite;   // path: the number of the write that fails, from 1
    int writes = 0;                            // writes that reached any sink

    std::unique_ptr<diag::RecordingSink> Create(const std::filesystem::path& path, std::string& fault) override {
        const std::string name = path.string();
        if (refused.count(name) != 0) {
            fault = "cannot create the file (Permission denied)";
            return nullptr;
        }
        files[name].clear();
        const auto failing = failingWrite.find(name);
        return std::make_unique<Sink>(*this, files[name], failing == failingWrite.end() ? 0 : failing->second);
    }

    std::string File(const std::string& path) const {
        const auto found = files.find(path);
        return found == files.end() ? "(none)" : found->second;
    }

private:
    class Sink : public diag::RecordingSink {
    public:
        Sink(MemorySinks& owner, std::string& kept, int failingWrite)
            : owner_(owner), kept_(kept), failingWrite_(failingWrite) {}
        bool Write(std::string_view bytes, std::string& fault) override {
            ++owner_.writes;
            if (closed_ || ++written_ == failingWrite_ || failed_) {
                failed_ = true;
                fault = "cannot write (No space left on device)";
                return false;
            }
            kept_ += bytes;
            return true;
        }
        void Close() override { closed_ = true; }

    private:
        MemorySinks& owner_;
        std::string& kept_;
        int failingWrite_;
        int written_ = 0;
        bool failed_ = false;
        bool closed_ = false;
    };
};

}  // namespace fake
