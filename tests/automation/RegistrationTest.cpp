// Registration in the registry of the Wine prefix: the exact entries after one and after
// two registrations, stale entries, and what unregistering leaves.
#include "ServerModule.h"
#include "TarvexAuto.h"
#include "TarvexAutoAppId.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// A GUID in registry form has 38 characters, braces and hyphens included, so 39 leaves exactly the
// place for the terminating NUL. StringFromGUID2 returns 0 if the buffer is any smaller.
std::wstring GuidText(REFGUID guid) {
    wchar_t text[39];
    StringFromGUID2(guid, text, 39);
    return text;
}

// Constants at namespace scope are initialized in the order of their definition: kClassKey must
// stay below kClsid, and kOwnKeys below the strings it joins, or they would be built from strings
// not yet constructed.
const std::wstring kAppId = GuidText(APPID_TarvexAuto);
const std::wstring kClsid = GuidText(CLSID_Tarvex);
const std::wstring kLibId = GuidText(LIBID_TarvexAutoLib);
const std::wstring kClassKey = L"CLSID\\" + kClsid;

// The keys that the server owns, each with everything below it.
const std::wstring kOwnKeys[] = {L"AppID\\" + kAppId, L"AppID\\TarvexAuto.DLL", L"TarvexAuto.Tarvex.1",
                                 L"TarvexAuto.Tarvex", kClassKey};

// A failure to open counts as absence whatever its cause, so a key that exists but denies reading
// also gives false.
bool KeyExists(const std::wstring& path) {
    HKEY key;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// Creates missing parents along the path and opens the key if it is already there, leaving its
// other values alone. With neither name nor data the key stays bare; a null name with data sets
// the default value.
void CreateKey(const std::wstring& path, const wchar_t* valueName = nullptr, const std::wstring& data = L"") {
    HKEY key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // The registry counts REG_SZ data in bytes with the NUL included: L"old" is 4 characters, thus
    // 8 bytes.
    if (valueName || !data.empty())
        RegSetValueExW(key, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                       (data.size() + 1) * sizeof(wchar_t));
    RegCloseKey(key);
}

// "key" for a key, "key|name=data" for each of its values ("@" names the default value).
void Collect(const std::wstring& path, std::set<std::wstring>* entries) {
    HKEY key;
    // An absent key adds nothing, which is how a fully removed server comes out as an empty set.
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return;
    entries->insert(path);
    for (DWORD i = 0;; ++i) {
        wchar_t name[256];
        // RegEnumValueW takes the capacity here and overwrites it with the length found, so it has
        // to be set anew in each round.
        DWORD nameLength = 256, type = 0;
        BYTE data[1024] = {};
        // The last two bytes of the zeroed buffer are withheld from the call (1024 - 2 = 1022), so
        // the data ends in a NUL even if the stored string has none.
        DWORD dataLength = sizeof data - sizeof(wchar_t);
        if (RegEnumValueW(key, i, name, &nameLength, nullptr, &type, data, &dataLength) != ERROR_SUCCESS)
            break;
        EXPECT_EQ(type, static_cast<DWORD>(REG_SZ)) << path;
        entries->insert(path + L"|" + (nameLength ? name : L"@") + L"=" + reinterpret_cast<wchar_t*>(data));
    }
    for (DWORD i = 0;; ++i) {
        wchar_t name[256];
        DWORD nameLength = 256;
        if (RegEnumKeyExW(key, i, name, &nameLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        // The recursion passes the full path below HKEY_CLASSES_ROOT, so entries from different
        // levels stay distinct in the one set.
        Collect(path + L"\\" + name, entries);
    }
    RegCloseKey(key);
}

// The set sorts the entries, which makes comparisons independent of the order in which the
// registry enumerates them.
std::set<std::wstring> OwnEntries() {
    std::set<std::wstring> entries;
    for (const std::wstring& key : kOwnKeys)
        Collect(key, &entries);
    return entries;
}

class RegistrationTest : public ::testing::Test {
protected:
    // Whatever an earlier run left, each test starts without any entry of the server.
    void SetUp() override {
        // The result is ignored because there may be nothing to unregister. The trees are then
        // deleted outright, since unregistering keeps keys that hold additions, such as those the
        // test of foreign additions leaves behind.
        server.unregisterServer();
        for (const std::wstring& key : kOwnKeys)
            RegDeleteTreeW(HKEY_CLASSES_ROOT, key.c_str());
        // The type library key is not in kOwnKeys, so neither the loop above nor the check below
        // covers it.
        RegDeleteTreeW(HKEY_CLASSES_ROOT, (L"TypeLib\\" + kLibId).c_str());
        ASSERT_TRUE(OwnEntries().empty());
    }

    std::set<std::wstring> expectedEntries() const {
        // The comparison is for equality, so a key listed without values, such as Programmable,
        // must have none, and an extra subkey or value anywhere below the own keys fails the test.
        return {
            L"AppID\\" + kAppId,
            L"AppID\\" + kAppId + L"|@=TarvexAuto",
            L"AppID\\TarvexAuto.DLL",
            L"AppID\\TarvexAuto.DLL|AppID=" + kAppId,
            L"TarvexAuto.Tarvex.1",
            L"TarvexAuto.Tarvex.1|@=Tarvex Class",
            L"TarvexAuto.Tarvex.1\\CLSID",
            L"TarvexAuto.Tarvex.1\\CLSID|@=" + kClsid,
            L"TarvexAuto.Tarvex",
            L"TarvexAuto.Tarvex|@=Tarvex Class",
            L"TarvexAuto.Tarvex\\CLSID",
            L"TarvexAuto.Tarvex\\CLSID|@=" + kClsid,
            L"TarvexAuto.Tarvex\\CurVer",
            L"TarvexAuto.Tarvex\\CurVer|@=TarvexAuto.Tarvex.1",
            kClassKey,
            kClassKey + L"|@=Tarvex Class",
            kClassKey + L"|AppID=" + kAppId,
            kClassKey + L"\\ProgID",
            kClassKey + L"\\ProgID|@=TarvexAuto.Tarvex.1",
            kClassKey + L"\\VersionIndependentProgID",
            kClassKey + L"\\VersionIndependentProgID|@=TarvexAuto.Tarvex",
            kClassKey + L"\\Programmable",
            kClassKey + L"\\InprocServer32",
            kClassKey + L"\\InprocServer32|@=" + server.path(),
            kClassKey + L"\\InprocServer32|ThreadingModel=Apartment",
            kClassKey + L"\\TypeLib",
            kClassKey + L"\\TypeLib|@=" + kLibId,
        };
    }

    // Members are destroyed in reverse order: the DLL is released while the apartment still
    // exists.
    Apartment apartment;
    ServerModule server;
};

// One entry per line makes a failed comparison show up as a readable difference, and an empty set
// gives the empty string that the unregistering test compares with.
std::string Narrow(const std::set<std::wstring>& entries) {
    std::string text;
    for (const std::wstring& entry : entries)
        text += std::string(entry.begin(), entry.end()) + "\n";
    return text;
}

TEST_F(RegistrationTest, WritesExactlyTheTableOnceAndTwice) {
    ASSERT_EQ(server.registerServer(), S_OK);
    EXPECT_EQ(Narrow(OwnEntries()), Narrow(expectedEntries()));
    // The second call meets keys that already exist; it must neither fail nor add or lose an
    // entry.
    ASSERT_EQ(server.registerServer(), S_OK);
    EXPECT_EQ(Narrow(OwnEntries()), Narrow(expectedEntries()));
}

TEST_F(RegistrationTest, RegistersTheTypeLibrary) {
    ASSERT_EQ(server.registerServer(), S_OK);
    ITypeLib* library = nullptr;
    // LoadRegTypeLib finds the library through the registry, so this covers the type library
    // entries that OwnEntries leaves out.
    ASSERT_EQ(LoadRegTypeLib(LIBID_TarvexAutoLib, 1, 0, LOCALE_NEUTRAL, &library), S_OK);
    library->Release();
}

TEST_F(RegistrationTest, RegistrationDropsStaleEntriesOfTheClassKey) {
    // Three kinds of leftovers: a named value, a subkey that registration does not write, and a
    // subkey beneath one that it does write. Registration that merely overwrote its own values
    // would leave them in place.
    CreateKey(kClassKey, L"Stale", L"old");
    CreateKey(kClassKey + L"\\LocalServer32", nullptr, L"C:\\old\\server.exe");
    CreateKey(kClassKey + L"\\Programmable\\Stale");
    ASSERT_EQ(server.registerServer(), S_OK);
    EXPECT_EQ(Narrow(OwnEntries()), Narrow(expectedEntries()));
}

TEST_F(RegistrationTest, UnregisteringRemovesEverythingButTheParentKeys) {
    ASSERT_EQ(server.registerServer(), S_OK);
    ASSERT_EQ(server.unregisterServer(), S_OK);
    EXPECT_EQ(Narrow(OwnEntries()), "");
    // AppID and CLSID are shared by all registered servers, so removing them would break the
    // others.
    EXPECT_TRUE(KeyExists(L"AppID"));
    EXPECT_TRUE(KeyExists(L"CLSID"));
    EXPECT_FALSE(KeyExists(L"TypeLib\\" + kLibId));
    ITypeLib* library = nullptr;
    EXPECT_NE(LoadRegTypeLib(LIBID_TarvexAutoLib, 1, 0, LOCALE_NEUTRAL, &library), S_OK);

    EXPECT_EQ(server.unregisterServer(), S_OK) << "unregistering twice is no failure";
}

TEST_F(RegistrationTest, UnregisteringKeepsKeysThatOthersAddedTo) {
    ASSERT_EQ(server.registerServer(), S_OK);
    // The additions are a subkey, a value and a subkey of the class key. The first two keep their
    // keys alive, though stripped of what the server wrote: TarvexAuto.Tarvex loses its default
    // value, CLSID and CurVer. The class key goes with its whole tree, including the foreign
    // subkey.
    CreateKey(L"TarvexAuto.Tarvex\\Insertable");
    CreateKey(L"AppID\\TarvexAuto.DLL", L"RunAs", L"Interactive User");
    CreateKey(kClassKey + L"\\Implemented Categories");
    ASSERT_EQ(server.unregisterServer(), S_OK);
    EXPECT_EQ(Narrow(OwnEntries()), Narrow({L"AppID\\TarvexAuto.DLL", L"AppID\\TarvexAuto.DLL|RunAs=Interactive User",
                                            L"TarvexAuto.Tarvex", L"TarvexAuto.Tarvex\\Insertable"}));
}

TEST_F(RegistrationTest, RestoresTheCallersThreadLocale) {
    const LCID german = MAKELCID(MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN), SORT_DEFAULT);
    const LCID previous = GetThreadLocale();
    ASSERT_TRUE(SetThreadLocale(german));
    EXPECT_EQ(server.registerServer(), S_OK);
    EXPECT_EQ(GetThreadLocale(), german);
    EXPECT_EQ(server.unregisterServer(), S_OK);
    EXPECT_EQ(GetThreadLocale(), german);
    // The locale belongs to the thread, which the tests that follow share.
    SetThreadLocale(previous);
}

}  // namespace
