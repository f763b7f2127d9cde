// Several client threads at once: every call is serialised on the model, so
// readers of different channels each get every sample exactly once.
#include "SimulatorFixture.h"
#include "sim/ValueGenerator.h"

#include <atomic>
#include <thread>
#include <vector>

namespace tarvex::sim::testing {
namespace {

using ConcurrencyTest = SimulatorTest;

TEST_F(ConcurrencyTest, ParallelReadersLoseAndDoubleNothing) {
    // The buffer holds far more than the 601 samples of the run, so a slow reader cannot lose any
    // to overflow.
    startMeasuring(0, 100000, MR_HERTZ_300);
    std::atomic<bool> stop{false};
    std::thread clockThread([&] {
        for (int step = 0; step < 2000; ++step)
            clock_.advance(millis(1));
        // Set after the last step, so a reader that sees it knows that no further samples will
        // come.
        stop = true;
    });
    // Competes with the readers through calls that must leave the measurement alone: a refused
    // setting and a state query.
    std::thread settingsThread([&] {
        u32 state = 0;
        while (!stop) {
            EXPECT_EQ(sim().SetSensorType(0, 1, 0, 354), ER_WrongState);
            EXPECT_EQ(sim().GetBusState(0, &state), ER_Ok);
        }
    });
    std::vector<std::thread> readers;
    std::vector<std::uint64_t> received(4, 0);
    for (u32 r = 0; r < 4; ++r)
        readers.emplace_back([&, r] {
            std::vector<float> values(1000);
            std::vector<u8> statuses(1000);
            std::uint64_t next = 0;
            auto drain = [&] {
                u32 count = 0;
                ASSERT_EQ(sim().GetValueCount(0, 3, r, &count), ER_Ok);
                // Limits the fetch to the size of the two vectors; the rest stays buffered for the
                // next drain.
                count = std::min<u32>(count, 1000);
                ASSERT_EQ(sim().GetValues(0, 3, r, values.data(), statuses.data(), count), ER_Ok);
                // The status byte carries the sample index, so a lost or repeated sample breaks
                // the match with next.
                for (u32 i = 0; i < count; ++i, ++next)
                    ASSERT_EQ(statuses[i], statusByte(next, false, false));
            };
            while (!stop)
                drain();
            // The last drain in the loop may have run before the final clock step. Two more take
            // up to 2000 values, enough for the whole run.
            drain();
            drain();
            received[r] = next;
        });
    clockThread.join();
    settingsThread.join();
    for (std::thread& reader : readers)
        reader.join();
    for (std::uint64_t count : received)
        EXPECT_EQ(count, 300u * 2 + 1);  // 2 s at 300 Hz
}

}  // namespace
}  // namespace tarvex::sim::testing
