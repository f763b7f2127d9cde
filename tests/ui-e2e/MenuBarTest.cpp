// The menu bar under Wine: its menus opened by their access keys with the
// items that the state allows, the set-up report against the tree, Ctrl+C in
// the tree against the clipboard, the chart's picture on the clipboard and in a
// PNG file against the screen, the user guide (F1) and the about box.
#include "DiagDriver.h"
#include "MeasureProbe.h"
#include "PictureReader.h"
#include "PopupMenuReader.h"
#include "RealKeyboard.h"
#include "RealMouse.h"
#include "SaveDialog.h"
#include "measure/win32/MeasureWindowIds.h"
#include "ui/CommandTable.h"
#include "ui/MenuTable.h"
#include "ui/win32/AboutBox.h"
#include "ui/win32/ControlIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

POINT Middle(const RECT& rect) { return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }

// Binary mode keeps the "\r\n" line ends that the report's checks search for. A file that cannot
// be opened gives an empty string.
std::string FileText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// A menu's items as tested: id, text, and enabled but for separators.
struct Item {
    int id;
    std::wstring text;
    bool enabled;
    // Lets EXPECT_EQ compare whole menus as vectors, so the order and the number of the items
    // count too.
    bool operator==(const Item&) const = default;
};
// GoogleTest prints the items of a failed comparison with this; a separator comes out as id 0, no
// text and "off".
std::ostream& operator<<(std::ostream& out, const Item& item) {
    return out << item.id << " " << e2e::Narrow(item.text) << (item.enabled ? " on" : " off");
}

class MenuBar : public ::testing::Test {
protected:
    MenuBar() : folder_(e2e::MakeProgramFolder(L"menus", true, true)), program_(folder_, L"") {
        program_.WaitForWindow();
        GetWindowThreadProcessId(program_.MainWindow(), &processId_);
    }
    ~MenuBar() override {
        // A wait of zero only asks whether the process still runs; a program that has already
        // ended is not closed again.
        if (WaitForSingleObject(program_.Process(), 0) == WAIT_TIMEOUT) {
            program_.Close();
        }
    }

    void ScanBus0() {
        program_.SelectNode(L"Bus: 0");
        program_.Click(diag::CMD_SCAN);
        program_.WaitForStateText(L" State: Bus Ready For Measurement");
        program_.TakeMessages();  // the built-in modules refuse their missing channels
    }
    // The menu of the access key, as Alt and the key open it; the menu is read, then closed.
    std::vector<Item> OpenMenu(wchar_t accessKey) {
        e2e::BringToFront(program_.MainWindow());
        program_.OpenMenuByAccessKey(accessKey);
        HWND menu = nullptr;
        program_.WaitUntil([&] { return (menu = program_.ProgramWindow(L"#32768")) != nullptr; }, 5s, "the menu",
                           e2e::DiagDriver::Boxes::Leave);
        std::vector<Item> items;
        for (const e2e::MenuItem& item : e2e::ReadPopupMenu(menu)) {
            items.push_back({item.id, item.text, item.id != 0 && item.enabled});
        }
        program_.LeaveMenu();
        program_.WaitUntil([&] { return program_.ProgramWindow(L"#32768") == nullptr; }, 5s, "the menu to close");
        return items;
    }
    // A recording is opened while no measurement runs.
    std::vector<Item> FileMenu(bool recordable, bool recording, bool openable = true) {
        return {{diag::CMD_RECORD_VALUES, L"&Record Values...", recordable},
                {diag::CMD_STOP_RECORDING, L"&Stop Recording", recording},
                {diag::CMD_OPEN_RECORDING, L"&Open Recording...", openable},
                {0, L"", false},
                {diag::CMD_EXPORT_REPORT, L"&Export Set-up Report...", true},
                // As the set-up dialogs: with an initialised bus that does not measure.
                {diag::CMD_SAVE_SETUP, L"Sa&ve Set-up...", recordable},
                {diag::CMD_APPLY_SETUP, L"&Apply Set-up...", recordable},
                {0, L"", false},
                {diag::CMD_EXIT, L"E&xit", true}};
    }

    e2e::ProgramFolder folder_;
    e2e::DiagDriver program_;
    DWORD processId_ = 0;
};

TEST_F(MenuBar, MenusOpenByTheirAccessKeysWithWhatTheStateAllows) {
    EXPECT_EQ(OpenMenu('F'), FileMenu(false, false));  // the bus is only started
    EXPECT_EQ(OpenMenu('C'),
              (std::vector<Item>{{diag::CMD_COPY_PICTURE, L"&Copy Picture", true},
                                 {diag::CMD_SAVE_PICTURE, L"&Save Picture...", true},
                                 {0, L"", false},
                                 {diag::CMD_PAUSE_CHART, L"&Pause", true},
                                 {diag::CMD_RESUME_CHART, L"&Resume", false},
                                 {0, L"", false},
                                 {diag::CMD_RECORDED_CHANNELS, L"Recorded C&hannels...", false},
                                 {diag::CMD_RECORDING_INFORMATION, L"Recording &Information...", false}}));
    EXPECT_EQ(OpenMenu('H'), (std::vector<Item>{{diag::CMD_USER_GUIDE, L"&User Guide\tF1", true},
                                                {diag::CMD_ABOUT, L"&About tarvexdiag", true}}));
    ScanBus0();
    EXPECT_EQ(OpenMenu('F'), FileMenu(true, false));

    const fs::path path = fs::path(folder_.path) / "menu.csv";
    fs::remove(path);
    program_.ChooseMenuItem(diag::CMD_RECORD_VALUES);
    e2e::AnswerSaveDialog(processId_, L"Record Values", path.wstring());
    program_.WaitUntil([&] { return program_.StatusPaneEdges().size() == 3; }, 5s, "the recording pane");
    EXPECT_EQ(program_.StatusPaneText(2), L"Recording menu.csv: 0 rows");
    EXPECT_EQ(OpenMenu('F'), FileMenu(true, true));
    program_.ChooseMenuItem(diag::CMD_STOP_RECORDING);
    program_.WaitUntil([&] { return program_.StatusPaneEdges().size() == 2; }, 5s, "the end of the recording");
    EXPECT_EQ(OpenMenu('F'), FileMenu(true, false));
    EXPECT_TRUE(program_.TakeMessages().empty());
}

TEST_F(MenuBar, TheSetUpReportAndTheCopyOfABranchHoldWhatTheTreeShows) {
    ScanBus0();
    program_.ExpandAll();
    const std::vector<e2e::TreeNode> tree = program_.ReadTree();
    const fs::path path = fs::path(folder_.path) / "set-up.csv";
    fs::remove(path);
    program_.ChooseMenuItem(diag::CMD_EXPORT_REPORT);
    e2e::AnswerSaveDialog(processId_, L"Export Set-up Report", path.wstring());
    program_.WaitUntil([&] { return fs::exists(path) && fs::file_size(path) > 0; }, 5s, "the report");
    const std::string report = FileText(path);
    EXPECT_EQ(report.rfind("Bus,Module,Channel,Property,Value\r\n,,,Date and time,", 0), 0u) << report;
    EXPECT_NE(report.find("\r\n,,,Program version,1.0.0.1\r\n"), std::string::npos);
    int properties = 0;
    for (const e2e::TreeNode& node : tree) {
        const std::string text = e2e::Narrow(node.text);
        const auto colon = text.find(": ");
        const bool indexNode =
            text.rfind("Bus: ", 0) == 0 || text.rfind("Module: ", 0) == 0 || text.rfind("Channel: ", 0) == 0;
        if (colon != std::string::npos && !indexNode) {
            ++properties;
            const std::string record =
                std::string(",").append(text, 0, colon).append(",").append(text, colon + 2).append("\r\n");
            EXPECT_NE(report.find(record), std::string::npos) << record;
        }
    }
    EXPECT_GT(properties, 50);

    // Ctrl+C where the user has clicked: the module and all under it, indented by tabs.
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
    e2e::BringToFront(program_.MainWindow());
    e2e::Click(Middle(program_.NodeScreenRect(L"Module: 0")), e2e::MouseButton::Left);
    HWND treeControl = program_.Control(IDC_TREEVIEW1);
    // The click takes the focus first, then selects: both, as the driver may look in between.
    // What was seen last names which of the two did not come.
    std::string seen;
    try {
        program_.WaitUntil(
            [&] {
                GUITHREADINFO thread{};
                thread.cbSize = sizeof(thread);
                GetGUIThreadInfo(GetWindowThreadProcessId(treeControl, nullptr), &thread);
                const std::vector<e2e::TreeNode> nodes = program_.ReadTree();
                const auto selected =
                    std::find_if(nodes.begin(), nodes.end(), [](const e2e::TreeNode& node) { return node.selected; });
                wchar_t focusClass[64] = L"none";
                if (thread.hwndFocus != nullptr) {
                    GetClassNameW(thread.hwndFocus, focusClass, 64);
                }
                seen = "the focus on " + e2e::Narrow(focusClass) + ", selected " +
                       (selected != nodes.end() ? e2e::Narrow(selected->text) : std::string("nothing"));
                return thread.hwndFocus == treeControl && selected != nodes.end() && selected->text == L"Module: 0";
            },
            10s, "the tree's focus and selection");
    } catch (const std::runtime_error& error) {
        FAIL() << error.what() << " (" << seen << ")";
    }
    for (const e2e::TreeNode& node : program_.ReadTree()) {
        EXPECT_EQ(node.selected, node.text == L"Module: 0") << e2e::Narrow(node.text);
    }
    e2e::PressKeys({VK_CONTROL, 'C'});
    std::wstring expected;
    int moduleDepth = -1;
    for (const e2e::TreeNode& node : tree) {
        if (node.text == L"Module: 0") {
            moduleDepth = node.depth;
        } else if (moduleDepth >= 0 && node.depth <= moduleDepth) {
            break;
        }
        if (moduleDepth >= 0) {
            expected += std::wstring(static_cast<std::size_t>(node.depth - moduleDepth), L'\t') + node.text + L"\r\n";
        }
    }
    program_.WaitUntil([&] { return !e2e::ClipboardText().empty(); }, 5s, "the copy");
    EXPECT_EQ(e2e::Narrow(e2e::ClipboardText()), e2e::Narrow(expected));
}

TEST_F(MenuBar, TheChartsPictureOnTheClipboardAndInAPngFileIsWhatTheChartShows) {
    ScanBus0();
    const e2e::MeasureProbe probe(program_);
    program_.SelectNode(L"Channel: 0");
    probe.DoubleClickSelectedNode();
    program_.Click(diag::CMD_MEASURE_ON);
    program_.WaitForStateText(L" State: Bus Measurement Running");
    program_.WaitUntil([&] { return probe.ChartPointCount() > 100; }, 10s, "the curve");
    std::vector<Item> measuring = FileMenu(true, false, false);  // nor the set-up files while measuring
    for (Item& item : measuring) {
        item.enabled = item.enabled && item.id != diag::CMD_SAVE_SETUP && item.id != diag::CMD_APPLY_SETUP;
    }
    EXPECT_EQ(OpenMenu('F'), measuring);
    program_.ChooseMenuItem(diag::CMD_PAUSE_CHART);
    program_.WaitUntil([&] { return probe.ChartPaused(); }, 5s, "the pause");
    std::this_thread::sleep_for(500ms);  // the paused picture drawn

    // The chart window has no border: its window is its client area.
    const e2e::ScreenPixels screen = e2e::CaptureWindow(program_.Control(diag::kPesgo1Id), 10s);

    program_.ChooseMenuItem(diag::CMD_COPY_PICTURE);
    std::this_thread::sleep_for(1s);
    const e2e::ScreenPixels copied = e2e::ReadClipboardBitmap();
    const fs::path path = fs::path(folder_.path) / "chart.png";
    fs::remove(path);
    program_.ChooseMenuItem(diag::CMD_SAVE_PICTURE);
    e2e::AnswerSaveDialog(processId_, L"Save Picture", path.wstring());
    program_.WaitUntil([&] { return fs::exists(path) && fs::file_size(path) > 0; }, 5s, "the picture");
    std::this_thread::sleep_for(500ms);
    const e2e::ScreenPixels saved = e2e::ReadPngFile(path.wstring());

    ASSERT_EQ(saved.width, screen.width);
    ASSERT_EQ(saved.height, screen.height);
    EXPECT_EQ(copied.width, screen.width);
    EXPECT_EQ(copied.height, screen.height);
    EXPECT_EQ(saved.pixels, copied.pixels);
    std::size_t same = 0;
    std::size_t background = 0;
    for (std::size_t i = 0; i < saved.pixels.size(); ++i) {
        same += saved.pixels[i] == screen.pixels[i] ? 1 : 0;
        background += saved.pixels[i] == saved.pixels[0] ? 1 : 0;
    }
    EXPECT_GT(same, saved.pixels.size() * 99 / 100);
    EXPECT_LT(background, saved.pixels.size() * 98 / 100);  // more than a blank area: the curve and its axes
    program_.ChooseMenuItem(diag::CMD_RESUME_CHART);
    program_.WaitUntil([&] { return !probe.ChartPaused(); }, 5s, "the resume");
    program_.Click(diag::CMD_MEASURE_OFF);
    program_.WaitForStateText(L" State: Bus Ready For Measurement");
    EXPECT_TRUE(program_.TakeMessages().empty());
}

// The .html files opened by a command that notes what it was given.
class PageOpener {
public:
    // Takes over the .html type for the object's lifetime. The key's default value names a file
    // type, and that type's open command is what the shell runs for a page; the old name is kept
    // for the destructor.
    explicit PageOpener(const std::wstring& noteFile) {
        wchar_t old[256] = L"";
        // The size is given in bytes, not characters.
        LONG size = sizeof(old);
        hadType_ = RegQueryValueW(HKEY_CLASSES_ROOT, L".html", old, &size) == ERROR_SUCCESS;
        oldType_ = old;
        // The shell puts the page in place of %1, and echo writes it to the note file. The quotes
        // allow for spaces in the note file's path.
        const std::wstring command = L"C:\\windows\\system32\\cmd.exe /c echo %1> \"" + noteFile + L"\"";
        Set(L".html", L"TarvexDiagTestPage");
        Set(L"TarvexDiagTestPage\\shell\\open\\command", command);
    }
    ~PageOpener() {
        RegDeleteTreeW(HKEY_CLASSES_ROOT, L"TarvexDiagTestPage");
        // An earlier type is put back; if there was none, the key made by the constructor goes
        // altogether.
        if (hadType_) {
            Set(L".html", oldType_);
        } else {
            RegDeleteTreeW(HKEY_CLASSES_ROOT, L".html");
        }
    }
    // A copy would undo the registration a second time, and possibly while the first object still
    // needs it.
    PageOpener(const PageOpener&) = delete;
    PageOpener& operator=(const PageOpener&) = delete;

private:
    static void Set(const wchar_t* key, const std::wstring& value) {
        RegSetKeyValueW(HKEY_CLASSES_ROOT, key, nullptr, REG_SZ, value.c_str(),
                        static_cast<DWORD>(value.size() + 1) * DWORD{sizeof(wchar_t)});
    }
    bool hadType_ = false;
    std::wstring oldType_;
};

TEST_F(MenuBar, F1OpensTheUserGuideOrSaysItIsMissingAndAboutNamesTheLibrary) {
    const fs::path docs = fs::path(folder_.path) / "docs";
    fs::remove_all(docs);
    e2e::BringToFront(program_.MainWindow());
    e2e::PressKeys({VK_F1});
    std::vector<std::wstring> messages;
    program_.WaitUntil([&] { return !(messages = program_.TakeMessages()).empty(); }, 5s, "the message");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0],
              L"The user guide is missing: it belongs in the folder \"docs\" beside the program, as "
              L"user-guide.html.");

    fs::create_directories(docs);
    std::ofstream(docs / "user-guide.html") << "<html></html>";
    const fs::path note = fs::path(folder_.path) / "opened.txt";
    fs::remove(note);
    {
        const PageOpener opener(note.wstring());
        e2e::BringToFront(program_.MainWindow());
        e2e::PressKeys({VK_F1});
        program_.WaitUntil([&] { return fs::exists(note) && fs::file_size(note) > 0; }, 10s, "the guide opened");
    }
    EXPECT_NE(FileText(note).find("user-guide.html"), std::string::npos) << FileText(note);
    EXPECT_TRUE(program_.TakeMessages().empty());

    program_.ChooseMenuItem(diag::CMD_ABOUT);
    HWND about = nullptr;
    program_.WaitUntil([&] { return (about = program_.ProgramWindow(L"#32770", L"About tarvexdiag")) != nullptr; }, 5s,
                       "the about box", e2e::DiagDriver::Boxes::Leave);
    const auto line = [about](int id) {
        wchar_t text[512] = L"";
        GetWindowTextW(GetDlgItem(about, id), text, 512);
        return std::wstring(text);
    };
    EXPECT_EQ(line(diag::kAboutProgramId), L"tarvexdiag\r\nOstrel DIVODUrudadu System-Check\r\nVersion 1.0.0.1");
    EXPECT_EQ(line(diag::kAboutLibraryLabelId), L"Tarvex.dll:");
    EXPECT_TRUE(line(diag::kAboutLibraryPathId).ends_with(L"\\e2e\\menus\\Tarvex.dll"))
        << e2e::Narrow(line(diag::kAboutLibraryPathId));
    EXPECT_EQ(line(diag::kAboutLibraryId), L"Version: 1.0.0.1\r\nThe simulated device library");
    // Escape closes it, as it closes a message box.
    e2e::BringToFront(about);
    e2e::PressKeys({VK_ESCAPE});
    program_.WaitUntil([&] { return !IsWindow(about); }, 5s, "the about box closed", e2e::DiagDriver::Boxes::Leave);
    EXPECT_TRUE(program_.TakeMessages().empty());
}

}  // namespace
