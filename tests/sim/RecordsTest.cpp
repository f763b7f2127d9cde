// Setters change what the information calls report.
#include "SimulatorFixture.h"

#include <string>

namespace tarvex::sim::testing {
namespace {

// Each test starts on an initialised bus and reads back through the information calls, so it
// checks what a client would see rather than the model's inner state.
class RecordsTest : public SimulatorTest {
protected:
    void SetUp() override { initialise(); }

    // The check is an EXPECT because an ASSERT cannot be used in a function that returns a value.
    // If the call fails, the test goes on with the record as it stands, zeroed beforehand.
    ModuleInf module(u32 m) {
        ModuleInf info{};
        EXPECT_EQ(sim().GetModuleInformation(0, m, &info), ER_Ok);
        return info;
    }
    ChannelInf channel(u32 m, u32 c) {
        ChannelInf info{};
        EXPECT_EQ(sim().GetChannelInformation(0, m, c, &info), ER_Ok);
        return info;
    }
};

TEST_F(RecordsTest, DefaultBusHasOneModuleOfEachAmplifierTypeWithCompleteRecords) {
    u32 count = 0;
    ASSERT_EQ(sim().GetNoModules(0, &count), ER_Ok);
    ASSERT_EQ(count, 4u);
    const int channelCounts[] = {4, 8, 6, 10};
    for (u32 m = 0; m < 4; ++m) {
        SCOPED_TRACE(m);
        const ModuleInf info = module(m);
        EXPECT_EQ(info.ModuleIdx, static_cast<int>(m));
        EXPECT_EQ(info.APType, static_cast<int>(5102 + m));
        // The serial number's first five characters follow the module index: RM210 for module 0,
        // RM240 for module 3.
        EXPECT_EQ(std::string(info.SerNo).substr(0, 5), "RM2" + std::to_string(m + 1) + "0");
        EXPECT_STRNE(info.RevNo, "");
        EXPECT_EQ(info.IDSFilterFrequency, 941);
        EXPECT_FLOAT_EQ(info.FilterFrequency, 10.0f);
        // The channel count is pinned from both sides: the last index must be accepted and the
        // count itself refused, for example 3 and 4 on module 0.
        ChannelInf last = channel(m, channelCounts[m] - 1);
        EXPECT_EQ(last.ChannelIdx, channelCounts[m] - 1);
        EXPECT_EQ(last.ActiveForMeasurement, 1);
        ChannelInf none{};
        EXPECT_EQ(sim().GetChannelInformation(0, m, channelCounts[m], &none), ER_InvalidChannelIndex);
    }
    EXPECT_STREQ(channel(0, 0).MeasureUnit, "mV/V");
    EXPECT_EQ(channel(0, 0).IDSSensorType, 353);
    EXPECT_EQ(channel(2, 5).IDSSensorType, 371);
    EXPECT_STREQ(channel(3, 0).MeasureUnit, "V");
}

TEST_F(RecordsTest, ModuleSettersAreReadBack) {
    ASSERT_EQ(sim().SetSupplyVoltage(0, 1, 18), ER_Ok);
    ASSERT_EQ(sim().SetIDSFilterFrequency(0, 1, 907), ER_Ok);
    EXPECT_EQ(module(1).IDSSupplyVoltage, 18);
    EXPECT_EQ(module(1).IDSFilterFrequency, 907);
    // Choosing a filter code also sets the frequency in hertz, here 907 to 0.04, as 941 stands for
    // 10 in the default records.
    EXPECT_FLOAT_EQ(module(1).FilterFrequency, 0.04f);
    // This must follow the code setter, which writes the same FilterFrequency field.
    ASSERT_EQ(sim().SetFilterFrequency(0, 1, 123.5f), ER_Ok);
    ASSERT_EQ(sim().SetShuntValue(0, 1, -0.25f), ER_Ok);
    ASSERT_EQ(sim().SetDoShunt(0, 1, 7), ER_Ok);
    const ModuleInf info = module(1);
    EXPECT_FLOAT_EQ(info.FilterFrequency, 123.5f);
    EXPECT_FLOAT_EQ(info.ShuntValue, -0.25f);
    // The channel given to SetDoShunt is kept in the module record; 7 is the last valid one on
    // this eight-channel module.
    EXPECT_EQ(info.ShuntChannel, 7);
    EXPECT_EQ(module(0).IDSSupplyVoltage, 14);  // other modules keep theirs
}

TEST_F(RecordsTest, SensorTypeBringsItsUnitBridgeFactorAndEndScale) {
    ASSERT_EQ(sim().SetSensorType(0, 0, 2, 426), ER_Ok);
    ChannelInf info = channel(0, 2);
    EXPECT_EQ(info.IDSSensorType, 426);
    EXPECT_STREQ(info.MeasureUnit, "V");
    EXPECT_FLOAT_EQ(info.EndScale, 10.0f);
    // Going back to a bridge type shows that the unit follows every change of type and does not
    // stay at V.
    ASSERT_EQ(sim().SetSensorType(0, 0, 2, 354), ER_Ok);
    info = channel(0, 2);
    EXPECT_STREQ(info.MeasureUnit, "mV/V");
    EXPECT_FLOAT_EQ(info.BridgeFactor, 2.0f);
}

TEST_F(RecordsTest, ChannelSettersAreReadBack) {
    ASSERT_EQ(sim().SetKFactorResistor(0, 1, 5, 2.05f), ER_Ok);
    // The bridge factor also comes with a sensor type, so a SetSensorType after this line could
    // replace the 1.3.
    ASSERT_EQ(sim().SetBridgeFactorResistor(0, 1, 5, 1.3f), ER_Ok);
    ASSERT_EQ(sim().SetZeroValue(0, 1, 5, -0.125f), ER_Ok);
    ASSERT_EQ(sim().SetActiveForMeasurement(0, 1, 5, 0), ER_Ok);
    ASSERT_EQ(sim().SetZeroSetLocked(0, 1, 5, 7), ER_Ok);
    const ChannelInf info = channel(1, 5);
    EXPECT_FLOAT_EQ(info.KFactor, 2.05f);
    EXPECT_FLOAT_EQ(info.BridgeFactor, 1.3f);
    EXPECT_FLOAT_EQ(info.ZeroValue, -0.125f);
    EXPECT_EQ(info.ActiveForMeasurement, 0);
    // The lock is reported as a flag: the 7 passed in reads back as 1.
    EXPECT_EQ(info.SetZeroLocked, 1);
    // The neighbouring channel stays active, so the setter reached channel 5 alone.
    EXPECT_EQ(channel(1, 4).ActiveForMeasurement, 1);
}

TEST_F(RecordsTest, NetsAndPowerOfBothBuses) {
    u32 nets = 0;
    ASSERT_EQ(sim().GetNoNets(0, &nets), ER_Ok);
    EXPECT_EQ(nets, 2u);
    ASSERT_EQ(sim().GetNoNets(1, &nets), ER_Ok);
    EXPECT_EQ(nets, 1u);
    char name[64];
    ASSERT_EQ(sim().GetNetName(0, 1, name, sizeof name), ER_Ok);
    EXPECT_STREQ(name, "CAN1 Backup");
    u32 buses = 0;
    ASSERT_EQ(sim().FindBusSystems(&buses), ER_Ok);
    EXPECT_EQ(buses, 2u);
}

}  // namespace
}  // namespace tarvex::sim::testing
