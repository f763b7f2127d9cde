/*
 * Swaps the sDecimal value in the user's registry settings for another in the constructor and
 * restores the former state in the destructor, which deletes the value if there was none.
 */
#include "DecimalSeparator.h"

#include <cwchar>

namespace e2e {

DecimalSeparator::DecimalSeparator(const wchar_t* separator) {
    RegOpenKeyExW(HKEY_CURRENT_USER, L"Control Panel\\International", 0, KEY_READ | KEY_WRITE, &key_);
    wchar_t old[8] = L"";
    DWORD size = sizeof(old);
    had_ = RegQueryValueExW(key_, L"sDecimal", nullptr, nullptr, reinterpret_cast<BYTE*>(old), &size) == ERROR_SUCCESS;
    old_ = old;
    Set(separator);
}

DecimalSeparator::~DecimalSeparator() {
    if (had_) {
        Set(old_.c_str());
    } else {
        RegDeleteValueW(key_, L"sDecimal");
    }
    RegCloseKey(key_);
}

void DecimalSeparator::Set(const wchar_t* separator) {
    // The size is in bytes and includes the terminating zero: "," gives (1 + 1) * 2 = 4.
    RegSetValueExW(key_, L"sDecimal", 0, REG_SZ, reinterpret_cast<const BYTE*>(separator),
                   static_cast<DWORD>(std::wcslen(separator) + 1) * DWORD{sizeof(wchar_t)});
}

}  // namespace e2e
