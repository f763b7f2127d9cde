// Recording files in memory, each of which can be made to fail: at its
// creation, or at a chosen write (that write and all after it).
#pragma once

#include "measure/RecordingSink.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

namespace fake {

class MemorySinks : public diag::RecordingSinks {
public:
    std::map<std::string, std::string> files;  // by path, what the sink keeps
    std::set<std::string> refused;             // paths that cannot be created
    std::map<std::string, int> failingWrite;   // path: the number of the write that fails, from 1
    std::set<std::string> gone;                // paths whose file went with the failing write
    int writes = 0;                            // writes that reached any sink

    std::unique_ptr<diag::RecordingSink> Create(const std::filesystem::path& path, std::string& fault) override {
        const std::string name = path.string();
        if (refused.count(name) != 0) {
            fault = "Access is denied";
            return nullptr;
        }
        files[name].clear();
        const auto failing = failingWrite.find(name);
        return std::make_unique<Sink>(*this, name, failing == failingWrite.end() ? 0 : failing->second);
    }

    std::string File(const std::string& path) const {
        const auto found = files.find(path);
        return found == files.end() ? "(none)" : found->second;
    }

private:
    class Sink : public diag::RecordingSink {
    public:
        Sink(MemorySinks& owner, std::string name, int failingWrite)
            : owner_(owner), name_(std::move(name)), kept_(owner.files[name_]), failingWrite_(failingWrite) {}
        bool Write(std::string_view bytes, std::string& fault) override {
            ++owner_.writes;
            if (closed_ || ++written_ == failingWrite_ || failed_) {
                failed_ = true;
                fault = owner_.gone.count(name_) != 0 ? "The folder no longer exists" : "The disk is full";
                return false;
            }
            kept_ += bytes;
            return true;
        }
        void Close() override { closed_ = true; }
        bool Exists() const override { return !failed_ || owner_.gone.count(name_) == 0; }

    private:
        MemorySinks& owner_;
        std::string name_;
        std::string& kept_;
        int failingWrite_;
        int written_ = 0;
        bool failed_ = false;
        bool closed_ = false;
    };
};

}  // namespace fake
