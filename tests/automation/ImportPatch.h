// Replaces one imported function of a loaded module for the life of a scope: the way to
// make an oleaut32 call of TarvexAuto fail on purpose, as it may under memory pressure.
#pragma once

#include <windows.h>

class ImportPatch {
public:
    ImportPatch(HMODULE module, const char* dll, const char* function, void* replacement);
    ~ImportPatch();
    ImportPatch(const ImportPatch&) = delete;
    ImportPatch& operator=(const ImportPatch&) = delete;

    bool applied() const { return slot_ != nullptr; }
    void* original() const { return original_; }

private:
    static void Write(void** slot, void* value);

    void** slot_ = nullptr;
    void* original_ = nullptr;
};
