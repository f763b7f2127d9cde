/*
 * Builds and lays out the chart window: WM_CREATE makes the chart, the group box, its label and
 * the edit field, and every WM_SIZE asks LayOutGraph for places in twips and moves the controls
 * there in pixels. Label and field are children of this window, not of the group box, so their
 * places are worked out from the group's on each resize. A subclass on the field turns Enter into
 * Main_ApplyTimeWindow, and Text hands out what the field holds. WM_DESTROY clears the handles,
 * after which Text answers the default again.
 */
#include "measure/win32/frmGraph.h"

#include "base/win32/AnsiText.h"
#include "base/win32/Twips.h"
#include "base/win32/UiFont.h"
#include "measure/GraphLayout.h"

#include <commctrl.h>

#include <vector>

namespace diag {

namespace {

// Design-time places inside the group box, in twips.
constexpr int kGroupBox1Height = 735;
// Counted from the group box's top left; Form_Resize adds the group's own place. With the group at
// left 120, the label starts at 270 twips and the field at 1820, 50 twips after the label's end at
// 1770.
constexpr TwipsRect kLabel1{150, 330, 1500, 255};
constexpr TwipsRect kTxtTimeWindow{1700, 280, 900, 315};
constexpr UINT_PTR kTimeWindowSubclass = 1;
constexpr wchar_t kEnter = 13;

// A control made without a place has zero size until Form_Resize moves it. The id travels in the
// menu parameter, as Windows wants it for a child, and GetDlgItem finds the control by it.
HWND CreateControl(HWND parent, const wchar_t* windowClass, const wchar_t* text, DWORD style, int id,
                   const TwipsRect& place = {}) {
    HWND control =
        CreateWindowExW(0, windowClass, text, WS_CHILD | WS_VISIBLE | style, PixelsFromTwipsX(place.left),
                        PixelsFromTwipsY(place.top), PixelsFromTwipsX(place.width), PixelsFromTwipsY(place.height),
                        parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(UiFont()), FALSE);
    return control;
}

void Move(HWND control, const TwipsRect& place) {
    MoveWindow(control, PixelsFromTwipsX(place.left), PixelsFromTwipsY(place.top), PixelsFromTwipsX(place.width),
               PixelsFromTwipsY(place.height), TRUE);
}

int HeightInTwips(HWND control) {
    RECT rect{};
    GetWindowRect(control, &rect);
    return TwipsFromPixelsY(rect.bottom - rect.top);
}

}  // namespace

HWND FrmGraph::Create(HWND parent) {
    if (!RegisterBoundClass(kGraphWindowClass, COLOR_BTNFACE)) {
        return nullptr;
    }
    return CreateBound(0, kGraphWindowClass, L"frmGraph", WS_CHILD | WS_VISIBLE, parent, nullptr);
}

std::string FrmGraph::Text() const {
    if (txtTimeWindow_ == nullptr) {
        return kDefaultTimeWindowText;
    }
    // The length leaves out the closing NUL, hence the extra element: "10" has length 2 and needs
    // 3. An empty field still gets one element, so data() points to a valid empty string.
    const int length = GetWindowTextLengthW(txtTimeWindow_);
    std::vector<wchar_t> text(static_cast<std::size_t>(length) + 1);
    GetWindowTextW(txtTimeWindow_, text.data(), length + 1);
    return AnsiFromWide(text.data());
}

void FrmGraph::Form_Load() {
    pesgo1_ = pesgo1View_.Create(window_, kPesgo1Id);
    // The group's controls are siblings drawn over it, so that their messages come here.
    groupBox1_ =
        CreateControl(window_, L"BUTTON", L"x-Axis", BS_GROUPBOX, kGroupBox1Id, {0, 0, 3000, kGroupBox1Height});
    CreateControl(window_, L"STATIC", L"Time window (s)", SS_LEFT, kLabel1Id);
    txtTimeWindow_ = CreateControl(window_, L"EDIT", WideFromAnsi(kDefaultTimeWindowText).c_str(),
                                   WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, kTxtTimeWindowId);
    SetWindowSubclass(txtTimeWindow_, &FrmGraph::TimeWindowProc, kTimeWindowSubclass, 0);
}

void FrmGraph::Form_Resize() {
    RECT client{};
    GetClientRect(window_, &client);
    const GraphLayout layout = LayOutGraph(TwipsFromPixelsX(client.right), TwipsFromPixelsY(client.bottom),
                                           HeightInTwips(groupBox1_), HeightInTwips(pesgo1_));
    // Either part of the layout may be absent; its controls then keep the place they had.
    if (layout.chart) {
        Move(pesgo1_, *layout.chart);
    }
    if (layout.groupBox) {
        Move(groupBox1_, *layout.groupBox);
        const TwipsRect& group = *layout.groupBox;
        // The label has no handle of its own in the class, so it is looked up by its id.
        Move(GetDlgItem(window_, kLabel1Id),
             {group.left + kLabel1.left, group.top + kLabel1.top, kLabel1.width, kLabel1.height});
        Move(txtTimeWindow_, {group.left + kTxtTimeWindow.left, group.top + kTxtTimeWindow.top, kTxtTimeWindow.width,
                              kTxtTimeWindow.height});
        RepaintGroup();
    }
}

void FrmGraph::RepaintGroup() const {
    // A move copies the group's old picture along, and this window, which does not clip its
    // children, then erases what the move uncovered, the group's frame and caption with it;
    // the group, taken as painted, would not draw them again. The background goes first, then
    // the group and its controls.
    RECT group{};
    GetWindowRect(groupBox1_, &group);
    MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&group), 2);
    RedrawWindow(window_, &group, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void FrmGraph::EraseAroundChart(HDC dc) const {
    // The chart paints itself in full; leaving it out keeps it from flickering.
    RECT client{};
    RECT chart{};
    GetClientRect(window_, &client);
    GetWindowRect(pesgo1_, &chart);
    MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&chart), 2);
    // The caller's DC is only borrowed: restoring it takes the chart's exclusion out of the clip
    // region again.
    const int saved = SaveDC(dc);
    ExcludeClipRect(dc, chart.left, chart.top, chart.right, chart.bottom);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    RestoreDC(dc, saved);
}

void FrmGraph::Form_Unload() {
    // A parent gets WM_DESTROY before its children are destroyed, so the field still exists here
    // and the subclass can be taken off.
    RemoveWindowSubclass(txtTimeWindow_, &FrmGraph::TimeWindowProc, kTimeWindowSubclass);
    pesgo1_ = groupBox1_ = txtTimeWindow_ = nullptr;
}

LRESULT CALLBACK FrmGraph::TimeWindowProc(HWND field, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    if (message == WM_CHAR && wParam == kEnter) {
        Main_ApplyTimeWindow();
        return 0;  // the field keeps its text and does not beep
    }
    return DefSubclassProc(field, message, wParam, lParam);
}

LRESULT FrmGraph::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        Form_Load();
        return 0;
    case WM_SIZE:
        Form_Resize();
        return 0;
    case WM_ERASEBKGND:
        EraseAroundChart(reinterpret_cast<HDC>(wParam));
        // Nonzero tells Windows that the background is done, so it does not erase again at the
        // next paint.
        return 1;
    case WM_DESTROY:
        Form_Unload();
        return 0;
    default:
        return DefaultHandling(message, wParam, lParam);
    }
}

}  // namespace diag
