/*
 * Opens a COM apartment and creates one ITarvex object before the first test, lends the same
 * pointer to each CrossingTest, and releases it after the last one. The fixture's SetUp empties
 * the call trace, so a test sees only its own library calls. bringUpBus0 and measureOnBus0 run the
 * shared bus steps and then empty the trace again.
 */
#include "CrossingClient.h"

namespace {

// The apartment and the one object of the run.
class CrossingEnvironment : public ::testing::Environment {
public:
    static ITarvex* object;

    void SetUp() override {
        ASSERT_EQ(CoInitialize(nullptr), S_OK);
        ASSERT_EQ(CoCreateInstance(CLSID_Tarvex, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_ITarvex,
                                   reinterpret_cast<void**>(&object)),
                  S_OK)
            << "is the setup installed with its component \"64-bit clients\"?";
    }

    void TearDown() override {
        // The pointer is null when the creation failed. The release has to come before
        // CoUninitialize, which closes the apartment the proxy lives in.
        if (object)
            object->Release();
        object = nullptr;
        CoUninitialize();
    }
};

ITarvex* CrossingEnvironment::object = nullptr;
[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment(new CrossingEnvironment);

}  // namespace

void CrossingTest::SetUp() {
    // Borrowed from the environment, so a test must not release it.
    tarvex = CrossingEnvironment::object;
    ASSERT_NE(tarvex, nullptr);
    trace.newCalls();
}

void CrossingTest::TearDown() {
    static_assert(sizeof(void*) == 8, "a 64-bit client");
    EXPECT_EQ(GetModuleHandleW(L"TarvexAuto.dll"), nullptr) << "the server was loaded into the client";
    EXPECT_EQ(GetModuleHandleW(L"Tarvex.dll"), nullptr) << "the library was loaded into the client";
    // Only a proxy of another apartment's object has the client-side security interface.
    IClientSecurity* security = nullptr;
    EXPECT_EQ(tarvex->QueryInterface(IID_IClientSecurity, reinterpret_cast<void**>(&security)), S_OK)
        << "the object is no proxy";
    if (security)
        security->Release();
}

eBusState CrossingTest::waitWhileBus0Is(eBusState state) { return WaitWhileBus0Is(tarvex, state); }

void CrossingTest::bringUpBus0() {
    BringUpBus0(tarvex, 2000);
    trace.newCalls();
}

void CrossingTest::measureOnBus0(DWORD milliseconds) {
    MeasureOnBus0(tarvex, milliseconds);
    trace.newCalls();
}
