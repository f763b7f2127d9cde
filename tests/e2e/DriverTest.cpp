// The driver itself, where a busy machine finds it out: a program that ends while the driver
// waits, remote calls into a program that ended or does not answer, screen captures that come
// out black, probes into a program whose thread is busy in the heap. Each case gives the moment of the race on purpose.
#include "DiagDriver.h"
#include "PictureProbe.h"
#include "RemoteBuffer.h"
#include "ui/win32/ControlIds.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::chrono_literals;
using e2e::DiagDriver;

::testing::AssertionResult Mentions(const std::string& message, const std::string& part) {
    if (message.find(part) != std::string::npos) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "\"" << message << "\" does not mention \"" << part << "\"";
}

// The text of what the call throws; empty when it throws nothing.
template <typename Call>
std::string FailureOf(Call call) {
    try {
        call();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return {};
}

class RunningProgram : public ::testing::Test {
protected:
    RunningProgram() : program(e2e::MakeProgramFolder(L"driver", true, true), L"") { program.WaitForWindow(); }

    // Ends the program at once, as a program that exits while the driver looks elsewhere.
    void EndProgram(UINT exitCode) {
        TerminateProcess(program.Process(), exitCode);
        WaitForSingleObject(program.Process(), 10000);
    }

    bool Ended() const { return WaitForSingleObject(program.Process(), 0) == WAIT_OBJECT_0; }

    DiagDriver program;
};

TEST_F(RunningProgram, AnEndThatComesWhileTheDriverAsksForItIsWhatItWaitedFor) {
    // The program ends just after the condition found it running: the driver must ask once
    // more, not report "the program ended" while it waited for that end.
    bool first = true;
    EXPECT_EQ(FailureOf([&] {
                  program.WaitUntil(
                      [&] {
                          if (!std::exchange(first, false)) {
                              return Ended();
                          }
                          EndProgram(0);
                          return false;
                      },
                      10s, "the end");
              }),
              "");
}

TEST_F(RunningProgram, AnEndWithoutWhatTheDriverWaitsForIsNamedWithTheExitCode) {
    const std::string failure = FailureOf([&] {
        program.WaitUntil(
            [&] {
                EndProgram(7);
                return false;
            },
            10s, "a window that never comes");
    });
    EXPECT_TRUE(Mentions(failure, "the program ended (exit code 7) while waiting for a window that never comes"));
}

TEST_F(RunningProgram, ATimeOutThatPassesWhileTheConditionIsAskedGivesItOneMoreLook) {
    int asked = 0;
    EXPECT_EQ(FailureOf([&] {
                  program.WaitUntil(
                      [&] {
                          if (asked++ == 0) {
                              Sleep(300);  // the deadline passes meanwhile
                              return false;
                          }
                          return true;
                      },
                      100ms, "the second look");
              }),
              "");
}

TEST_F(RunningProgram, RemoteCallsIntoAnEndedProgramNameWhatFailed) {
    HWND tree = program.Control(IDC_TREEVIEW1);
    e2e::RemoteBuffer buffer(tree, 64);
    int value = 1;
    buffer.Write(&value, sizeof(value));
    EndProgram(0);

    EXPECT_TRUE(Mentions(FailureOf([&] { buffer.Read(&value, sizeof(value)); }), "ReadProcessMemory"));
    EXPECT_TRUE(Mentions(FailureOf([&] { buffer.Write(&value, sizeof(value)); }), "WriteProcessMemory"));
    // A tree that cannot be read is not a tree without the node.
    const std::string failure = FailureOf([&] { program.SelectNode(L"Bus: 0"); });
    EXPECT_NE(failure, "");
    EXPECT_EQ(failure.rfind("no node", 0), std::string::npos) << failure;
}

TEST_F(RunningProgram, AProgramThatDoesNotAnswerIsNamedNotTakenForATreeWithoutTheNode) {
    // The program's user-interface thread is its first: held, no control of it answers.
    HANDLE thread = program.MainThread();
    ASSERT_NE(SuspendThread(thread), static_cast<DWORD>(-1));
    const std::string failure = FailureOf([&] { program.SelectNode(L"Bus: 0"); });
    ResumeThread(thread);
    EXPECT_TRUE(Mentions(failure, "no answer within")) << failure;
}

// A window of this process that paints itself black a number of times first, as a capture
// that caught the screen before the window was shown may be.
class SlowPaintingWindow {
public:
    explicit SlowPaintingWindow(int blackPaints) : blackPaints_(blackPaints) {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = Procedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"TarvexDriverTestWindow";
        RegisterClassW(&windowClass);
        window_ = CreateWindowExW(WS_EX_TOPMOST, windowClass.lpszClassName, L"", WS_POPUP | WS_VISIBLE, 100, 100, 160,
                                  90, nullptr, nullptr, windowClass.hInstance, nullptr);
        SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~SlowPaintingWindow() { DestroyWindow(window_); }

    HWND Window() const { return window_; }
    int Paints() const { return paints_; }

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<SlowPaintingWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (message == WM_PAINT && self != nullptr) {
            PAINTSTRUCT paint{};
            HDC dc = BeginPaint(window, &paint);
            const bool black = self->paints_++ < self->blackPaints_;
            RECT client{};
            GetClientRect(window, &client);
            FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(black ? BLACK_BRUSH : WHITE_BRUSH)));
            EndPaint(window, &paint);
            return 0;
        }
        if (message == WM_ERASEBKGND) {
            return 1;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    int blackPaints_;
    int paints_ = 0;
    HWND window_ = nullptr;
};

bool UniformlyBlack(const e2e::ScreenPixels& shot) {
    for (std::uint32_t pixel : shot.pixels) {
        if (pixel != 0) {
            return false;
        }
    }
    return true;
}

TEST(ScreenCapture, ABlackCaptureIsTakenAgainOnceTheWindowHasPainted) {
    SlowPaintingWindow window(1);
    const e2e::ScreenPixels shot = e2e::CaptureWindow(window.Window(), 10s);
    EXPECT_FALSE(UniformlyBlack(shot));
    EXPECT_GE(window.Paints(), 2);
}

TEST(ScreenCapture, AWindowThatStaysBlackGivesNoPicture) {
    SlowPaintingWindow window(1000000);
    EXPECT_TRUE(Mentions(FailureOf([&] { e2e::CaptureWindow(window.Window(), 1s); }), "stayed black"));
}

// A program whose window thread allocates between its messages, as tarvexdiag does while it
// paints: a probe into it must answer every time (a thread started in it would sooner or
// later come while the heap is locked and hang the program).
class BusyProgram : public ::testing::Test {
protected:
    BusyProgram() {
        std::wstring command = L"\"" + e2e::BinaryFolder() + L"\\e2e_busy_window.exe\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                            &process_)) {
            throw std::runtime_error("cannot start the busy window");
        }
        for (int tries = 0; tries < 1000 && window_ == nullptr; ++tries) {
            window_ = FindWindowW(L"TarvexBusyWindow", nullptr);
            Sleep(10);
        }
    }
    ~BusyProgram() override {
        PostMessageW(window_, WM_CLOSE, 0, 0);
        if (WaitForSingleObject(process_.hProcess, 10000) != WAIT_OBJECT_0) {
            TerminateProcess(process_.hProcess, 1);
        }
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
    }

    PROCESS_INFORMATION process_{};
    HWND window_ = nullptr;
};

TEST_F(BusyProgram, AProbeAnswersWhileTheProgramsThreadIsInTheHeap) {
    ASSERT_NE(window_, nullptr) << "the busy window did not open";
    for (int probe = 0; probe < 200; ++probe) {
        SCOPED_TRACE(probe);
        SIZE icon{};
        ASSERT_EQ(FailureOf([&] { icon = e2e::ReadPictureSize(window_, e2e::PictureOf::SmallWindowIcon); }), "");
        ASSERT_EQ(icon.cx, 16);
    }
}

}  // namespace
