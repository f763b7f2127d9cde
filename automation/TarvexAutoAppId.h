// The application entry of the server; it has no place in the type library.
#pragma once

#include <guiddef.h>

// {CEE520BE-7C21-43B7-9541-C55C5FCC32A8}
inline constexpr GUID APPID_TarvexAuto = {0xcee520be, 0x7c21, 0x43b7, {0x95, 0x41, 0xc5, 0x5c, 0x5f, 0xcc, 0x32, 0xa8}};
