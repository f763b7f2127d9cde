// tarvexdiag.exe at the DPI of the Wine prefix it runs in (run_at_dpi.sh makes one per
// DPI): the frame suits the screen, the panes fill it, every text fits its control, the
// set-up dialogs stay whole and the pictures have the size for the DPI. The figures go
// to the test's output and a screenshot per DPI into the build's artifacts.
#include "DiagDriver.h"
#include "MeasureProbe.h"
#include "PictureProbe.h"
#include "RemoteBuffer.h"
#include "SaveDialog.h"
#include "base/DpiScale.h"
#include "config/win32/ConfigDialogIds.h"
#include "measure/win32/ChartMessages.h"
#include "measure/win32/MeasureWindowIds.h"
#include "ui/CommandTable.h"
#include "ui/MenuTable.h"
#include "ui/win32/AboutBox.h"
#include "ui/win32/ControlIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <string>
#include <vector>

namespace {

using e2e::DiagDriver;
using e2e::Narrow;

// The leading space belongs to the text as the status pane shows it.
constexpr wchar_t kReady[] = L" State: Bus Ready For Measurement";
constexpr int kSystemPane = IDC_DOCK_PANE_BASE + 1;
constexpr int kValuesPane = IDC_DOCK_PANE_BASE + 2;
constexpr int kChartPane = IDC_DOCK_PANE_BASE + 3;
// The plot's least height at 96 DPI, in the chart pane the frame opens with.
constexpr int kMinimumPlotHeight = 60;

// Without the variable the tests expect the design DPI, so they can also run in an ordinary
// prefix. Text that is not a number gives 0, which ThePrefixHasItsDpi then reports.
unsigned PrefixDpi() {
    const char* value = std::getenv("TARVEX_TEST_DPI");
    return value == nullptr ? diag::kDesignDpi : static_cast<unsigned>(std::atoi(value));
}

// Turns a design size into the size expected in this prefix; at 192 DPI, Scaled(5) is 10.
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
    // Takes over the font and deletes it in the destructor, so callers can pass a newly made one
    // and forget it. The memory DC is there only for measuring; nothing is drawn with it.
    explicit TextMeasure(HFONT font) : font_(font), dc_(CreateCompatibleDC(nullptr)) { SelectObject(dc_, font_); }
    ~TextMeasure() {
        // The DC goes first, because a font must not be deleted while it is still selected into
        // one.
        DeleteDC(dc_);
        DeleteObject(font_);
    }
    // A copy would delete the same font and DC a second time.
    TextMeasure(const TextMeasure&) = delete;
    TextMeasure& operator=(const TextMeasure&) = delete;

    SIZE Extent(const std::wstring& text) const {
        SIZE size{};
        GetTextExtentPoint32W(dc_, text.c_str(), static_cast<int>(text.size()), &size);
        return size;
    }

    // The text broken into lines as a static control breaks it in the width.
    SIZE Wrapped(const std::wstring& text, int width) const {
        // DT_CALCRECT draws nothing and only adjusts the rectangle. As it starts at 0,0, its right
        // and bottom edges are the width and height of the text. A single word wider than the
        // given width pushes the right edge beyond it, so the caller's width check catches that
        // too.
        RECT bounds{0, 0, width, 0};
        DrawTextW(dc_, text.c_str(), static_cast<int>(text.size()), &bounds,
                  DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
        return {bounds.right, bounds.bottom};
    }

    // The width of the pixels the text covers when drawn in one line (narrower than its
    // extent, which holds the glyphs' advances).
    int DrawnWidth(const std::wstring& text) const {
        const SIZE extent = Extent(text);
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), extent.cx + 8, -(extent.cy + 8), 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        const HGDIOBJ old = SelectObject(dc_, bitmap);
        RECT area{0, 0, extent.cx + 8, extent.cy + 8};
        FillRect(dc_, &area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        SetTextColor(dc_, RGB(0, 0, 0));
        SetBkMode(dc_, TRANSPARENT);
        TextOutW(dc_, 4, 4, text.c_str(), static_cast<int>(text.size()));
        GdiFlush();
        int first = area.right;
        int last = -1;
        const auto* pixels = static_cast<const std::uint32_t*>(bits);
        for (int y = 0; y < area.bottom; ++y) {
            for (int x = 0; x < area.right; ++x) {
                if ((pixels[y * area.right + x] & 0xff) < 96) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
            }
        }
        SelectObject(dc_, old);
        DeleteObject(bitmap);
        return last - first + 1;
    }

    static HFONT MessageFont() {
        NONCLIENTMETRICSW metrics{};
        // The call needs the structure's size filled in beforehand.
        metrics.cbSize = sizeof(metrics);
        SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
        return CreateFontIndirectW(&metrics.lfMessageFont);
    }

    // The set-up dialogs' Verdana 8.25 pt, drawn as DejaVu Sans in the prefix.
    static HFONT DialogFont() {
        // Converts points to pixels: 8.25 pt give 11 px at 96 DPI, and at 144 DPI 16.5, rounded to
        // 17. The minus sign asks for that height of the characters themselves, without the
        // internal leading.
        const int height = -static_cast<int>(std::lround(8.25 * PrefixDpi() / 72.0));
        return CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Verdana");
    }

private:
    HFONT font_;
    HDC dc_;
};

std::wstring WindowText(HWND window) {
    // Holds up to 255 characters and cuts anything longer. The text stays empty if the call fails.
    wchar_t text[256] = L"";
    GetWindowTextW(window, text, 256);
    return text;
}

std::wstring ClassOf(HWND window) {
    wchar_t name[64] = L"";
    GetClassNameW(window, name, 64);
    return name;
}

// The screenshots' names begin with the DPI, and the desktop where it is not the bench's.
std::wstring ShotPrefix() {
    const char* desktop = std::getenv("TARVEX_TEST_DESKTOP");
    return L"tarvexdiag-dpi-" + std::to_wstring(PrefixDpi()) +
           (desktop == nullptr ? L"" : L"-" + std::wstring(desktop, desktop + std::strlen(desktop)));
}

std::wstring ArtifactPath(const std::wstring& name) {
    const std::wstring folder = e2e::BinaryFolder() + L"\\..\\..\\artifacts";
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder + L"\\" + name;
}

// Where the screen rectangle shows text, in its own coordinates: the bounds of the pixels
// darker than the background (empty when there are none).
RECT TextBounds(const RECT& rect) {
    const e2e::ScreenPixels shot = e2e::CaptureScreen(rect);
    RECT bounds{shot.width, shot.height, 0, 0};
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            const std::uint32_t pixel = shot.At(x, y);
            if (((pixel >> 16) & 0xff) + ((pixel >> 8) & 0xff) + (pixel & 0xff) < 3 * 96) {
                bounds = {std::min<LONG>(bounds.left, x), std::min<LONG>(bounds.top, y),
                          std::max<LONG>(bounds.right, x + 1), std::max<LONG>(bounds.bottom, y + 1)};
            }
        }
    }
    return bounds;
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
        // Both processes register the message under the same string and so get the same number.
        // The chart's answer is the height itself. If none comes within five seconds the height
        // stays 0 and fails the comparison in the test.
        SendMessageTimeoutW(ChartWindow(), RegisterWindowMessageW(diag::kChartPlotHeightMessage), 0, 0, SMTO_BLOCK,
                            5000, &height);
        return static_cast<int>(height);
    }

    SIZE Picture(HWND window, e2e::PictureOf kind) const { return e2e::ReadPictureSize(window, kind); }

    // Modules and channels enter the tree only with a scan, so tests that select one of them call
    // this first. It returns once the bus is ready.
    void ScanBusZero() {
        program_.SelectNode(L"Bus: 0");
        program_.Click(diag::CMD_SCAN);
        program_.WaitForStateText(kReady);
        EXPECT_TRUE(program_.TakeMessages().empty());
    }

    e2e::ProgramFolder folder_ = e2e::MakeProgramFolder(L"dpi", true, true);
    // Built from folder_, which therefore has to be declared before it: members are initialised in
    // the order of their declaration.
    DiagDriver program_{folder_, L""};
};

// The foundation for the other tests: if the variable and the prefix disagreed, every scaled
// figure would be compared with the wrong DPI.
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
    program_.SaveScreenshot(ArtifactPath(ShotPrefix() + L".bmp"));
}

// The frame sized as small as it goes, and maximised: it stays on the work area, with the
// status bar and the time-window group on the screen and painted.
TEST_F(DpiLayout, TheSmallestAndTheMaximisedFrameStayOnTheScreen) {
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    HWND frame = program_.MainWindow();
    const auto expectOnTheScreen = [&](const char* what) {
        SCOPED_TRACE(what);
        RECT client{};
        GetClientRect(frame, &client);
        MapWindowPoints(frame, nullptr, reinterpret_cast<POINT*>(&client), 2);
        for (const int id : {IDC_STATUSBAR, diag::kGroupBox1Id, kChartPane}) {
            const RECT part = ScreenRectOf(program_.Control(id));
            RECT shown{};
            IntersectRect(&shown, &part, &work);
            EXPECT_TRUE(EqualRect(&shown, &part)) << "control " << id << " is off the screen";
            IntersectRect(&shown, &part, &client);
            EXPECT_TRUE(EqualRect(&shown, &part)) << "control " << id << " is outside the frame";
        }
        // The group's caption and the state text are drawn where they stand.
        const RECT group = ScreenRectOf(program_.Control(diag::kGroupBox1Id));
        const int line = TextMeasure(TextMeasure::MessageFont()).Extent(L"x-Axis").cy;
        program_.WaitUntil(
            [&] {
                return Width(TextBounds({group.left, group.top, group.left + 4 * line, group.top + line})) > 0;
            },
            std::chrono::seconds(5), "the group's caption");
        const RECT status = ScreenRectOf(program_.Control(IDC_STATUSBAR));
        EXPECT_GT(Width(TextBounds({status.left, status.top, status.left + Scaled(200), status.bottom})), 0);
    };

    SetWindowPos(frame, nullptr, work.left, work.top, 100, 100, SWP_NOZORDER | SWP_NOACTIVATE);
    const RECT smallest = ScreenRectOf(frame);
    std::printf("DPI %u: smallest frame %dx%d\n", PrefixDpi(), Width(smallest), Height(smallest));
    EXPECT_EQ(Width(smallest), std::min(Scaled(640), Width(work)));
    EXPECT_EQ(Height(smallest), std::min(Scaled(480), Height(work)));
    expectOnTheScreen("smallest");
    program_.SaveScreenshot(ArtifactPath(L"tarvexdiag-dpi-" + std::to_wstring(PrefixDpi()) + L"-smallest.bmp"));

    PostMessageW(frame, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    // Laid out anew: the chart reaches down to the status bar of the larger frame.
    program_.WaitUntil(
        [&] {
            return IsZoomed(frame) && Pane(kChartPane).bottom == ScreenRectOf(program_.Control(IDC_STATUSBAR)).top &&
                   Pane(kChartPane).right == FreeRectangle().right;
        },
        std::chrono::seconds(5), "the maximised frame");
    const RECT maximised = ScreenRectOf(frame);
    std::printf("DPI %u: maximised frame %dx%d at %ld,%ld\n", PrefixDpi(), Width(maximised), Height(maximised),
                maximised.left, maximised.top);
    expectOnTheScreen("maximised");
    program_.SaveScreenshot(ArtifactPath(L"tarvexdiag-dpi-" + std::to_wstring(PrefixDpi()) + L"-maximised.bmp"));
    PostMessageW(frame, WM_SYSCOMMAND, SC_RESTORE, 0);
    program_.WaitUntil([&] { return IsZoomed(frame) == FALSE; }, std::chrono::seconds(5), "the restored frame");
}

// The screen's size in 96-DPI units, as "1280x900".
std::wstring ScreenInDesignUnits() {
    const auto units = [](int pixels) {
        return std::to_wstring(pixels * static_cast<int>(diag::kDesignDpi) / static_cast<int>(PrefixDpi()));
    };
    return units(GetSystemMetrics(SM_CXSCREEN)) + L"x" + units(GetSystemMetrics(SM_CYSCREEN));
}

// How many pixels of the area of the shot are the chart's text colour.
int TextPixels(const e2e::ScreenPixels& shot, const RECT& area) {
    int count = 0;
    for (int y = std::max<int>(area.top, 0); y < std::min<int>(area.bottom, shot.height); ++y) {
        for (int x = std::max<int>(area.left, 0); x < std::min<int>(area.right, shot.width); ++x) {
            count += shot.At(x, y) == 0 ? 1 : 0;
        }
    }
    return count;
}

// In the pane the frame opens with, measuring, the chart shows all its labels, and its plot
// is, in 96-DPI units, no lower than at 96 DPI on a screen of the same size in 96-DPI
// units: the run at 96 DPI leaves its figure in the artifacts for the runs on a desktop
// scaled to their DPI (run_at_dpi.sh --desktop), which compare with it.
TEST_F(DpiLayout, TheChartKeepsItsLabelsAndItsPlotInThePaneItOpensWith) {
    ScanBusZero();
    program_.Click(diag::CMD_MEASURE_ON);
    program_.WaitForStateText(L" State: Bus Measurement Running");
    e2e::MeasureProbe probe(program_);
    program_.SelectNode(L"Channel: 0");
    probe.DoubleClickSelectedNode();
    program_.WaitUntil([&] { return probe.ChartCaption() == L"Channel: 0" && probe.ChartPointCount() > 0; },
                       std::chrono::seconds(10), "the chart's points");
    const std::wstring shot = ArtifactPath(ShotPrefix() + L"-chart.bmp");
    program_.SaveScreenshot(shot);  // lets the chart paint first
    const RECT plot = probe.ChartPlot();
    RECT chart{};
    GetWindowRect(ChartWindow(), &chart);
    const e2e::ScreenPixels pixels = e2e::CaptureScreen(chart);
    const int frame = 2 * Scaled(1);
    EXPECT_GT(TextPixels(pixels, {plot.left, plot.bottom + frame, plot.right, pixels.height}), 0) << "time labels";
    EXPECT_GT(TextPixels(pixels, {0, plot.top, plot.left - frame, plot.bottom}), 0) << "value labels";
    EXPECT_FALSE(probe.ChartShownText(diag::kTimeLabelsText).empty());
    EXPECT_FALSE(probe.ChartShownText(diag::kValueLabelsText).empty());

    const int height = Height(plot);
    const double inDesignUnits = height * static_cast<double>(diag::kDesignDpi) / PrefixDpi();
    std::printf("DPI %u, screen %s in 96-DPI units: plot %d px high, %.1f in 96-DPI units\n", PrefixDpi(),
                Narrow(ScreenInDesignUnits()).c_str(), height, inDesignUnits);
    RecordProperty("plot_height", height);
    EXPECT_GE(height, Scaled(kMinimumPlotHeight));
    const std::wstring reference = ArtifactPath(L"plot-height-at-96-dpi-" + ScreenInDesignUnits() + L".txt");
    if (PrefixDpi() == diag::kDesignDpi) {
        std::FILE* file = _wfopen(reference.c_str(), L"w");
        ASSERT_NE(file, nullptr);
        std::fprintf(file, "%d\n", height);
        std::fclose(file);
    } else if (std::getenv("TARVEX_TEST_DESKTOP") != nullptr) {  // a screen of the 96-DPI run's size
        std::FILE* file = _wfopen(reference.c_str(), L"r");
        ASSERT_NE(file, nullptr) << "no figure of the run at 96 DPI: " << Narrow(reference);
        int atDesignDpi = 0;
        EXPECT_EQ(std::fscanf(file, "%d", &atDesignDpi), 1);
        std::fclose(file);
        EXPECT_GE(inDesignUnits, atDesignDpi);
    }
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
    // The command bar, status bar and tree are all measured with the system's message font, at the
    // size this prefix gives it.
    const TextMeasure measure(TextMeasure::MessageFont());

    HWND bar = program_.Control(IDC_COMMANDBAR);
    const SIZE barPicture = Picture(bar, e2e::PictureOf::ToolbarImages);
    // The control writes its answer through a pointer that is valid only in its own process. The
    // buffer therefore lies in the program's memory and the result is copied back from there.
    e2e::RemoteBuffer rect(bar, sizeof(RECT));
    const std::vector<e2e::ToolbarButton> buttons = program_.ReadToolbar();
    // The index doubles as the button's position in TB_GETITEMRECT. Separators are skipped inside
    // the loop and not removed from the list, as that would shift the positions.
    for (std::size_t index = 0; index < buttons.size(); ++index) {
        if (buttons[index].id == 0) {
            continue;
        }
        SCOPED_TRACE(Narrow(buttons[index].caption));
        ASSERT_TRUE(SendMessageW(bar, TB_GETITEMRECT, index, rect.Address()));
        const RECT button = rect.ReadAs<RECT>();
        const SIZE text = measure.Extent(buttons[index].caption);
        // Picture and caption must fit side by side in the width, whereas the height only has to
        // hold the taller of the two.
        EXPECT_GE(Width(button), barPicture.cx + text.cx);
        EXPECT_GE(Height(button), std::max<int>(barPicture.cy, text.cy));
        // Button rectangles count from the top of the bar, so a button wrapped into a second row
        // or cut off below shows up here.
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
    // For the tree, "next visible" means the next item not hidden under a folded parent, even if
    // it is scrolled out of view. The loop therefore ends at the first item without a rectangle.
    for (auto item = SendMessageW(tree, TVM_GETNEXTITEM, TVGN_FIRSTVISIBLE, 0); item != 0;
         item = SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXTVISIBLE, item)) {
        // TVM_GETITEMRECT reads the item's handle from the start of the same buffer into which it
        // then writes the rectangle, so the handle has to be written anew for each item. TRUE asks
        // for the text part only, without picture and indent.
        itemRect.Write(&item, sizeof(item));
        if (!SendMessageW(tree, TVM_GETITEMRECT, TRUE, itemRect.Address())) {
            break;  // below the visible part
        }
        const RECT text = itemRect.ReadAs<RECT>();
        // One block holds the request followed by room for 256 characters. pszText must be an
        // address in the program's process, hence AddressAt with the offset behind the structure,
        // and the text is read back from that same offset.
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
    // Makes sure that the loop really measured something; with an empty tree or a failing first
    // call all the checks inside it would be skipped.
    EXPECT_GT(checked, 10);
    EXPECT_GE(lineHeight, treePicture.cy);
}

TEST_F(DpiLayout, TheRecordingPaneShortensALongFileNameNeverTheRowCount) {
    ScanBusZero();
    DWORD processId = 0;
    GetWindowThreadProcessId(program_.MainWindow(), &processId);
    const std::wstring name = L"Dauerlauf Pruefstand 3 Dehnungsmessstreifen Kanal 0 bis 27 vom 4. Januar.csv";
    const std::wstring path = folder_.path + L"\\" + name;
    DeleteFileW(path.c_str());  // of an earlier run: the dialog would ask to replace it
    program_.ChooseMenuItem(diag::CMD_RECORD_VALUES);
    e2e::AnswerSaveDialog(processId, L"Record Values", path);
    program_.Click(diag::CMD_MEASURE_ON);
    program_.WaitForStateText(L" State: Bus Measurement Running");
    // Rows come with the polls; the count reads as a number at the pane's end.
    const auto rowsShown = [&] {
        const std::wstring text = program_.StatusPaneText(2);
        const std::size_t colon = text.rfind(L": ");
        return colon != std::wstring::npos && text.ends_with(L" rows") && colon + 2 < text.size() &&
               std::iswdigit(text[colon + 2]) && text[colon + 2] != L'0';
    };
    program_.WaitUntil(rowsShown, std::chrono::seconds(10), "rows in the recording pane");

    HWND status = program_.Control(IDC_STATUSBAR);
    e2e::RemoteBuffer paneRect(status, sizeof(RECT));
    ASSERT_TRUE(SendMessageW(status, SB_GETRECT, 2, paneRect.Address()));
    RECT pane = paneRect.ReadAs<RECT>();
    MapWindowPoints(status, nullptr, reinterpret_cast<POINT*>(&pane), 2);
    const RECT beforeGrip{pane.left, pane.top, pane.right - GetSystemMetrics(SM_CXVSCROLL), pane.bottom};
    const std::wstring text = program_.StatusPaneText(2);
    const TextMeasure measure(TextMeasure::MessageFont());
    const RECT shown = TextBounds(beforeGrip);
    program_.SaveScreenshot(ArtifactPath(L"tarvexdiag-dpi-" + std::to_wstring(PrefixDpi()) + L"-recording.bmp"));
    std::printf("DPI %u: recording pane %d px wide: %s\n", PrefixDpi(), Width(pane), Narrow(text).c_str());

    // The name gave way in its middle; its start, its end and the count stand whole.
    EXPECT_EQ(text.rfind(L"Recording Dauerlauf", 0), 0u) << Narrow(text);
    EXPECT_NE(text.find(L'\u2026'), std::wstring::npos) << Narrow(text);
    EXPECT_NE(text.find(L"Januar.csv: "), std::wstring::npos) << Narrow(text);
    EXPECT_LE(measure.Extent(text).cx, Width(beforeGrip)) << Narrow(text);
    // What the screen shows is that text to its end, not cut at the pane's edge or the grip.
    EXPECT_NEAR(Width(shown), measure.DrawnWidth(text), Scaled(2)) << Narrow(text);
    EXPECT_LT(shown.right, Width(beforeGrip));

    program_.ChooseMenuItem(diag::CMD_STOP_RECORDING);
    program_.Click(diag::CMD_MEASURE_OFF);
    program_.WaitForStateText(kReady);
    EXPECT_TRUE(program_.TakeMessages().empty());
}

TEST_F(DpiLayout, PicturesHaveTheSizeForTheDpi) {
    // The stored sizes 16, 20, 24, 32, 40, 48 nearest the design's scaled size.
    const auto stored = [](int sizeAt96) {
        const int wanted = Scaled(sizeAt96);
        int best = 16;
        for (int size : {16, 20, 24, 32, 40, 48}) {
            // The strict comparison keeps the smaller size on a tie. At 144 DPI the command bar's
            // 24 becomes 36, which is 4 away from both 32 and 40, so 32 stays.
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
    // The window icons are expected at exactly the scaled size, not at the nearest stored one as
    // in the tree and the command bar.
    EXPECT_EQ(small.cx, Scaled(16));
    EXPECT_EQ(large.cx, Scaled(32));
}

// The controls that show a text of their own, and how much of their width the text may take.
int TextRoom(HWND control, const RECT& place) {
    const std::wstring type = ClassOf(control);
    const auto style = GetWindowLongW(control, GWL_STYLE);
    // The low bits of a button's style hold one type number, not separate flags, so they are
    // masked and compared as a whole. A check box loses the width of its mark and a small gap to
    // the text.
    if (type == L"Button" && (style & BS_TYPEMASK) == BS_AUTOCHECKBOX) {
        return Width(place) - GetSystemMetrics(SM_CXMENUCHECK) - Scaled(4);
    }
    return Width(place);
}

// font: what the dialog's texts are drawn with, made here.
void ExpectTheDialogWhole(HWND dialog, HFONT font) {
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
            if (const SIZE picture = e2e::ReadPictureSize(control.window, e2e::PictureOf::ButtonIcon); picture.cx > 0) {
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
        ExpectTheDialogWhole(window, TextMeasure::DialogFont());
        program_.SaveScreenshot(ArtifactPath(ShotPrefix() + L"-" + std::to_wstring(dialog.command) + L".bmp"));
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
    // The frame keeps to the screen (at least the smallest frame for the DPI); the system pane has its width for the
    // new DPI as far as the frame leaves the values pane its least.
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    RECT inside{};
    const RECT moved = ScreenRectOf(program_.MainWindow());
    IntersectRect(&inside, &moved, &work);
    EXPECT_TRUE(EqualRect(&inside, &moved)) << "off the screen";
    const int room = Width(FreeRectangle()) - diag::ScaledForDpi(5, to) - diag::ScaledForDpi(60, to);
    EXPECT_EQ(Width(Pane(kSystemPane)), std::min(diag::ScaledForDpi(300, to), room));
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

// The about box names the library's path on a line of its own: whole where the box can be
// wide enough for it, else shortened in its middle, and "Copy Path" gives it whole. Paths
// a letter apart: the control shortened some that only just fit.
TEST(DpiAboutBox, ShowsTheLibrarysPathOnOneLine) {
    std::wstring longName = L"Pruefstand";
    while (longName.size() < 120) {
        longName += L" Messrechner Halle 3";
    }
    for (const std::wstring& name : {std::wstring(L"dpiabout"), std::wstring(L"a"), std::wstring(L"ab"),
                                     std::wstring(L"abc"), std::wstring(L"abcd"), std::wstring(L"abcde"), longName}) {
        SCOPED_TRACE(Narrow(name));
        const auto folder = e2e::MakeProgramFolder(name, true, true);
        DiagDriver program(folder, L"");
        program.WaitForWindow();
        program.ChooseMenuItem(diag::CMD_ABOUT);
        HWND about = nullptr;
        program.WaitUntil([&] { return (about = program.ProgramWindow(L"#32770", L"About tarvexdiag")) != nullptr; },
                          std::chrono::seconds(10), "the about box", DiagDriver::Boxes::Leave);
        HWND pathLine = GetDlgItem(about, diag::kAboutLibraryPathId);
        ASSERT_NE(pathLine, nullptr);
        wchar_t read[MAX_PATH + 1] = L"";
        GetWindowTextW(pathLine, read, MAX_PATH + 1);
        const std::wstring path = read;
        EXPECT_TRUE(path.ends_with(L"\\" + name + L"\\Tarvex.dll")) << Narrow(path);

        const TextMeasure measure(TextMeasure::MessageFont());
        const SIZE whole = measure.Extent(path);
        const RECT line = ScreenRectOf(pathLine);
        EXPECT_EQ(Height(line), whole.cy);  // one line
        RECT shown{};
        program.WaitUntil(
            [&] {
                const RECT before = shown;
                shown = TextBounds(line);
                return Width(shown) > 0 && EqualRect(&before, &shown);
            },
            std::chrono::seconds(5), "the path drawn", DiagDriver::Boxes::Leave);
        program.SaveScreenshot(ArtifactPath(L"tarvexdiag-dpi-" + std::to_wstring(PrefixDpi()) + L"-about-" +
                                            std::to_wstring(name.size()) + L".bmp"));
        RECT work{};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        const bool roomForAll = whole.cx <= Width(line);
        std::printf("DPI %u: path %ld px, its line %d px, drawn %d px\n", PrefixDpi(), whole.cx, Width(line),
                    Width(shown));
        if (name.size() < 20) {
            EXPECT_TRUE(roomForAll) << "a path this short fits three quarters of the screen";
        }
        if (roomForAll) {
            EXPECT_NEAR(Width(shown), measure.DrawnWidth(path), Scaled(2)) << "the path drawn whole";
        } else {
            // Shortened to the box, which is as wide as it may be.
            EXPECT_LT(Width(shown), measure.DrawnWidth(path));
            EXPECT_LE(shown.right, Width(line));
            EXPECT_GE(Width(ScreenRectOf(about)), Width(work) * 3 / 4 - Scaled(2));
            EXPECT_LE(Width(ScreenRectOf(about)), Width(work) * 3 / 4);
            OpenClipboard(nullptr);
            EmptyClipboard();
            CloseClipboard();
            // Sent: the clipboard is the program's until the copy is done.
            DWORD_PTR ignored = 0;
            SendMessageTimeoutW(about, WM_COMMAND, diag::kAboutCopyPathId, 0, SMTO_BLOCK, 5000, &ignored);
            EXPECT_EQ(e2e::ClipboardText(), path);
        }
        PostMessageW(about, WM_COMMAND, IDOK, 0);
        program.WaitUntil([&] { return !IsWindow(about); }, std::chrono::seconds(5), "the box closed",
                          DiagDriver::Boxes::Leave);
        EXPECT_TRUE(program.TakeMessages().empty());
        EXPECT_EQ(program.Close(), 0u);
    }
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
    ExpectTheDialogWhole(box, TextMeasure::MessageFont());
    program.SaveScreenshot(ArtifactPath(ShotPrefix() + L"-message.bmp"));
    program.WaitForStateText(kReady);  // closes the box
    EXPECT_EQ(program.Close(), 0u);
}

}  // namespace
