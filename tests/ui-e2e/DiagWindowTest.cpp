// tarvexdiag.exe under Wine beside the simulated Tarvex.dll, driven from this
// process through the standard messages of its controls.
#include "DiagDriver.h"
#include "RealMouse.h"
#include "ui/CommandTable.h"
#include "ui/win32/ControlIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <utility>

namespace {

using e2e::DiagDriver;
using e2e::Narrow;
using e2e::TreeNode;

// Bus 1 is off at first; its second module has four channels, so indices 4..9 are refused.
constexpr char kTwoBuses[] = R"(
[bus]
net = CAN1 Test Bench
init-time-ms = 200
[module]
type = RM-240
[bus]
net = CAN2 Climate Chamber
power = off
init-time-ms = 400
[module]
type = RM-240
[module]
type = RM-210
)";

// The file name is fixed, so a folder has one scenario at a time.
std::wstring ScenarioIn(const e2e::ProgramFolder& folder, const char* text) {
    std::wstring path = folder.path + L"\\scenario.txt";
    e2e::WriteTextFile(path, text);
    return path;
}

// The ids come in the order of the bar, not sorted, so an expected list has 212 before 208. The
// separators have id 0 and are left out.
std::vector<int> EnabledCommands(const DiagDriver& program) {
    std::vector<int> enabled;
    for (const e2e::ToolbarButton& button : program.ReadToolbar()) {
        if (button.id != 0 && button.enabled) {
            enabled.push_back(button.id);
        }
    }
    return enabled;
}

bool IsChannel(const TreeNode& node) { return node.text.starts_with(L"Channel: "); }

// The nodes of one bus, from its bus node to the next bus node.
std::vector<TreeNode> BusNodes(const std::vector<TreeNode>& tree, const std::wstring& bus) {
    // The tree comes as a flat list from top to bottom, with the buses at depth 0. The bus asked
    // for must be in it, because the next search starts one node further on.
    auto first = std::find_if(tree.begin(), tree.end(), [&](const TreeNode& node) { return node.text == bus; });
    // Starts after the bus's own node, which would otherwise end the search at once. The last bus
    // has no bus after it, so its range runs to the end of the tree.
    auto last = std::find_if(first + 1, tree.end(), [](const TreeNode& node) { return node.depth == 0; });
    return {first, last};
}

// CreateDirectoryW fails when the folder is already there, which does no harm, so its result is
// not looked at. It creates the last level only.
std::wstring ArtifactPath(const wchar_t* name) {
    const std::wstring folder = e2e::BinaryFolder() + L"\\..\\..\\artifacts";
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder + L"\\" + name;
}

// Looks at the window as it stands after the start, before any scan.
TEST(DiagWindow, StartsWithTheBusesAndTheCommandBar) {
    const auto folder = e2e::MakeProgramFolder(L"start", true, true);
    DiagDriver program(folder, ScenarioIn(folder, kTwoBuses));
    program.WaitForWindow();
    EXPECT_TRUE(program.TakeMessages().empty());

    EXPECT_EQ(program.Caption(), L"Ostrel DIVODUrudadu System-Check");

    std::vector<std::pair<int, std::wstring>> bar;
    for (const e2e::ToolbarButton& button : program.ReadToolbar()) {
        bar.emplace_back(button.id, button.caption);
        EXPECT_TRUE(button.id == 0 || button.hasPicture) << Narrow(button.caption);
    }
    // The ids are written as numbers, so a renumbered command fails here although the CMD_ names
    // still compile. The entries with id 0 are the separators.
    const std::vector<std::pair<int, std::wstring>> expected{{200, L"Scan"},
                                                             {0, L""},
                                                             {203, L"Samplerate"},
                                                             {0, L""},
                                                             {204, L"Setup Module"},
                                                             {0, L""},
                                                             {212, L"Setup Channel"},
                                                             {0, L""},
                                                             {208, L"Measure On"},
                                                             {209, L"Measure Off"},
                                                             {0, L""},
                                                             {211, L"Exit"}};
    EXPECT_EQ(bar, expected);

    const std::vector<int> edges = program.StatusPaneEdges();
    // Stops the test on a wrong count, because edges[0] below needs an element.
    ASSERT_EQ(edges.size(), 2u);
    EXPECT_EQ(edges[0], 300);
    EXPECT_EQ(program.StatusPaneText(0), L" State: Bus Started");
    // Before a scan just Scan (200) and Exit (211) can be used.
    EXPECT_EQ(EnabledCommands(program), (std::vector<int>{200, 211}));

    // The first node is bus 0. Tests that click Scan without selecting a node rely on this.
    EXPECT_TRUE(program.ReadTree().front().selected);
    program.ExpandNode(L"Bus: 0");
    program.ExpandNode(L"Bus: 1");
    std::vector<std::wstring> buses;
    int informations = 0;
    for (const TreeNode& node : program.ReadTree()) {
        if (node.depth == 0) {
            buses.push_back(node.text);
            EXPECT_EQ(node.imageId, 203);
        } else if (node.text == L"Information") {
            ++informations;
            EXPECT_EQ(node.imageId, 205);
        }
    }
    EXPECT_EQ(buses, (std::vector<std::wstring>{L"Bus: 0", L"Bus: 1"}));
    EXPECT_EQ(informations, 2);
    EXPECT_EQ(program.Close(), 0u);
}

// At the smallest frame, 640 x 480 at 96 DPI, the command bar takes as many rows as its
// buttons need: each one lies whole on the bar, the panes begin below it, and "Exit" there
// ends the program when clicked.
TEST(DiagWindow, AtTheSmallestFrameEveryCommandStaysOnTheBar) {
    // Shrinks the frame, checks the place of each button and then ends the program with a click on
    // the screen.
    const auto folder = e2e::MakeProgramFolder(L"small", true, true);
    DiagDriver program(folder, ScenarioIn(folder, kTwoBuses));
    program.WaitForWindow();
    HWND frame = program.MainWindow();
    // The size is that of the whole frame with caption and borders, so the bar has less than 640
    // pixels of width.
    SetWindowPos(frame, nullptr, 0, 0, 640, 480, SWP_NOZORDER | SWP_NOACTIVATE);
    RECT client{};
    GetClientRect(frame, &client);
    // GetWindowRect gives screen coordinates, so the client area is turned into them too. The
    // rectangle is passed as two points, its top left and its bottom right corner.
    MapWindowPoints(frame, nullptr, reinterpret_cast<POINT*>(&client), 2);
    RECT bar{};
    GetWindowRect(program.Control(IDC_COMMANDBAR), &bar);
    EXPECT_EQ(bar.left, client.left);
    EXPECT_EQ(bar.right, client.right);

    RECT exit{};
    for (const e2e::ToolbarButton& button : program.ReadToolbar()) {
        if (button.id == 0) {
            continue;
        }
        SCOPED_TRACE(Narrow(button.caption));
        RECT common{};
        IntersectRect(&common, &button.place, &bar);
        // The common part equals the button only when the button lies wholly inside the bar. A
        // button from 600 to 660 on a bar that ends at 632 gives 600 to 632 and fails.
        EXPECT_TRUE(EqualRect(&common, &button.place)) << "not whole on the bar";
        // Keeps the place of Exit for the capture and the click below; the other buttons leave it
        // as it is.
        exit = button.id == diag::CMD_EXIT ? button.place : exit;
    }
    RECT system{};
    GetWindowRect(program.Control(IDC_DOCK_PANE_BASE + 1), &system);
    // Equal edges rule out both an overlap with the last row of buttons and a gap below it.
    EXPECT_EQ(system.top, bar.bottom);
    program.SaveScreenshot(ArtifactPath(L"tarvexdiag-640x480.bmp"));

    // The caption "Exit" shows: dark pixels in the button's right part, beside its picture.
    const e2e::ScreenPixels shown =
        e2e::CaptureScreen({(exit.left + exit.right) / 2, exit.top, exit.right, exit.bottom});
    // A pixel is dark when its three colour parts add up to less than 288, an average below 96:
    // 80, 90 and 100 make 270 and count, three times 128 makes 384 and does not. One such pixel is
    // enough.
    EXPECT_TRUE(std::any_of(shown.pixels.begin(), shown.pixels.end(), [](std::uint32_t pixel) {
        return ((pixel >> 16) & 0xff) + ((pixel >> 8) & 0xff) + (pixel & 0xff) < 3 * 96;
    })) << "no caption on Exit";

    // The click goes to a place on the screen, so the frame has to be in front or another window
    // could receive it.
    e2e::BringToFront(frame);
    e2e::Click({(exit.left + exit.right) / 2, (exit.top + exit.bottom) / 2}, e2e::MouseButton::Left);
    // A time-out of 0 asks whether the process has ended without waiting; WaitUntil repeats the
    // question for up to 20 seconds.
    program.WaitUntil([&] { return WaitForSingleObject(program.Process(), 0) == WAIT_OBJECT_0; },
                      std::chrono::seconds(20), "the end after Exit");
    DWORD code = 1;
    // Asked after the end, since a running process reports STILL_ACTIVE. The start value of 1
    // makes the check fail if the call itself fails.
    GetExitCodeProcess(program.Process(), &code);
    EXPECT_EQ(code, 0u);
}

TEST(DiagWindow, PanesAreTitledAndPlaced) {
    const auto folder = e2e::MakeProgramFolder(L"panes", true, true);
    DiagDriver program(folder, ScenarioIn(folder, kTwoBuses));
    program.WaitForWindow();
    const int system = IDC_DOCK_PANE_BASE + 1;
    const int values = IDC_DOCK_PANE_BASE + 2;
    const int chart = IDC_DOCK_PANE_BASE + 3;
    std::vector<std::wstring> titles;
    // The titles are gathered in the order of this list, which the expected titles follow.
    for (int pane : {system, values, chart}) {
        wchar_t title[64] = L"";
        GetWindowTextW(program.Control(pane), title, 64);
        titles.push_back(title);
    }
    EXPECT_EQ(titles, (std::vector<std::wstring>{L"System", L"Measurement values", L"Chart"}));

    const RECT left = program.ClientRectOf(system);
    const RECT right = program.ClientRectOf(values);
    const RECT bottom = program.ClientRectOf(chart);
    RECT client{};
    GetClientRect(program.MainWindow(), &client);
    EXPECT_EQ(left.right - left.left, 300);
    EXPECT_EQ(right.right, client.right);  // the values pane takes the free width
    EXPECT_GE(bottom.bottom - bottom.top, 120);
    // Greater, not equal: some space must lie between the two upper panes, while the chart below
    // may touch the system pane.
    EXPECT_GT(right.left, left.right);   // right of the system pane
    EXPECT_GE(bottom.top, left.bottom);  // along the bottom, under both
    // Compares widths, not positions: the tree and the channel frame must be equally wide.
    EXPECT_EQ(program.ClientRectOf(IDC_TREEVIEW1).right - program.ClientRectOf(IDC_TREEVIEW1).left,
              program.ClientRectOf(IDC_FRM_CHANNELS).right - program.ClientRectOf(IDC_FRM_CHANNELS).left);

    EXPECT_EQ(program.Close(), 0u);
}

// Scans bus 1 and then bus 0, and checks that the modules and channels in the tree move from one
// to the other.
TEST(DiagWindow, ScanBringsTheSelectedBusUp) {
    const auto folder = e2e::MakeProgramFolder(L"scan", true, true);
    DiagDriver program(folder, ScenarioIn(folder, kTwoBuses));
    program.WaitForWindow();
    // Scan works on the selected bus, and bus 0 is selected at the start.
    program.SelectNode(L"Bus: 1");
    program.Click(diag::CMD_SCAN);
    program.WaitForStateText(L" State: Bus Ready For Measurement");

    // The refused channels 4..9 of module 1 end its list: no box.
    EXPECT_TRUE(program.TakeMessages().empty());

    const std::vector<TreeNode> bus = BusNodes(program.ReadTree(), L"Bus: 1");
    int channels = 0;
    std::vector<std::wstring> modules;
    for (const TreeNode& node : bus) {
        SCOPED_TRACE(Narrow(node.text));
        // Channels must be folded and have something to unfold; other nodes with children must be
        // open. Nodes without children are not checked for either.
        if (IsChannel(node)) {
            ++channels;
            EXPECT_EQ(node.imageId, 206);
            EXPECT_FALSE(node.expanded);
            EXPECT_TRUE(node.hasChildren);
        } else if (node.hasChildren) {
            EXPECT_TRUE(node.expanded);
        }
        if (node.text.starts_with(L"Module: ")) {
            modules.push_back(node.text);
            EXPECT_EQ(node.imageId, 204);
            EXPECT_EQ(node.depth, 1);
        }
    }
    EXPECT_EQ(modules, (std::vector<std::wstring>{L"Module: 0", L"Module: 1"}));
    // Ten channels of the RM-240 and four of the RM-210.
    EXPECT_EQ(channels, 14);
    EXPECT_TRUE(std::any_of(bus.begin(), bus.end(),
                            [](const TreeNode& node) { return node.text == L"Max Values in Buffer: 1000"; }));
    // Compared with the start, 203, 204, 212 and 208 have become usable, while Measure Off (209)
    // is still not.
    EXPECT_EQ(EnabledCommands(program), (std::vector<int>{200, 203, 204, 212, 208, 211}));

    // A folded channel unfolds to its properties.
    program.ExpandNode(L"Channel: 0");
    // Read again, because bus holds the tree as it was before the channel was unfolded.
    const std::vector<TreeNode> unfolded = BusNodes(program.ReadTree(), L"Bus: 1");
    const auto channel = std::find_if(unfolded.begin(), unfolded.end(), IsChannel);
    // The iterator is used right after this, so the test must stop if there is no channel.
    ASSERT_NE(channel, unfolded.end());
    EXPECT_TRUE(channel->expanded);
    std::vector<std::wstring> properties;
    // The nodes below the channel are those that follow it at a greater depth: for a channel at
    // depth 2 the walk ends at the next node of depth 2 or less.
    for (auto below = channel + 1; below != unfolded.end() && below->depth > channel->depth; ++below) {
        properties.push_back(below->text);
    }
    EXPECT_EQ(properties.size(), 6u);
    EXPECT_TRUE(std::any_of(properties.begin(), properties.end(),
                            [](const std::wstring& text) { return text.starts_with(L"Sensor Type: "); }));
    program.SaveScreenshot(ArtifactPath(L"tarvexdiag-bus1.bmp"));

    // Bus 0 next: bus 1 goes back to its skeleton.
    program.SelectNode(L"Bus: 0");
    program.Click(diag::CMD_SCAN);
    // A bus without modules has four nodes, as the skeleton below shows, so a fifth one means that
    // modules have arrived.
    program.WaitUntil([&] { return BusNodes(program.ReadTree(), L"Bus: 0").size() > 4; }, std::chrono::seconds(40),
                      "bus 0's modules");
    const std::vector<TreeNode> tree = program.ReadTree();
    std::vector<std::wstring> skeleton;
    for (const TreeNode& node : BusNodes(tree, L"Bus: 1")) {
        skeleton.push_back(node.text);
    }
    // The comparison covers the whole list, so a module left over from the first scan would fail
    // it.
    EXPECT_EQ(skeleton, (std::vector<std::wstring>{L"Bus: 1", L"Information", L"Measure Rate: 50 Hz",
                                                   L"Max Values in Buffer: 1000"}));
    const std::vector<TreeNode> bus0 = BusNodes(tree, L"Bus: 0");
    EXPECT_EQ(std::count_if(bus0.begin(), bus0.end(), IsChannel), 10);
    EXPECT_TRUE(std::all_of(bus0.begin(), bus0.end(), [](const TreeNode& node) {
        // A channel has to be folded; any other node has to be open or have no children.
        return IsChannel(node) ? !node.expanded : node.expanded || !node.hasChildren;
    }));
    EXPECT_TRUE(bus0.front().selected);

    program.Click(diag::CMD_EXIT);
    program.WaitUntil([&] { return !IsWindow(program.MainWindow()); }, std::chrono::seconds(20), "the exit");
}

// The library's own bus 0 has modules of 4, 8, 6 and 10 channels: the refused indices end each
// module's list without a box; any other refusal of the probe keeps its box.
TEST(DiagWindow, ScanShowsOnlyTheChannelProbesRefusalsThatAreFailures) {
    // functions holds the "Function: " line expected from each box, in order; an empty list
    // expects no box.
    struct Case {
        const char* what;
        const char* scenario;  // none: the library's own buses
        std::vector<std::wstring> functions;
    };
    // The second case has both kinds of refusal: the indices past a module's last channel give no
    // box, and the fault at channel 2 of module 1 gives exactly one.
    const Case cases[] = {
        {"the library's own bus 0", nullptr, {}},
        {"channel 2 of module 1 not possible to read",
         "[bus]\n[module]\ntype = RM-210\n[module]\ntype = RM-220\n"
         "[fault]\ncall = GetChannelInformation\nmodule = 1\nchannel = 2\nresult = ER_NotPossible\n",
         {L"Function: Not Possible"}},
    };
    for (const Case& scan : cases) {
        SCOPED_TRACE(scan.what);
        const auto folder = e2e::MakeProgramFolder(L"probe", true, true);
        // An empty path starts the program without a scenario, so the library uses its own buses.
        DiagDriver program(folder, scan.scenario == nullptr ? L"" : ScenarioIn(folder, scan.scenario));
        program.WaitForWindow();
        program.Click(diag::CMD_SCAN);  // bus 0 is selected at start
        program.WaitForStateText(L" State: Bus Ready For Measurement");
        std::vector<std::wstring> functions;
        for (const std::wstring& message : program.TakeMessages()) {
            // Takes the text from "Function: " up to the carriage return that ends the line. A box
            // without such a line makes substr throw, which fails the test.
            const std::size_t line = message.find(L"Function: ");
            functions.push_back(message.substr(line, message.find(L'\r', line) - line));
        }
        EXPECT_EQ(functions, scan.functions);
        EXPECT_EQ(program.Close(), 0u);
    }
}

// Compares whole lines and gives lines.size() when there is no match, so callers test the result
// against the size.
std::size_t PositionOf(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<std::size_t>(std::find(lines.begin(), lines.end(), line) - lines.begin());
}

// Closes the window in the middle of a bring-up, then reads the order of the library calls from
// the simulator's trace.
TEST(DiagWindow, CloseDuringTheBringUpWaitsForItThenShutsBusZeroDown) {
    using namespace std::chrono_literals;
    const auto folder = e2e::MakeProgramFolder(L"closewait", true, true);
    const std::wstring trace = folder.path + L"\\trace.txt";
    // The lines of an earlier run would end the wait below before this program had reached it.
    DeleteFileW(trace.c_str());
    // Has to be set before the program starts, as a process gets its environment at its start. It
    // is cleared right after, so programs started later do not write to this trace.
    SetEnvironmentVariableW(L"TARVEX_SIM_TRACE", trace.c_str());
    // The initialisation takes 1.5 s, which leaves time for the close to arrive while it is still
    // going on.
    DiagDriver program(folder, ScenarioIn(folder, "[bus]\ninit-time-ms = 1500\n[module]\ntype = RM-240\n"));
    SetEnvironmentVariableW(L"TARVEX_SIM_TRACE", nullptr);
    program.WaitForWindow();
    program.Click(diag::CMD_SCAN);  // bus 0 is selected at start
    // The close comes while the program waits for the bus: the bus is still initialising.
    program.WaitUntil(
        [&] {
            // State 1 in the trace is the bus still initialising; state 2, looked for further
            // down, is the end of it. The file is read anew on each try because the program is
            // still writing it.
            return PositionOf(e2e::ReadTextLines(trace), "GetBusState(0, &1) = 0") < e2e::ReadTextLines(trace).size();
        },
        10s, "the wait for the bus");
    // Taken before the close is posted, so the time measured below covers the whole of the
    // program's reaction to it.
    const auto closed = std::chrono::steady_clock::now();
    // Posted and not sent: SendMessage would hold the test until the window had dealt with the
    // close.
    PostMessageW(program.MainWindow(), WM_CLOSE, 0, 0);
    // It answers while it waits: the progress pane repaints and messages get through.
    DWORD_PTR answer = 0;
    // WM_NULL asks nothing of the window, so an answer within 1000 ms shows just that the program
    // still handles messages. The result is 0 when it does not answer in time.
    EXPECT_NE(SendMessageTimeoutW(program.MainWindow(), WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000, &answer), 0);
    EXPECT_TRUE(IsWindow(program.MainWindow()));
    program.WaitUntil([&] { return WaitForSingleObject(program.Process(), 0) == WAIT_OBJECT_0; }, 30s,
                      "the close after the bring-up");
    // The rest of the 1.5 s of initialisation, then the bring-up to its end.
    EXPECT_GE(std::chrono::steady_clock::now() - closed, 1000ms);
    DWORD exitCode = 1;
    GetExitCodeProcess(program.Process(), &exitCode);
    EXPECT_EQ(exitCode, 0u);
    EXPECT_TRUE(program.TakeMessages().empty());

    // The bring-up ran to its last channel, and only then was bus 0 shut down, once.
    const std::vector<std::string> calls = e2e::ReadTextLines(trace);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), "Exit(0) = 0");
    const std::size_t init = PositionOf(calls, "Init(0, \"CAN1\") = 0");
    ASSERT_LT(init, calls.size());
    // Counts from Init on, so an Exit(0) before the bring-up would not matter.
    EXPECT_EQ(std::count(calls.begin() + static_cast<std::ptrdiff_t>(init), calls.end(), "Exit(0) = 0"), 1);
    const std::size_t initialised = PositionOf(calls, "GetBusState(0, &2) = 0");
    // Searches from the end to find the last such call. Index 9 is the last of the RM-240's ten
    // channels, and the rest of the line is left open.
    const auto lastChannel = std::find_if(calls.rbegin(), calls.rend(), [](const std::string& line) {
        return line.starts_with("GetChannelInformation(0, 0, 9, ");
    });
    ASSERT_LT(initialised, calls.size());
    ASSERT_NE(lastChannel, calls.rend());
    // Turns the reverse iterator into an index from the front: for the last of 20 lines rend() -
    // lastChannel is 20, and 20 - 1 gives index 19.
    EXPECT_LT(initialised, static_cast<std::size_t>(calls.rend() - lastChannel - 1));
}

TEST(DiagWindow, StartsWithoutTheLibraryAndReportsIt) {
    // The first flag puts the library into the folder and the second the icons, so this folder has
    // icons but no library.
    const auto folder = e2e::MakeProgramFolder(L"nolibrary", false, true);
    DiagDriver program(folder, L"");
    program.WaitForWindow();
    const std::vector<std::wstring> messages = program.TakeMessages();
    // Must come before front(), which needs at least one message.
    ASSERT_FALSE(messages.empty());
    // The box is matched in two pieces, which leaves open the module name between them.
    EXPECT_NE(messages.front().find(L"Unvorhergesehener Fehler im Modul <"), std::wstring::npos);
    EXPECT_NE(messages.front().find(L"File not found: Tarvex.dll (53)"), std::wstring::npos)
        << Narrow(messages.front());
    EXPECT_TRUE(program.ReadTree().empty());
    EXPECT_EQ(program.StatusPaneText(0), L" State: Bus Error");
    // With no bus to scan, Exit (211) is the one command left.
    EXPECT_EQ(EnabledCommands(program), (std::vector<int>{211}));
    EXPECT_EQ(program.Close(), 0u);
}

TEST(DiagWindow, StartsWithABrokenIconFileSilently) {
    using namespace std::string_literals;
    // The suffix s keeps the NUL bytes. Without it the string would end at the first one, and both
    // binary cases would become an empty file.
    const std::vector<std::pair<const wchar_t*, std::string>> broken{
        {L"text", "not an icon"},
        {L"truncated", "\0\0\1\0\1\0"s},                                          // one entry, not there
        {L"outside", "\0\0\1\0\1\0\x10\x10\0\0\1\0\x20\0\x68\4\0\0\0\x10\0\0"s},  // picture past the end
    };
    for (const auto& [name, bytes] : broken) {
        SCOPED_TRACE(Narrow(name));
        const auto folder = e2e::MakeProgramFolder(std::wstring(L"badicon-") + name, true, true);
        // Written after the folder has been filled and before the program starts, so the program
        // finds the broken file in place of the good one.
        e2e::WriteTextFile(folder.path + L"\\Icons\\ch_bus.ico", bytes);
        DiagDriver program(folder, ScenarioIn(folder, kTwoBuses));
        program.WaitForWindow();
        EXPECT_TRUE(program.TakeMessages().empty());
        for (const TreeNode& node : program.ReadTree()) {
            // A bus with its picture shows 203, as in the first test; 0 means that it has none.
            EXPECT_EQ(node.imageId, 0) << Narrow(node.text);  // the buses, without their picture
        }
        // Just the bus icon is broken, so Scan, the first button, must still have its picture.
        EXPECT_TRUE(program.ReadToolbar().front().hasPicture);
        EXPECT_EQ(program.Close(), 0u);
    }
}

// Without icon files the program must run with captions alone and show no box.
TEST(DiagWindow, StartsWithoutIconsSilently) {
    const auto folder = e2e::MakeProgramFolder(L"noicons", true, false);
    DiagDriver program(folder, ScenarioIn(folder, kTwoBuses));
    program.WaitForWindow();
    EXPECT_TRUE(program.TakeMessages().empty());
    EXPECT_FALSE(program.TreeHasImages());
    for (const e2e::ToolbarButton& button : program.ReadToolbar()) {
        EXPECT_FALSE(button.hasPicture) << Narrow(button.caption);
        // With no picture the caption is all that tells a button apart, so it must not be empty;
        // the separators have neither.
        EXPECT_TRUE(button.id == 0 || !button.caption.empty());
    }
    program.ExpandAll();
    // Before a scan each bus has four nodes: the bus, Information, the measure rate and the buffer
    // size. Two buses make 8.
    EXPECT_EQ(program.ReadTree().size(), 8u);  // two buses with their information nodes
    program.SaveScreenshot(ArtifactPath(L"tarvexdiag-no-icons.bmp"));
    EXPECT_EQ(program.Close(), 0u);
}

}  // namespace
