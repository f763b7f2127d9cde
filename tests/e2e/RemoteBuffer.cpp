/*
 * Reserves a block of memory in the process that owns a window and copies bytes to and from it.
 * The constructor obtains the process handle first and then the memory, and everything else relies
 * on both until the destructor gives them back.
 */
#include "RemoteBuffer.h"

#include <stdexcept>

namespace e2e {

RemoteBuffer::RemoteBuffer(HWND owner, std::size_t size) {
    DWORD processId = 0;
    GetWindowThreadProcessId(owner, &processId);
    process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
    if (process_ == nullptr) {
        throw std::runtime_error("cannot open the program's process");
    }
    address_ = VirtualAllocEx(process_, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (address_ == nullptr) {
        // No destructor runs when a constructor throws, so the handle is closed here.
        CloseHandle(process_);
        throw std::runtime_error("cannot allocate memory in the program");
    }
}

RemoteBuffer::~RemoteBuffer() {
    // MEM_RELEASE demands size 0 and frees the whole block; it needs the handle, so that is closed
    // last.
    VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
    CloseHandle(process_);
}

void RemoteBuffer::Write(const void* data, std::size_t size, std::size_t offset) {
    WriteProcessMemory(process_, static_cast<char*>(address_) + offset, data, size, nullptr);
}

void RemoteBuffer::Read(void* data, std::size_t size, std::size_t offset) const {
    ReadProcessMemory(process_, static_cast<char*>(address_) + offset, data, size, nullptr);
}

}  // namespace e2e
