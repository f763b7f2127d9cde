// No exception leaves a window's handler into the window system: it is reported and the
// message gets its default handling, and the window lives on.
#include "base/ErrorReporter.h"
#include "base/win32/WindowBase.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

namespace {

// Numbers from WM_APP up are free for a program's own messages, so the system sends none of these
// by itself.
constexpr UINT kRunOutOfMemory = WM_APP;
constexpr UINT kFail = WM_APP + 1;
constexpr UINT kAnswer = WM_APP + 2;
constexpr wchar_t kClass[] = L"TarvexBarrierTest";

struct Shown : diag::MessageBoxView {
    std::vector<std::string> texts;
    void ShowError(const std::string& text) override { texts.push_back(text); }
};

class ThrowingWindow : public diag::WindowBase {
public:
    // A failed registration gives null without trying to create the window, and the test's
    // ASSERT_NE then stops it.
    HWND Create() {
        return RegisterBoundClass(kClass, COLOR_WINDOW) ? CreateBound(0, kClass, L"", WS_POPUP, nullptr, nullptr)
                                                        : nullptr;
    }

private:
    // Everything but the three test messages goes to the default branch, so the window otherwise
    // behaves as an ordinary one.
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case kRunOutOfMemory:
            throw std::bad_alloc();
        case kFail:
            throw diag::RuntimeFailure{"Subscript out of range", 9};
        case kAnswer:
            return 7;
        default:
            return DefaultHandling(message, wParam, lParam);
        }
    }
};

TEST(WindowBarrier, AnExceptionOfAHandlerIsReportedAndTheWindowLivesOn) {
    Shown shown;
    diag::Utils_SetMessageBoxView(&shown);
    ThrowingWindow object;
    HWND window = object.Create();
    ASSERT_NE(window, nullptr);
    // SendMessageW to a window of the same thread calls its procedure directly, so the report has
    // been made when it returns. 0 is the default answer to an application message.
    EXPECT_EQ(SendMessageW(window, kRunOutOfMemory, 0, 0), 0);
    EXPECT_EQ(SendMessageW(window, kFail, 0, 0), 0);
    // After two exceptions the handler still gives its own answer, 7, which default handling would
    // not.
    EXPECT_EQ(SendMessageW(window, kAnswer, 0, 0), 7);
    ASSERT_EQ(shown.texts.size(), 2u);
    const std::string heading =
        "Unvorhergesehener Fehler im Modul <TarvexBarrierTest>: \r\nFunction: HandleMessage\r\n";
    EXPECT_EQ(shown.texts[0], heading + "Out of memory (7)");
    EXPECT_EQ(shown.texts[1], heading + "Subscript out of range (9)");
    EXPECT_TRUE(DestroyWindow(window));
    diag::Utils_SetMessageBoxView(nullptr);
}

}  // namespace
