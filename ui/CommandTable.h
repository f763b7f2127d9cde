// The commands of the main window, their pictures and the icon files that the
// shared image list is loaded from.
#pragma once

#include <array>
#include <cstdint>

namespace diag {

using CommandId = std::int16_t;

inline constexpr CommandId CMD_SCAN = 200;
inline constexpr CommandId CMD_SAMPLERATE = 203;
inline constexpr CommandId CMD_SETUP_MODULE = 204;
inline constexpr CommandId CMD_ACTIVATE = 206;
inline constexpr CommandId CMD_DEACTIVATE = 207;
inline constexpr CommandId CMD_MEASURE_ON = 208;
inline constexpr CommandId CMD_MEASURE_OFF = 209;
inline constexpr CommandId CMD_EXIT = 211;
inline constexpr CommandId CMD_SETUP_CHANNEL = 212;

inline constexpr std::int16_t POPUP_CHANNEL = 300;

// Ids the command bar's execute event passes on to the dispatcher.
inline constexpr std::int32_t kFirstDispatchedId = 200;
inline constexpr std::int32_t kLastDispatchedId = 250;

struct CommandRow {
    CommandId id;
    const char* caption;
    std::int16_t imageId;
    bool startsGroup;  // a separator stands in front of the button
};

// The command bar, left to right.
inline constexpr std::array<CommandRow, 7> kToolbarCommands{{
    {CMD_SCAN, "Scan", 200, false},
    {CMD_SAMPLERATE, "Samplerate", 210, true},
    {CMD_SETUP_MODULE, "Setup Module", 204, true},
    {CMD_SETUP_CHANNEL, "Setup Channel", 212, true},
    {CMD_MEASURE_ON, "Measure On", 208, true},
    {CMD_MEASURE_OFF, "Measure Off", 209, false},
    {CMD_EXIT, "Exit", 211, true},
}};

// Popup POPUP_CHANNEL (empty caption), top to bottom; plain buttons.
inline constexpr std::array<CommandRow, 2> kChannelPopupCommands{{
    {CMD_ACTIVATE, "Activate", 206, false},
    {CMD_DEACTIVATE, "Deactivate", 207, false},
}};

inline constexpr std::int16_t ICON_APP = 213;

struct IconFile {
    std::int16_t imageId;
    const char* fileName;
};

// Loaded in this order from the folder "Icons" beside the program.
inline constexpr char kIconFolder[] = "Icons";
inline constexpr std::array<IconFile, 13> kIconFiles{{
    {200, "ch_search.ico"},
    {203, "ch_bus.ico"},
    {204, "ch_module.ico"},
    {205, "ch_info.ico"},
    {206, "ch_active.ico"},
    {207, "ch_inactive.ico"},
    {211, "ch_exit.ico"},
    {210, "ch_measure_rate.ico"},
    {208, "ch_start.ico"},
    {209, "ch_stop.ico"},
    {212, "ch_channel.ico"},
    {ICON_APP, "di_darare.ico"},
    {214, "ch_module_lost.ico"},  // ICON_MODULE_LOST: a module that stopped answering
}};

}  // namespace diag
