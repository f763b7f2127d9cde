/*
 * Drives the COM server as a client would and reads the library's trace file to learn which calls
 * arrived there. The suite setup registers the server and keeps it loaded; each test then gets its
 * own ITarvex object and starts with the older trace lines discarded. The bus helpers bring bus 0
 * from any earlier state to initialised and through one measurement. CallTrace remembers how far
 * it has read, so each look returns only new lines.
 */
#include "ClientFixture.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

CallTrace::CallTrace() {
    const char* path = std::getenv("TARVEX_SIM_TRACE");
    // Without the variable the path is empty, the file does not open and newCalls returns no
    // lines.
    path_ = path ? path : "";
    // An absolute path such as /tmp/a becomes Z:/tmp/a, a path with a drive letter.
    if (!path_.empty() && path_.front() == '/')
        path_.insert(0, "Z:");
    newCalls();
}

// Returns complete lines only. If the new content is "A\nB", A is returned and seen_ grows by 2; B
// is read again next time, when its newline may have arrived.
std::vector<std::string> CallTrace::newCalls() {
    std::vector<std::string> lines;
    // Opened in binary mode, so that seen_ counts the bytes really in the file.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path_.c_str(), "rb"), std::fclose);
    if (!file)
        return lines;
    std::fseek(file.get(), 0, SEEK_END);
    if (static_cast<std::size_t>(std::ftell(file.get())) < seen_)
        seen_ = 0;  // the library started a new trace
    // Only what came since the last look: the fuzz test looks after every call.
    std::fseek(file.get(), static_cast<long>(seen_), SEEK_SET);
    std::string content;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0;)
        content.append(buffer, n);
    for (std::size_t start = 0, end; (end = content.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string line = content.substr(start, end - start);
        // Only the returned line loses the carriage return; seen_ still counts it.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        seen_ += end + 1 - start;
    }
    return lines;
}

void ClientTest::SetUpTestSuite() {
    // Declared before the COM pointer below, so the pointer is released first.
    Apartment apartment;
    // Loaded for the whole run: COM would unload it with every apartment, and with it
    // the library, which then forgets its buses and starts a new trace.
    static ServerModule server;
    ASSERT_EQ(server.registerServer(), S_OK);
    // The library starts its trace anew on its first call: before any test looks at it.
    Microsoft::WRL::ComPtr<ITarvex> tarvex;
    ASSERT_EQ(CoCreateInstance(CLSID_Tarvex, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&tarvex)), S_OK);
    ULONG count = 0;
    eErrors code = ER_Ok;
    tarvex->FindBusSystems(&count, &code);
}

void ClientTest::SetUp() {
    ASSERT_EQ(CoCreateInstance(CLSID_Tarvex, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&tarvex)), S_OK);
    trace.newCalls();
}

eBusState ClientTest::waitWhileBus0Is(eBusState state) { return WaitWhileBus0Is(tarvex.Get(), state); }

// Drops the trace of the setup calls, so a test sees only its own. A failed ASSERT leaves only
// BringUpBus0, and the trace is still dropped.
void ClientTest::bringUpBus0(ULONG bufferSize) {
    BringUpBus0(tarvex.Get(), bufferSize);
    trace.newCalls();
}

void ClientTest::measureOnBus0(DWORD milliseconds) {
    MeasureOnBus0(tarvex.Get(), milliseconds);
    trace.newCalls();
}

// Looks up to 100 times, 20 ms apart, so it gives up after about two seconds. It then returns the
// unchanged state, and callers must compare the result with the state they expect.
eBusState WaitWhileBus0Is(ITarvex* tarvex, eBusState state) {
    eBusState now = state;
    eErrors code = ER_Ok;
    for (int i = 0; i < 100 && now == state; ++i) {
        Sleep(20);
        EXPECT_EQ(tarvex->GetBusState(0, &now, &code), S_OK);
    }
    return now;
}

void BringUpBus0(ITarvex* tarvex, ULONG bufferSize) {
    // Starts as an error, so a call that never writes its code fails the ER_Ok check.
    eErrors code = ER_Can;
    // Ends whatever an earlier test left running. Only the COM result is checked here, not the
    // library's code.
    ASSERT_EQ(tarvex->Exit(0, &code), S_OK);
    ASSERT_EQ(tarvex->Init(0, nullptr, &code), S_OK);
    ASSERT_EQ(code, ER_Ok);
    // Initialising takes time, and the settings below wait until it is done.
    ASSERT_EQ(WaitWhileBus0Is(tarvex, BS_Initializing), BS_Initialized);
    ASSERT_EQ(tarvex->SetMaxValsInBuffer(0, bufferSize, &code), S_OK);
    ASSERT_EQ(code, ER_Ok);
    ASSERT_EQ(tarvex->SetMeasureRate(0, MR_HERTZ_300, &code), S_OK);
    ASSERT_EQ(code, ER_Ok);
}

// Needs bus 0 as BringUpBus0 leaves it.
void MeasureOnBus0(ITarvex* tarvex, DWORD milliseconds) {
    eErrors code = ER_Can;
    ASSERT_EQ(tarvex->Measure(0, 1, &code), S_OK);
    ASSERT_EQ(code, ER_Ok);
    // The sleep starts only once measurement is seen running, so the run lasts at least the
    // requested time.
    ASSERT_EQ(WaitWhileBus0Is(tarvex, BS_ReadyForMeasurement), BS_MeasurementRunning);
    Sleep(milliseconds);
    ASSERT_EQ(tarvex->Measure(0, 0, &code), S_OK);
    ASSERT_EQ(code, ER_Ok);
    ASSERT_EQ(WaitWhileBus0Is(tarvex, BS_MeasurementRunning), BS_ReadyForMeasurement);
}

// Pairs each setter call with the exact trace line it should leave. The cases need an initialised
// bus 0 whose module 1 has channels 0 to 2. The last one expects result 6, so a refused value is
// covered too.
std::vector<SetterCase> ModuleSetterCases() {
    return {
        {[](ITarvex* t, eErrors* c) { return t->SetSupplyVoltage(0, 1, 11, c); }, "SetSupplyVoltage(0, 1, 11) = 0"},
        {[](ITarvex* t, eErrors* c) { return t->SetIDSFilterFrequency(0, 1, 929, c); },
         "SetIDSFilterFrequency(0, 1, 929) = 0"},
        {[](ITarvex* t, eErrors* c) { return t->SetFilterFrequency(0, 1, 123.5f, c); },
         "SetFilterFrequency(0, 1, 123.5) = 0"},
        {[](ITarvex* t, eErrors* c) { return t->SetShuntValue(0, 1, -2.25f, c); }, "SetShuntValue(0, 1, -2.25) = 0"},
        {[](ITarvex* t, eErrors* c) { return t->SetDoShunt(0, 1, 2, c); }, "SetDoShunt(0, 1, 2) = 0"},
        {[](ITarvex* t, eErrors* c) { return t->SetZero(0, 1, 1, c); }, "SetZero(0, 1, 1) = 0"},
        {[](ITarvex* t, eErrors* c) { return t->SetKFactorResistor(0, 1, 0, 2.05f, c); },
         "SetKFactorResistor(0, 1, 0, 2.05) = 0"},
        {[](ITarvex* t, eErrors* c) { return t->SetBridgeFactorResistor(0, 1, 0, 3.5f, c); },
         "SetBridgeFactorResistor(0, 1, 0, 3.5) = 0"},
        {[](ITarvex* t, eErrors* c) { return t->SetSensorType(0, 1, 2, 353, c); }, "SetSensorType(0, 1, 2, 353) = 0"},
        {[](ITarvex* t, eErrors* c) { return t->SetActiveForMeasurement(0, 1, 2, 0, c); },
         "SetActiveForMeasurement(0, 1, 2, 0) = 0"},
        {[](ITarvex* t, eErrors* c) { return t->SetZeroValue(0, 1, 0, 0.75f, c); }, "SetZeroValue(0, 1, 0, 0.75) = 0"},
        {[](ITarvex* t, eErrors* c) { return t->SetZeroSetLocked(0, 1, 2, 1, c); }, "SetZeroSetLocked(0, 1, 2, 1) = 0"},
        {[](ITarvex* t, eErrors* c) { return t->SetMaxValsInBuffer(0, 500, c); }, "SetMaxValsInBuffer(0, 500) = 0"},
        {[](ITarvex* t, eErrors* c) { return t->SetSupplyVoltage(0, 1, 12, c); }, "SetSupplyVoltage(0, 1, 12) = 6"},
    };
}

std::string Utf8(const std::wstring& text) {
    // The first call only measures: one wide character can need several bytes. The length is
    // passed explicitly, so no terminator is counted.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), text.size(), nullptr, 0, nullptr, nullptr);
    std::string result(size, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), text.size(), result.data(), size, nullptr, nullptr);
    return result;
}
