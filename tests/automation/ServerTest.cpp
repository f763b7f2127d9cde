// The server as COM sees it: exports, class object, aggregation and the module's lock count.
#include "ServerModule.h"
#include "TarvexAuto.h"
#include "device/TarvexLibrary.h"

#include <gtest/gtest.h>
#include <ocidl.h>
#include <wrl/client.h>

#include <set>
#include <string>
#include <vector>

using Microsoft::WRL::ComPtr;

namespace {

constexpr IID kIID_IDispatchEx = {0xa6ef9860, 0xc720, 0x11d0, {0x93, 0x37, 0x00, 0xa0, 0xc9, 0x0d, 0xca, 0xa9}};
constexpr CLSID kUnknownClass = {0x0b7e3c1d, 0x52a4, 0x4d0e, {0x9a, 0x51, 0x3e, 0x6f, 0x20, 0x8c, 0x44, 0x17}};

class ServerTest : public ::testing::Test {
protected:
    // Hands out a counted reference. A temporary result lives until the end of the full
    // expression, which matters to the tests of canUnloadNow, as a held class object keeps the
    // module locked. On failure the pointer is null and the test is marked as failed, but it goes
    // on.
    ComPtr<IClassFactory> classObject() {
        ComPtr<IClassFactory> factory;
        EXPECT_EQ(server.getClassObject(CLSID_Tarvex, IID_PPV_ARGS(&factory)), S_OK);
        return factory;
    }

    // Interface pointers local to a test body go first, then the server, then the apartment, so no
    // Release runs in an unloaded DLL.
    Apartment apartment;
    ServerModule server;
};

// Reads the export table from the loaded image: the module handle is the base address, and the
// table's addresses are offsets from it. Linkers sort the name table for binary search, so the
// result comes in ascending order and can be compared with a fixed list.
std::vector<std::string> ExportedNames(HMODULE module) {
    auto* base = reinterpret_cast<const BYTE*>(module);
    auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    auto* exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + directory.VirtualAddress);
    auto* names = reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);
    std::vector<std::string> result;
    for (DWORD i = 0; i < exports->NumberOfNames; ++i)
        result.emplace_back(reinterpret_cast<const char*>(base + names[i]));
    // NumberOfFunctions also counts exports without a name, so one export by ordinal alone would
    // make it exceed NumberOfNames.
    EXPECT_EQ(exports->NumberOfFunctions, exports->NumberOfNames) << "no export by ordinal only";
    return result;
}

// The names that module imports from dll at load time.
std::set<std::string> ImportedNames(HMODULE module, const char* dll) {
    auto* base = reinterpret_cast<const BYTE*>(module);
    auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    std::set<std::string> names;
    // A descriptor of zeros ends the table, so Name serves as the end mark.
    for (auto* entry = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress);
         entry->Name != 0; ++entry) {
        // Windows module names ignore case, so the comparison does too.
        if (lstrcmpiA(reinterpret_cast<const char*>(base + entry->Name), dll) != 0)
            continue;
        // OriginalFirstThunk still leads to the names; the loader has replaced the entries of the
        // parallel FirstThunk table with the resolved addresses.
        for (auto* thunk = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + entry->OriginalFirstThunk);
             thunk->u1.AddressOfData != 0; ++thunk) {
            EXPECT_FALSE(IMAGE_SNAP_BY_ORDINAL(thunk->u1.Ordinal)) << "imported by name";
            auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + thunk->u1.AddressOfData);
            names.insert(reinterpret_cast<const char*>(byName->Name));
        }
    }
    return names;
}

// An aggregating object: its own IUnknown, everything else from the inner object.
class Outer : public IUnknown {
public:
    // Answering IUnknown here gives the aggregate a single identity. Anything else goes to the
    // inner object's own IUnknown, whose interfaces then count their references on this object.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        if (IsEqualIID(riid, IID_IUnknown)) {
            *ppv = static_cast<IUnknown*>(this);
            AddRef();
            return S_OK;
        }
        if (inner)
            return inner->QueryInterface(riid, ppv);
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // Release deletes nothing, since the tests keep this object on the stack. The count starts at
    // 1 for that owner, so the tests can compare exact numbers.
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override { return --references; }

    // The inner object's own IUnknown, held as a raw pointer: whoever creates the inner object has
    // to release it by hand.
    IUnknown* inner = nullptr;
    ULONG references = 1;
};

TEST_F(ServerTest, ExportsExactlyTheFourEntryPointsByName) {
    // The vector comparison includes the order, and this list is in the ascending order of the
    // name table.
    EXPECT_EQ(ExportedNames(server.handle()), (std::vector<std::string>{"DllCanUnloadNow", "DllGetClassObject",
                                                                        "DllRegisterServer", "DllUnregisterServer"}));
}

TEST_F(ServerTest, LinksEveryLibraryEntryPointByItsDecoratedName) {
    // Comparing sets works both ways: an entry point that the server no longer imports fails the
    // test as much as one that kExportNames lacks.
    EXPECT_EQ(ImportedNames(server.handle(), "Tarvex.dll"),
              std::set<std::string>(std::begin(tarvex::kExportNames), std::end(tarvex::kExportNames)));
}

TEST_F(ServerTest, ClassObjectOnlyForTarvex) {
    const CLSID others[] = {GUID_NULL, IID_ITarvex, LIBID_TarvexAutoLib, kUnknownClass};
    for (const CLSID& other : others) {
        // The start value of 1 is no valid pointer. It shows that a refusal actively writes null
        // instead of leaving the caller's variable as it was.
        void* object = reinterpret_cast<void*>(1);
        EXPECT_EQ(server.getClassObject(other, IID_IClassFactory, &object), CLASS_E_CLASSNOTAVAILABLE);
        EXPECT_EQ(object, nullptr);
    }
}

TEST_F(ServerTest, ClassObjectIsKeptForTheLifeOfTheModule) {
    ComPtr<IClassFactory> first = classObject();
    ComPtr<IUnknown> second;
    ASSERT_EQ(server.getClassObject(CLSID_Tarvex, IID_PPV_ARGS(&second)), S_OK);
    // COM defines identity through IUnknown alone, so both pointers are brought to that interface
    // before they are compared.
    ComPtr<IUnknown> firstUnknown;
    ASSERT_EQ(first.As(&firstUnknown), S_OK);
    EXPECT_EQ(firstUnknown.Get(), second.Get());

    ComPtr<ITarvex> wrong;
    // A known class with an unsupported interface gives E_NOINTERFACE, as distinct from
    // CLASS_E_CLASSNOTAVAILABLE for an unknown class.
    EXPECT_EQ(server.getClassObject(CLSID_Tarvex, IID_PPV_ARGS(&wrong)), E_NOINTERFACE);
    EXPECT_EQ(wrong.Get(), nullptr);
}

TEST_F(ServerTest, ObjectAnswersExactlyItsThreeInterfaces) {
    ComPtr<ITarvex> tarvex;
    ASSERT_EQ(classObject()->CreateInstance(nullptr, IID_PPV_ARGS(&tarvex)), S_OK);

    ComPtr<IUnknown> unknown;
    ComPtr<IDispatch> dispatch;
    ComPtr<ITarvex> again;
    EXPECT_EQ(tarvex.As(&unknown), S_OK);
    EXPECT_EQ(tarvex.As(&dispatch), S_OK);
    EXPECT_EQ(dispatch.As(&again), S_OK);
    // ITarvex derives from IDispatch, so one vtable serves both and the pointers are equal.
    EXPECT_EQ(static_cast<IUnknown*>(dispatch.Get()), static_cast<IUnknown*>(tarvex.Get())) << "dual interface";
    ComPtr<IUnknown> unknownFromDispatch;
    EXPECT_EQ(dispatch.As(&unknownFromDispatch), S_OK);
    EXPECT_EQ(unknownFromDispatch.Get(), unknown.Get()) << "one identity";

    const IID refused[] = {IID_IClassFactory,     kIID_IDispatchEx,
                           IID_IProvideClassInfo, IID_IMarshal,
                           IID_ISupportErrorInfo, IID_IConnectionPointContainer,
                           IID_IPersist,          GUID_NULL};
    for (const IID& iid : refused) {
        void* object = reinterpret_cast<void*>(1);
        EXPECT_EQ(tarvex->QueryInterface(iid, &object), E_NOINTERFACE);
        EXPECT_EQ(object, nullptr);
    }
    EXPECT_EQ(tarvex->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
}

TEST_F(ServerTest, CreateInstanceRefusesBadArguments) {
    ComPtr<IClassFactory> factory = classObject();
    // Without a place for the result there is nothing to set to null, so the null pointer has to
    // be caught before anything is written.
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_ITarvex, nullptr), E_POINTER);

    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IClassFactory, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);

    Outer outer;
    // An outer object may ask for nothing but IUnknown at creation, because it needs the inner
    // object's own one. ITarvex and IDispatch are refused here although the object supports them
    // without aggregation.
    const IID aggregatedRefused[] = {IID_ITarvex, IID_IDispatch, IID_IClassFactory};
    for (const IID& iid : aggregatedRefused) {
        object = reinterpret_cast<void*>(1);
        EXPECT_EQ(factory->CreateInstance(&outer, iid, &object), CLASS_E_NOAGGREGATION);
        EXPECT_EQ(object, nullptr);
    }
    EXPECT_EQ(outer.references, 1u);
    // The class object reference must go first, or it would itself keep canUnloadNow at S_FALSE
    // and hide what the refused creations left.
    factory.Reset();
    EXPECT_EQ(server.canUnloadNow(), S_OK) << "a refused creation leaves no object behind";
}

TEST_F(ServerTest, AggregatedObjectDelegatesToItsOuterObject) {
    Outer outer;
    // The temporary class object is released at the end of this statement, so the lock seen
    // further down comes from the aggregated object alone.
    ASSERT_EQ(classObject()->CreateInstance(&outer, IID_IUnknown, reinterpret_cast<void**>(&outer.inner)), S_OK);
    ASSERT_NE(outer.inner, nullptr);
    EXPECT_NE(outer.inner, static_cast<IUnknown*>(&outer)) << "the inner object's own IUnknown";
    EXPECT_EQ(outer.references, 1u) << "the inner object holds no reference on its outer one";

    ITarvex* tarvex = nullptr;
    // The call goes from the outer object to the inner one, which returns ITarvex and counts it on
    // the outer object: 1 becomes 2. The IUnknown query below makes it 3, and the two releases
    // bring it back to 1.
    ASSERT_EQ(outer.QueryInterface(IID_ITarvex, reinterpret_cast<void**>(&tarvex)), S_OK);
    EXPECT_EQ(outer.references, 2u) << "AddRef of ITarvex goes to the outer object";

    IUnknown* identity = nullptr;
    ASSERT_EQ(tarvex->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);
    EXPECT_EQ(identity, static_cast<IUnknown*>(&outer)) << "QueryInterface of ITarvex delegates";
    identity->Release();
    tarvex->Release();
    EXPECT_EQ(outer.references, 1u);

    EXPECT_EQ(server.canUnloadNow(), S_FALSE) << "the aggregated object locks the module";
    // This is the inner object's own count, separate from the outer one. Reaching 0 destroys the
    // object and lifts its lock, and outer.inner must not be used afterwards.
    EXPECT_EQ(outer.inner->Release(), 0u);
    EXPECT_EQ(server.canUnloadNow(), S_OK);
}

TEST_F(ServerTest, CanUnloadNowFollowsObjectsLocksAndClassObjectReferences) {
    EXPECT_EQ(server.canUnloadNow(), S_OK);

    ComPtr<IClassFactory> factory = classObject();
    EXPECT_EQ(server.canUnloadNow(), S_FALSE) << "a client holds the class object";

    ComPtr<ITarvex> tarvex;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_PPV_ARGS(&tarvex)), S_OK);
    EXPECT_EQ(factory->LockServer(TRUE), S_OK);
    // With the class object and the instance both released, the LockServer count is the one thing
    // left to hold the module.
    factory.Reset();
    tarvex.Reset();
    EXPECT_EQ(server.canUnloadNow(), S_FALSE) << "LockServer(TRUE) is outstanding";

    // Undoing the lock takes a fresh class object reference, which is a lock of its own until the
    // Reset below.
    factory = classObject();
    EXPECT_EQ(factory->LockServer(FALSE), S_OK);
    factory.Reset();
    EXPECT_EQ(server.canUnloadNow(), S_OK);
}

TEST_F(ServerTest, ManyObjectsLeaveTheLockCountAtZero) {
    ComPtr<IClassFactory> factory = classObject();
    std::vector<ComPtr<ITarvex>> objects(500);
    for (auto& object : objects)
        ASSERT_EQ(factory->CreateInstance(nullptr, IID_PPV_ARGS(&object)), S_OK);
    for (auto& object : objects) {
        // Each query adds a reference to an existing object and drops it again; this must not
        // shift the module's count, which goes by objects.
        ComPtr<IDispatch> dispatch;
        ASSERT_EQ(object.As(&dispatch), S_OK);
    }
    // Once the class object is released, the S_FALSE that follows is due to the 500 instances.
    factory.Reset();
    EXPECT_EQ(server.canUnloadNow(), S_FALSE);
    objects.clear();
    EXPECT_EQ(server.canUnloadNow(), S_OK);
}

}  // namespace
