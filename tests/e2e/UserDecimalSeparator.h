// The user's own decimal separator of the Wine prefix (sDecimal), for as long as an
// object lives; a program started meanwhile takes it up.
#pragma once

#include <windows.h>

#include <string>

namespace e2e {

class UserDecimalSeparator {
public:
    explicit UserDecimalSeparator(const wchar_t* separator);
    ~UserDecimalSeparator();
    UserDecimalSeparator(const UserDecimalSeparator&) = delete;
    UserDecimalSeparator& operator=(const UserDecimalSeparator&) = delete;

private:
    void Set(const wchar_t* separator);

    HKEY key_ = nullptr;
    bool had_ = false;
    std::wstring old_;
};

}  // namespace e2e
