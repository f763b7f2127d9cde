// A decimal comma for as long as it lives: the user's decimal separator of the
// program, and the C and C++ locales of the process (de_DE.UTF-8, which
// tools/install-deps.sh makes; under Windows the C locale German_Germany.1252), so
// that any number turned into text by a locale shows the comma.
#pragma once

#include "core/RealText.h"

#include <clocale>
#include <locale>
#include <stdexcept>
#include <string>

class CommaLocale {
public:
    static constexpr const char* kMissing = "no locale de_DE.UTF-8: tools/install-deps.sh makes it";

    CommaLocale() : oldC_(std::setlocale(LC_ALL, nullptr)) {
        diag::SetDecimalSeparator(",");
#if defined(_WIN32)
        // The C++ library of the Windows build knows no named locales: the C locale alone.
        available_ = std::setlocale(LC_ALL, "German_Germany.1252") != nullptr;
#else
        try {
            std::locale::global(std::locale("de_DE.UTF-8"));  // the C locale with it
            available_ = true;
        } catch (const std::runtime_error&) {
        }
#endif
    }
    ~CommaLocale() {
        std::locale::global(oldCpp_);
        std::setlocale(LC_ALL, oldC_.c_str());
        diag::SetDecimalSeparator(".");
    }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    bool Available() const { return available_; }

private:
    std::string oldC_;
    std::locale oldCpp_;
    bool available_ = false;
};
