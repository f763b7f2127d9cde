// The menu bar above the command bar: its menus, their items and access keys.
// Its commands have ids of their own beside the command bar's (which reach the
// dispatcher through the execute event's range); "Exit" is the command bar's.
#pragma once

#include "ui/CommandTable.h"

#include <array>

namespace diag {

inline constexpr CommandId CMD_RECORD_VALUES = 401;
inline constexpr CommandId CMD_STOP_RECORDING = 402;
inline constexpr CommandId CMD_EXPORT_REPORT = 403;
inline constexpr CommandId CMD_OPEN_RECORDING = 404;
inline constexpr CommandId CMD_SAVE_SETUP = 408;
inline constexpr CommandId CMD_APPLY_SETUP = 409;
inline constexpr CommandId CMD_COPY_PICTURE = 411;
inline constexpr CommandId CMD_SAVE_PICTURE = 412;
inline constexpr CommandId CMD_PAUSE_CHART = 413;
inline constexpr CommandId CMD_RESUME_CHART = 414;
inline constexpr CommandId CMD_RECORDED_CHANNELS = 415;
inline constexpr CommandId CMD_RECORDING_INFORMATION = 416;
inline constexpr CommandId CMD_USER_GUIDE = 421;
inline constexpr CommandId CMD_ABOUT = 422;
// Ctrl+C in the system tree; no menu item.
inline constexpr CommandId CMD_COPY_BRANCH = 431;

inline constexpr CommandId kFirstMenuId = 401;
inline constexpr CommandId kLastMenuId = 431;

struct MenuItemRow {
    CommandId id;          // 0: a separator
    const char* caption;   // "&" before the access key
    const char* shortcut;  // shown at the right, or nullptr
};

struct MenuRow {
    const char* caption;
    std::array<MenuItemRow, 9> items;  // up to the first id 0 after the last item
    int count;
};

inline constexpr std::array<MenuRow, 3> kMenuBar{{
    {"&File",
     {{{CMD_RECORD_VALUES, "&Record Values...", nullptr},
       {CMD_STOP_RECORDING, "&Stop Recording", nullptr},
       {CMD_OPEN_RECORDING, "&Open Recording...", nullptr},
       {0, nullptr, nullptr},
       {CMD_EXPORT_REPORT, "&Export Set-up Report...", nullptr},
       {CMD_SAVE_SETUP, "Sa&ve Set-up...", nullptr},
       {CMD_APPLY_SETUP, "&Apply Set-up...", nullptr},
       {0, nullptr, nullptr},
       {CMD_EXIT, "E&xit", nullptr}}},
     9},
    {"&Chart",
     {{{CMD_COPY_PICTURE, "&Copy Picture", nullptr},
       {CMD_SAVE_PICTURE, "&Save Picture...", nullptr},
       {0, nullptr, nullptr},
       {CMD_PAUSE_CHART, "&Pause", nullptr},
       {CMD_RESUME_CHART, "&Resume", nullptr},
       {0, nullptr, nullptr},
       {CMD_RECORDED_CHANNELS, "Recorded C&hannels...", nullptr},
       {CMD_RECORDING_INFORMATION, "Recording &Information...", nullptr}}},
     8},
    {"&Help", {{{CMD_USER_GUIDE, "&User Guide", "F1"}, {CMD_ABOUT, "&About tarvexdiag", nullptr}}}, 2},
}};

}  // namespace diag
