// tarvexdiag.exe at the DPI of the Wine prefix it runs in (run_at_dpi.sh makes one per
// DPI): the frame suits the screen, the panes fill it, every text fits its control, the
// set-up dialogs stay whole and the pictures have the size for the DPI. The figures go
// to the test's output and a screenshot per DPI into the build's artifacts.
#include "DiagDriver.h"
#include "MeasureProbe.h"
#include "PictureProbe.h"
#include "RemoteBuffer.h"
#include "base/DpiScale.h"
#include "config/win32/ConfigDialogIds.h"
#include "measure/win32/ChartMessages.h"
#include "measure/win32/MeasureWindowIds.h"
#include "ui/CommandTable.h"
#include "ui/win32/ControlIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using e2e::DiagDriver;
using e2e::Narrow;

constexpr wchar_t kReady[] = L" State: Bus Ready For Measurement";
constexpr int kSystemPane = IDC_DOCK_PANE_BASE + 1;
constexpr int kValuesPane = IDC_DOCK_PANE_BASE + 2;
constexpr int kChartPane = IDC_DOCK_PANE_BASE + 3;
// The plot's least height at 96 DPI, in the chart pane the frame opens with.
constexpr int kMinimumPlotHeight = 60;

unsigned PrefixDpi() {
    const char* value = std::getenv("TARVEX_TEST_DPI");
    return value == nullptr ? diag::kDesignDpi : static_cast<unsigned>(std::atoi(value));
}

int Scaled(int pixelsAt96) { return diag::ScaledForDpi(pixelsAt96, PrefixDpi()); }
int Width(const RECT& rect) { return rect.right - rect.left; }
int Height(const RECT& rect) { return rect.bottom - rect.top; }

RECT ScreenRectOf(HWND window) {
    RECT bounds{};
    GetWindowRect(window, &bounds);
    return bounds;
}

// Text extents with a font made here as the program makes it: both run in the same prefix.
class TextMeasure {
public:
    explicit TextMeasure(HFONT font) : font_(font), dc_(CreateCompatibleDC(nullptr)) { SelectObject(dc_, font_); }
    ~TextMeasure() {
        DeleteDC(dc_);
        DeleteObject(font_);
    }
    TextMeasure(const TextMeasure&) = delete;
    TextMeasure& operator=(const TextMeasure&) = delete;

    SIZE Extent(const std::wstring& text) const {
        SIZE size{};
        GetTextExtentPoint32W(dc_, text.c_str(), static_cast<int>(text.size()), &size);
        return size;
    }

    // The text broken into lines as a static control breaks it in the width.
    SIZE Wrapped(const std::wstring& text, int width) const {
        RECT bounds{0, 0, width, 0};
        DrawTextW(dc_, text.c_str(), static_cast<int>(text.size()), &bounds,
                  DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
        return {bounds.right, bounds.bottom};
    }

    static HFONT MessageFont() {
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof(metrics);
        SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
        return CreateFontIndirectW(&metrics.lfMessageFont);
    }

    // The set-up dialogs' Verdana 8.25 pt, drawn as DejaVu Sans in the prefix.
    static HFONT DialogFont() {
        const int height = -static_cast<int>(std::lround(8.25 * PrefixDpi() / 72.0));
        return CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Verdana");
    }

private:
    HFONT font_;
    HDC dc_;
};

std::wstring WindowText(HWND window) {
    wchar_t text[256] = L"";
    GetWindowTextW(window, text, 256);
    return text;
}

std::wstring ClassOf(HWND window) {
    wchar_t name[64] = L"";
    GetClassNameW(window, name, 64);
    return name;
}

std::wstring ArtifactPath(const std::wstring& name) {
    const std::wstring folder = e2e::BinaryFolder() + L"\\..\\..\\artifacts";
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder + L"\\" + name;
}

class DpiLayout : public ::testing::Test {
protected:
    void SetUp() override {
        program_.WaitForWindow();
        EXPECT_TRUE(program_.TakeMessages().empty());
    }

    void TearDown() override { EXPECT_EQ(program_.Close(), 0u); }

    RECT Pane(int id) const { return ScreenRectOf(program_.Control(id)); }

    RECT FreeRectangle() const { return program_.FreeScreenRectangle(); }

    HWND ChartWindow() const { return program_.Control(diag::kPesgo1Id); }

    int PlotHeight() const {
        DWORD_PTR height = 0;
        SendMessageTimeoutW(ChartWindow(), RegisterWindowMessageW(diag::kChartPlotHeightMessage), 0, 0, SMTO_BLOCK,
                            5000, &height);
        return static_cast<int>(height);
    }

    SIZE Picture(HWND window, e2e::PictureOf kind) const {
        return e2e::ReadPictureSize(program_.Process(), window, kind);
    }

    void ScanBusZero() {
        program_.SelectNode(L"Bus: 0");
        program_.Click(diag::CMD_SCAN);
        program_.WaitForStateText(kReady);
        EXPECT_TRUE(program_.TakeMessages().empty());
    }

    e2e::ProgramFolder folder_ = e2e::MakeProgramFolder(L"dpi", true, true);
    DiagDriver program_{folder_, L""};
};

TEST_F(DpiLayout, ThePrefixHasItsDpi) {
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(static_cast<unsigned>(GetDeviceCaps(screen, LOGPIXELSY)), PrefixDpi());
    ReleaseDC(nullptr, screen);
}

TEST_F(DpiLayout, TheFrameSuitsTheScreenAndThePanesFillIt) {
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const RECT frame = ScreenRectOf(program_.MainWindow());
    const auto opening = [](int extent, int minimum) {
        return std::min(extent, std::max(extent * 80 / 100, Scaled(minimum)));
    };
    EXPECT_EQ(Width(frame), opening(Width(work), 640));
    EXPECT_EQ(Height(frame), opening(Height(work), 480));
    EXPECT_LE(Width(frame), Width(work));
    EXPECT_LE(Height(frame), Height(work));

    const RECT free = FreeRectangle();
    const RECT system = Pane(kSystemPane);
    const RECT values = Pane(kValuesPane);
    const RECT chart = Pane(kChartPane);
    const int splitter = Scaled(5);
    // No gap wider than a splitter, nothing outside the free rectangle.
    EXPECT_EQ(system.left, free.left);
    EXPECT_EQ(system.top, free.top);
    EXPECT_EQ(values.left - system.right, splitter);
    EXPECT_EQ(values.right, free.right);
    EXPECT_EQ(values.top, free.top);
    EXPECT_EQ(values.bottom, system.bottom);
    EXPECT_EQ(chart.top - system.bottom, splitter);
    EXPECT_EQ(chart.left, free.left);
    EXPECT_EQ(chart.right, free.right);
    EXPECT_EQ(chart.bottom, free.bottom);
    EXPECT_EQ(Width(system), Scaled(300));
    EXPECT_GE(Height(chart), std::max(Scaled(120), Height(free) / 2 - 1));

    std::printf("DPI %u: frame %dx%d, chart pane %d px high\n", PrefixDpi(), Width(frame), Height(frame),
                Height(chart));
    RecordProperty("frame", std::to_string(Width(frame)) + "x" + std::to_string(Height(frame)));
    RecordProperty("chart_pane_height", Height(chart));
    program_.SaveScreenshot(ArtifactPath(L"tarvexdiag-dpi-" + std::to_wstring(PrefixDpi()) + L".bmp"));
}

// The chart's own layout must leave its plot this height in the pane the frame opens with.
TEST_F(DpiLayout, TheChartsPlotIsReadableInThePaneItOpensWith) {
    ScanBusZero();
    e2e::MeasureProbe probe(program_);
    program_.SelectNode(L"Channel: 0");
    probe.DoubleClickSelectedNode();
    program_.WaitUntil([&] { return probe.ChartCaption() == L"Channel: 0"; }, std::chrono::seconds(10), "the chart");
    const int plot = PlotHeight();
    std::printf("DPI %u: plot %d px high\n", PrefixDpi(), plot);
    RecordProperty("plot_height", plot);
    EXPECT_GE(plot, Scaled(kMinimumPlotHeight));
}

// The value list's lines in the font of the DPI: as high as its lines, the text as wide as its
// characters, a pixel below the border and half a letter's width off its left.
TEST_F(DpiLayout, TheValueListsTextHasTheFontOfTheDpi) {
    ScanBusZero();
    e2e::MeasureProbe probe(program_);
    program_.Click(diag::CMD_MEASURE_ON);
    program_.WaitForStateText(L" State: Bus Measurement Running");
    const std::string text = probe.NextPolls(1, std::chrono::seconds(20)).back().text;
    HWND list = program_.Control(diag::kFlatEdit1Id);
    const auto at = [&](std::size_t offset) {
        const auto point = static_cast<DWORD>(SendMessageW(list, EM_POSFROMCHAR, offset, 0));
        return POINT{static_cast<short>(LOWORD(point)), static_cast<short>(HIWORD(point))};
    };
    const std::size_t secondLine = text.find("\r\n") + 2;
    const std::string prefix = "Module: 0 Channel: 0 Value";
    ASSERT_EQ(text.substr(0, prefix.size()), prefix);

    const TextMeasure font(TextMeasure::DialogFont());
    const SIZE letters = font.Extent(L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_EQ(at(0).x, 1 + (letters.cx / 26 + 1) / 2 / 2);
    EXPECT_EQ(at(0).y, 1);
    EXPECT_EQ(at(secondLine).y - at(0).y, font.Extent(L"M").cy);
    // Each character measured alone, as the list places them: at most a pixel per character off the whole run.
    const int prefixWidth = at(prefix.size()).x - at(0).x;
    std::printf("DPI %u: value list lines %ld px high, \"%s\" %d px wide\n", PrefixDpi(), at(secondLine).y - at(0).y,
                prefix.c_str(), prefixWidth);
    EXPECT_NEAR(prefixWidth, font.Extent(std::wstring(prefix.begin(), prefix.end())).cx,
                static_cast<double>(prefix.size()));
    EXPECT_GT(prefixWidth, Scaled(120));
    EXPECT_TRUE(program_.TakeMessages().empty());
}

TEST_F(DpiLayout, EveryCaptionStatusAndTreeTextFitsItsControl) {
    ScanBusZero();
    program_.ExpandNode(L"Channel: 0");
    const TextMeasure measure(TextMeasure::MessageFont());

    HWND bar = program_.Control(IDC_COMMANDBAR);
    const SIZE barPicture = Picture(bar, e2e::PictureOf::ToolbarImages);
    e2e::RemoteBuffer rect(bar, sizeof(RECT));
    const std::vector<e2e::ToolbarButton> buttons = program_.ReadToolbar();
    for (std::size_t index = 0; index < buttons.size(); ++index) {
        if (buttons[index].id == 0) {
            continue;
        }
        SCOPED_TRACE(Narrow(buttons[index].caption));
        ASSERT_TRUE(SendMessageW(bar, TB_GETITEMRECT, index, rect.Address()));
        const RECT button = rect.ReadAs<RECT>();
        const SIZE text = measure.Extent(buttons[index].caption);
        EXPECT_GE(Width(button), barPicture.cx + text.cx);
        EXPECT_GE(Height(button), std::max<int>(barPicture.cy, text.cy));
        EXPECT_LE(button.bottom, Height(ScreenRectOf(bar)));
    }

    HWND status = program_.Control(IDC_STATUSBAR);
    e2e::RemoteBuffer paneRect(status, sizeof(RECT));
    ASSERT_TRUE(SendMessageW(status, SB_GETRECT, 0, paneRect.Address()));
    const RECT statePane = paneRect.ReadAs<RECT>();
    // The longest state text the program writes there.
    for (const std::wstring& text :
         {program_.StatusPaneText(0), std::wstring(L" State: Error setting module configuration")}) {
        SCOPED_TRACE(Narrow(text));
        EXPECT_LE(measure.Extent(text).cx, Width(statePane));
        EXPECT_LE(measure.Extent(text).cy, Height(statePane));
    }

    HWND tree = program_.Control(IDC_TREEVIEW1);
    const SIZE treePicture = Picture(tree, e2e::PictureOf::TreeImages);
    const int lineHeight = static_cast<int>(SendMessageW(tree, TVM_GETITEMHEIGHT, 0, 0));
    e2e::RemoteBuffer itemRect(tree, sizeof(RECT));
    int checked = 0;
    for (auto item = SendMessageW(tree, TVM_GETNEXTITEM, TVGN_FIRSTVISIBLE, 0); item != 0;
         item = SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXTVISIBLE, item)) {
        itemRect.Write(&item, sizeof(item));
        if (!SendMessageW(tree, TVM_GETITEMRECT, TRUE, itemRect.Address())) {
            break;  // below the visible part
        }
        const RECT text = itemRect.ReadAs<RECT>();
        e2e::RemoteBuffer itemText(tree, sizeof(TVITEMW) + 256 * sizeof(wchar_t));
        TVITEMW request{};
        request.mask = TVIF_TEXT;
        request.hItem = reinterpret_cast<HTREEITEM>(item);
        request.pszText = reinterpret_cast<wchar_t*>(itemText.AddressAt(sizeof(TVITEMW)));
        request.cchTextMax = 256;
        itemText.Write(&request, sizeof(request));
        SendMessageW(tree, TVM_GETITEMW, 0, itemText.Address());
        wchar_t read[256] = L"";
        itemText.Read(read, sizeof(read), sizeof(TVITEMW));
        SCOPED_TRACE(Narrow(read));
        const SIZE extent = measure.Extent(read);
        EXPECT_GE(Width(text), extent.cx);
        EXPECT_GE(Height(text), extent.cy);
        ++checked;
    }
    EXPECT_GT(checked, 10);
    EXPECT_GE(lineHeight, treePicture.cy);
}

TEST_F(DpiLayout, PicturesHaveTheSizeForTheDpi) {
    // The stored sizes 16, 20, 24, 32, 40, 48 nearest the design's scaled size.
    const auto stored = [](int sizeAt96) {
        const int wanted = Scaled(sizeAt96);
        int best = 16;
        for (int size : {16, 20, 24, 32, 40, 48}) {
            best = std::abs(size - wanted) < std::abs(best - wanted) ? size : best;
        }
        return best;
    };
    const SIZE tree = Picture(program_.Control(IDC_TREEVIEW1), e2e::PictureOf::TreeImages);
    const SIZE bar = Picture(program_.Control(IDC_COMMANDBAR), e2e::PictureOf::ToolbarImages);
    const SIZE small = Picture(program_.MainWindow(), e2e::PictureOf::SmallWindowIcon);
    const SIZE large = Picture(program_.MainWindow(), e2e::PictureOf::LargeWindowIcon);
    std::printf("DPI %u: tree %ld, command bar %ld, window icons %ld and %ld px\n", PrefixDpi(), tree.cx, bar.cx,
                small.cx, large.cx);
    EXPECT_EQ(tree.cx, stored(16));
    EXPECT_EQ(tree.cy, stored(16));
    EXPECT_EQ(bar.cx, stored(24));
    EXPECT_EQ(small.cx, Scaled(16));
    EXPECT_EQ(large.cx, Scaled(32));
}

// The controls that show a text of their own, and how much of their width the text may take.
int TextRoom(HWND control, const RECT& place) {
    const std::wstring type = ClassOf(control);
    const auto style = GetWindowLongW(control, GWL_STYLE);
    if (type == L"Button" && (style & BS_TYPEMASK) == BS_AUTOCHECKBOX) {
        return Width(place) - GetSystemMetrics(SM_CXMENUCHECK) - Scaled(4);
    }
    return Width(place);
}

// font: what the dialog's texts are drawn with, made here.
void ExpectTheDialogWhole(HANDLE process, HWND dialog, HFONT font) {
    const TextMeasure measure(font);
    RECT client{};
    GetClientRect(dialog, &client);
    MapWindowPoints(dialog, nullptr, reinterpret_cast<POINT*>(&client), 2);
    struct Control {
        HWND window;
        RECT place;
        bool group;
    };
    std::vector<Control> controls;
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        const bool group =
            ClassOf(child) == L"Button" && (GetWindowLongW(child, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
        controls.push_back({child, ScreenRectOf(child), group});
    }
    for (const Control& control : controls) {
        const std::wstring text = WindowText(control.window);
        SCOPED_TRACE(Narrow(ClassOf(control.window) + L" " + text));
        // Inside the dialog.
        EXPECT_GE(control.place.left, client.left);
        EXPECT_GE(control.place.top, client.top);
        EXPECT_LE(control.place.right, client.right);
        EXPECT_LE(control.place.bottom, client.bottom);
        const bool ownText = ClassOf(control.window) == L"Static" || ClassOf(control.window) == L"Button";
        if (ownText && !text.empty()) {
            int room = TextRoom(control.window, control.place);
            if (const SIZE picture = e2e::ReadPictureSize(process, control.window, e2e::PictureOf::ButtonIcon);
                picture.cx > 0) {
                EXPECT_EQ(picture.cx, Scaled(16));
                room -= picture.cx;
            }
            const SIZE extent = ClassOf(control.window) == L"Static" ? measure.Wrapped(text, Width(control.place))
                                                                     : measure.Extent(text);
            EXPECT_LE(extent.cx, control.group ? Width(control.place) - Scaled(16) : room);
            EXPECT_LE(extent.cy, Height(control.place));
        }
    }
    // No two controls overlap; a group box holds its controls whole.
    for (std::size_t first = 0; first < controls.size(); ++first) {
        for (std::size_t second = first + 1; second < controls.size(); ++second) {
            const Control& a = controls[first];
            const Control& b = controls[second];
            RECT common{};
            if (!IntersectRect(&common, &a.place, &b.place)) {
                continue;
            }
            SCOPED_TRACE(Narrow(WindowText(a.window) + L" and " + WindowText(b.window)));
            if (a.group != b.group) {
                const RECT& box = a.group ? a.place : b.place;
                const RECT& inner = a.group ? b.place : a.place;
                EXPECT_TRUE(EqualRect(&common, &inner)) << "not wholly inside its group box";
                EXPECT_GE(inner.top, box.top + measure.Extent(L"Ag").cy - 1) << "over the group's title";
            } else {
                ADD_FAILURE() << "the controls overlap";
            }
        }
    }
}

TEST_F(DpiLayout, TheSetUpDialogsStayWhole) {
    ScanBusZero();
    DWORD processId = 0;
    GetWindowThreadProcessId(program_.MainWindow(), &processId);
    struct Case {
        const wchar_t* node;
        int command;
    };
    for (const Case& dialog : {Case{L"Bus: 0", diag::CMD_SAMPLERATE}, Case{L"Module: 0", diag::CMD_SETUP_MODULE},
                               Case{L"Channel: 0", diag::CMD_SETUP_CHANNEL}}) {
        SCOPED_TRACE(Narrow(dialog.node));
        program_.SelectNode(dialog.node);
        program_.Click(dialog.command);
        HWND window = nullptr;
        program_.WaitUntil([&] { return (window = e2e::VisibleWindowOf(processId, L"#32770")) != nullptr; },
                           std::chrono::seconds(10), "the dialog", DiagDriver::Boxes::Leave);
        ExpectTheDialogWhole(program_.Process(), window, TextMeasure::DialogFont());
        program_.SaveScreenshot(ArtifactPath(L"tarvexdiag-dpi-" + std::to_wstring(PrefixDpi()) + L"-" +
                                             std::to_wstring(dialog.command) + L".bmp"));
        PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
        program_.WaitUntil([&] { return !IsWindow(window); }, std::chrono::seconds(10), "the dialog to close",
                           DiagDriver::Boxes::Leave);
        program_.WaitForStateText(kReady);
    }
}

// As Windows tells a window that moved to a screen of another DPI: the frame lays out
// again with the new sizes and takes pictures of the new size.
TEST_F(DpiLayout, ADpiChangeReLaysOutTheFrame) {
    const unsigned from = PrefixDpi();
    const unsigned to = from * 2;
    const RECT frame = ScreenRectOf(program_.MainWindow());
    e2e::RemoteBuffer suggested(program_.MainWindow(), sizeof(RECT));
    suggested.Write(&frame, sizeof(frame));
    SendMessageW(program_.MainWindow(), WM_DPICHANGED, MAKEWPARAM(to, to), suggested.Address());
    EXPECT_EQ(Width(Pane(kSystemPane)), diag::ScaledForDpi(300, to));
    EXPECT_EQ(Pane(kValuesPane).left - Pane(kSystemPane).right, diag::ScaledForDpi(5, to));
    EXPECT_EQ(Pane(kValuesPane).right, FreeRectangle().right);
    EXPECT_EQ(Picture(program_.Control(IDC_TREEVIEW1), e2e::PictureOf::TreeImages).cx,
              std::min(48, diag::ScaledForDpi(16, to)));
    EXPECT_EQ(Picture(program_.MainWindow(), e2e::PictureOf::SmallWindowIcon).cx, diag::ScaledForDpi(16, to));

    suggested.Write(&frame, sizeof(frame));
    SendMessageW(program_.MainWindow(), WM_DPICHANGED, MAKEWPARAM(from, from), suggested.Address());
    EXPECT_EQ(Width(Pane(kSystemPane)), Scaled(300));
    EXPECT_EQ(Picture(program_.Control(IDC_TREEVIEW1), e2e::PictureOf::TreeImages).cx,
              Picture(program_.Control(IDC_TREEVIEW1), e2e::PictureOf::TreeImages).cy);
}

// A refused channel probe's message box, in the prefix's DPI.
TEST(DpiMessageBox, StaysWhole) {
    const auto folder = e2e::MakeProgramFolder(L"dpibox", true, true);
    const std::wstring scenario = folder.path + L"\\scenario.txt";
    e2e::WriteTextFile(scenario,
                       "[bus]\n[module]\ntype = RM-210\n"
                       "[fault]\ncall = GetChannelInformation\nchannel = 1\nresult = ER_NotPossible\n");
    DiagDriver program(folder, scenario);
    program.WaitForWindow();
    DWORD processId = 0;
    GetWindowThreadProcessId(program.MainWindow(), &processId);
    program.Click(diag::CMD_SCAN);  // bus 0 is selected at start
    HWND box = nullptr;
    program.WaitUntil([&] { return (box = e2e::VisibleWindowOf(processId, L"#32770")) != nullptr; },
                      std::chrono::seconds(20), "the message box", DiagDriver::Boxes::Leave);
    EXPECT_EQ(WindowText(box), L"Ostrel DIVODUrudadu System-Check");
    ExpectTheDialogWhole(program.Process(), box, TextMeasure::MessageFont());
    program.SaveScreenshot(ArtifactPath(L"tarvexdiag-dpi-" + std::to_wstring(PrefixDpi()) + L"-message.bmp"));
    program.WaitForStateText(kReady);  // closes the box
    EXPECT_EQ(program.Close(), 0u);
}

}  // namespace
