// Memory inside the program under test, for common-control messages whose
// pointers are not copied across processes.
#pragma once

#include <windows.h>

#include <cstddef>

namespace e2e {

class RemoteBuffer {
public:
    RemoteBuffer(HWND owner, std::size_t size);
    ~RemoteBuffer();
    RemoteBuffer(const RemoteBuffer&) = delete;
    RemoteBuffer& operator=(const RemoteBuffer&) = delete;

    LPARAM Address() const { return reinterpret_cast<LPARAM>(address_); }
    LPARAM AddressAt(std::size_t offset) const { return Address() + static_cast<LPARAM>(offset); }
    // Both throw, naming the call, when not every byte was copied (the program ended, say).
    void Write(const void* data, std::size_t size, std::size_t offset = 0);
    void Read(void* data, std::size_t size, std::size_t offset = 0) const;

    template <typename T>
    T ReadAs(std::size_t offset = 0) const {
        T value{};
        Read(&value, sizeof(T), offset);
        return value;
    }

private:
    HANDLE process_ = nullptr;
    void* address_ = nullptr;
};

}  // namespace e2e
