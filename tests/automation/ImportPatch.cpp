/*
 * Redirects the calls a loaded module makes to one imported function by overwriting its import
 * address table slot. The constructor finds the slot by DLL and function name, keeps the old
 * pointer and writes the replacement; the destructor puts the old pointer back. With a null module
 * or no matching import the slot stays null, and both leave memory alone. Calls by other modules,
 * or through pointers fetched earlier, are not redirected. Two patches of the same slot must end
 * in reverse order, since each restores what it found.
 */
#include "ImportPatch.h"

#include <cstring>

namespace {

template <typename T>
T* At(HMODULE module, DWORD offset) {
    // Offsets in a loaded image count bytes from its base, so the addition must be done on a BYTE
    // pointer before the cast to T.
    return reinterpret_cast<T*>(reinterpret_cast<BYTE*>(module) + offset);
}

// The import address table entry of dll!function in module; null when it imports none.
void** FindSlot(HMODULE module, const char* dll, const char* function) {
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(module);
    const auto* nt = At<IMAGE_NT_HEADERS>(module, dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto* entry = At<IMAGE_IMPORT_DESCRIPTOR>(module, imports.VirtualAddress); entry->Name; ++entry) {
        // DLL names compare without regard to case, as the loader treats them; function names
        // below must match exactly.
        if (lstrcmpiA(At<char>(module, entry->Name), dll) != 0)
            continue;
        // Loading overwrites FirstThunk with addresses, while OriginalFirstThunk still leads to
        // the names. Both run in step, so the match at names[n] gives the slot at slots[n].
        auto* names = At<IMAGE_THUNK_DATA>(module, entry->OriginalFirstThunk);
        auto* slots = At<IMAGE_THUNK_DATA>(module, entry->FirstThunk);
        for (; names->u1.AddressOfData; ++names, ++slots) {
            // An import by ordinal carries a number in place of a name offset; following it as an
            // offset would read an unrelated address.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                continue;
            const auto* byName = At<IMAGE_IMPORT_BY_NAME>(module, names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) == 0)
                return reinterpret_cast<void**>(&slots->u1.Function);
        }
    }
    return nullptr;
}

}  // namespace

ImportPatch::ImportPatch(HMODULE module, const char* dll, const char* function, void* replacement)
    : slot_(module ? FindSlot(module, dll, function) : nullptr) {
    if (!slot_)
        return;
    original_ = *slot_;
    Write(slot_, replacement);
}

ImportPatch::~ImportPatch() {
    if (slot_)
        Write(slot_, original_);
}

void ImportPatch::Write(void** slot, void* value) {
    DWORD protection = 0;
    // The page of the import table may be read-only, so it is opened for this one write and then
    // given its former protection.
    VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &protection);
    *slot = value;
    VirtualProtect(slot, sizeof *slot, protection, &protection);
}
