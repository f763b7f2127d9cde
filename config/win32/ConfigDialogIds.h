// Dialog templates and control ids of the configuration dialogs; the controls keep
// the names the program's procedures know them by. The resources see them as
// plain names, the code inside namespace diag::control (the forms have members
// of the same names).
#pragma once

#include <windows.h>

#define IDD_frmBusConfig 3100
#define IDD_frmModuleConfig 3101
#define IDD_frmChannelConfig 3102

#ifdef RC_INVOKED
#define cmdOK IDOK
#define cmdCancel IDCANCEL
#define GroupBox1 3201
#define GroupBox2 3202
#define Label1 3203
#define Label2 3204
#define CBMeasureRate 3205
#define CBSupplyVoltage 3206
#define CBFilterFrequency 3207
#define CBSensorType 3208
#define txtKFactor 3209
#define CBActiveForMeasurement 3210
#else
namespace diag::control {
inline constexpr int cmdOK = IDOK;
inline constexpr int cmdCancel = IDCANCEL;
inline constexpr int GroupBox1 = 3201;
inline constexpr int GroupBox2 = 3202;
inline constexpr int Label1 = 3203;
inline constexpr int Label2 = 3204;
inline constexpr int CBMeasureRate = 3205;
inline constexpr int CBSupplyVoltage = 3206;
inline constexpr int CBFilterFrequency = 3207;
inline constexpr int CBSensorType = 3208;
inline constexpr int txtKFactor = 3209;
inline constexpr int CBActiveForMeasurement = 3210;
}  // namespace diag::control
#endif
