// The reporter's word for an exception that a step lets out, whatever its kind.
#include "base/ErrorReporter.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Keeps every text it is handed instead of opening a box, so a test can count the reports and
// compare them word for word.
struct Shown : diag::MessageBoxView {
    std::vector<std::string> texts;
    void ShowError(const std::string& text) override { texts.push_back(text); }
};

struct EscapedCase {
    const char* kind;
    // Called inside the test's try block. It must throw, since a raise that returned would leave
    // no text and fail the size check.
    std::function<void()> raise;
    // For a standard exception its own text is not expected here: length_error("vector") must come
    // out as "Internal error (51)".
    const char* failureLine;
};

class CurrentException : public ::testing::TestWithParam<EscapedCase> {
protected:
    CurrentException() { diag::Utils_SetMessageBoxView(&shown); }
    // The destructor's body runs before the members are destroyed, so the reporter lets go of
    // shown while it still exists.
    ~CurrentException() override { diag::Utils_SetMessageBoxView(nullptr); }
    Shown shown;
};

TEST_P(CurrentException, IsReportedWithItsOwnWords) {
    try {
        GetParam().raise();
    } catch (...) {
        // No exception is passed, so the call has to stand inside the handler, where the exception
        // is still the current one.
        diag::Utils_ReportCurrentException("frmMain", "HandleMessage");
    }
    ASSERT_EQ(shown.texts.size(), 1u);
    EXPECT_EQ(shown.texts[0], "Unvorhergesehener Fehler im Modul <frmMain>: \r\nFunction: HandleMessage\r\n" +
                                  std::string(GetParam().failureLine));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, CurrentException,
    ::testing::Values(EscapedCase{"a failure of the program",
                                  [] {
                                      throw diag::RuntimeFailure{"Overflow", 6};
                                  },
                                  "Overflow (6)"},
                      EscapedCase{"memory running out", [] { throw std::bad_alloc(); }, "Out of memory (7)"},
                      EscapedCase{"a standard exception", [] { throw std::length_error("vector"); },
                                  "Internal error (51)"},
                      EscapedCase{"anything else", [] { throw 42; }, "Internal error (51)"}),
    test_names::NamedBy([](const EscapedCase& c) { return c.kind; }));

}  // namespace
