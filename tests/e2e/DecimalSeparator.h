// The user's own decimal separator of the prefix, for as long as the object lives; a
// program started after it reads it.
#pragma once

#include <windows.h>

#include <string>

namespace e2e {

class DecimalSeparator {
public:
    explicit DecimalSeparator(const wchar_t* separator);
    ~DecimalSeparator();
    DecimalSeparator(const DecimalSeparator&) = delete;
    DecimalSeparator& operator=(const DecimalSeparator&) = delete;

private:
    void Set(const wchar_t* separator);

    HKEY key_ = nullptr;
    bool had_ = false;
    std::wstring old_;
};

}  // namespace e2e
