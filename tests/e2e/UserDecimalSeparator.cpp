/*
 * Replaces the sDecimal registry value while an object lives: the constructor reads the old text
 * before Set overwrites it, and the destructor writes that text back, or deletes the value when
 * the read gave none.
 */
#include "UserDecimalSeparator.h"

#include <cstddef>
#include <cwchar>

namespace e2e {

UserDecimalSeparator::UserDecimalSeparator(const wchar_t* separator) {
    RegOpenKeyExW(HKEY_CURRENT_USER, L"Control Panel\\International", 0, KEY_READ | KEY_WRITE, &key_);
    wchar_t old[8] = L"";
    DWORD size = sizeof(old);
    had_ = RegQueryValueExW(key_, L"sDecimal", nullptr, nullptr, reinterpret_cast<BYTE*>(old), &size) == ERROR_SUCCESS;
    old_ = old;
    Set(separator);
}

UserDecimalSeparator::~UserDecimalSeparator() {
    if (had_) {
        Set(old_.c_str());
    } else {
        RegDeleteValueW(key_, L"sDecimal");
    }
    RegCloseKey(key_);
}

void UserDecimalSeparator::Set(const wchar_t* separator) {
    // The size is in bytes and includes the terminating null: L"," gives (1 + 1) * 2 = 4.
    const std::size_t bytes = (std::wcslen(separator) + 1) * sizeof(wchar_t);
    RegSetValueExW(key_, L"sDecimal", 0, REG_SZ, reinterpret_cast<const BYTE*>(separator), static_cast<DWORD>(bytes));
}

}  // namespace e2e
