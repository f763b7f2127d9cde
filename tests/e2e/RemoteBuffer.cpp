/*
 * Owns a block of read-write memory in another process, together with the process handle needed to
 * reach and free it. The constructor finds the process through one of its windows; Write and Read
 * then copy whole ranges or throw.
 */
#include "RemoteBuffer.h"

#include <stdexcept>
#include <string>

namespace e2e {

RemoteBuffer::RemoteBuffer(HWND owner, std::size_t size) {
    DWORD processId = 0;
    GetWindowThreadProcessId(owner, &processId);
    // VM_OPERATION is for allocating and freeing, the other two rights for the copying. An owner
    // that is no longer a window leaves processId at 0, which OpenProcess refuses.
    process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
    if (process_ == nullptr) {
        throw std::runtime_error("cannot open the program's process");
    }
    address_ = VirtualAllocEx(process_, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (address_ == nullptr) {
        // The destructor does not run after a throw here, so the handle is closed by hand.
        CloseHandle(process_);
        throw std::runtime_error("cannot allocate memory in the program");
    }
}

RemoteBuffer::~RemoteBuffer() {
    // MEM_RELEASE requires a size of 0 and frees the whole allocation. The handle must still be
    // open for it, so it is closed last.
    VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
    CloseHandle(process_);
}

namespace {

[[noreturn]] void ThrowFailed(const char* call, std::size_t size) {
    throw std::runtime_error(std::string(call) + " of " + std::to_string(size) +
                             " bytes in the program failed (error " + std::to_string(GetLastError()) + ")");
}

}  // namespace

// The offset counts in bytes from the start of the block; offset plus size must stay within the
// size given to the constructor.
void RemoteBuffer::Write(const void* data, std::size_t size, std::size_t offset) {
    SIZE_T written = 0;
    if (!WriteProcessMemory(process_, static_cast<char*>(address_) + offset, data, size, &written) || written != size) {
        ThrowFailed("WriteProcessMemory", size);
    }
}

void RemoteBuffer::Read(void* data, std::size_t size, std::size_t offset) const {
    SIZE_T read = 0;
    if (!ReadProcessMemory(process_, static_cast<char*>(address_) + offset, data, size, &read) || read != size) {
        ThrowFailed("ReadProcessMemory", size);
    }
}

}  // namespace e2e
