/*
 * Turns the device's module and channel records into node texts, each a fixed prefix followed by a
 * value. Codes go through the Tarvex text functions, reals through RealText and so with the user's
 * decimal separator, and text fields through RecordText.
 */
#include "core/PropertyTexts.h"

#include "core/NodeTexts.h"
#include "core/RealText.h"
#include "device/CodeTables.h"

#include <cstring>

namespace diag {

// The length limit keeps the read inside the field when the text fills it without a NUL.
std::string RecordText(const char (&field)[tarvex::kRecordTextLength]) {
    return std::string(field, strnlen(field, tarvex::kRecordTextLength));
}

std::array<std::string, 9> ModulePropertyTexts(const tarvex::ModuleInf& record) {
    return {
        kSerialNoPrefix + RecordText(record.SerNo),
        "Revision: " + RecordText(record.RevNo),
        "UpToDate: " + std::to_string(record.ModuleUpToDate),
        kApTypePrefix + Tarvex_APTypeText(record.APType),
        kSupplyVoltagePrefix + Tarvex_SupplyVoltageText(record.IDSSupplyVoltage),
        kIdsFilterFrequencyPrefix + Tarvex_FilterFrequencyText(record.IDSFilterFrequency),
        "Filter Frequency: " + RealText(record.FilterFrequency),
        "Shunt Value: " + RealText(record.ShuntValue),
        "Shunt Channel: " + std::to_string(record.ShuntChannel),
    };
}

// A KFactor of 2.5 gives "K-Factor: 2.5", or "K-Factor: 2,5" when the separator is a comma.
std::array<std::string, 6> ChannelPropertyTexts(const tarvex::ChannelInf& record) {
    return {
        kMeasureUnitPrefix + RecordText(record.MeasureUnit),
        kSensorTypePrefix + Tarvex_SensorTypeText(record.IDSSensorType),
        "Bridge Factor: " + RealText(record.BridgeFactor),
        kKFactorPrefix + RealText(record.KFactor),
        "Zero Value: " + RealText(record.ZeroValue),
        kEndScalePrefix + RealText(record.EndScale),
    };
}

}  // namespace diag
