// version_check FILE [--program] NAME=VALUE...: checks the version resource of FILE. The fixed
// file and product versions must equal the FileVersion and ProductVersion given; every NAME
// is a string of the first translation the file lists. With --program, the manifest must ask for
// the common controls 6 and per-monitor (v2) DPI awareness with the system's as the fallback. Prints each mismatch;
// exit code 0 when none.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Counted by fail() instead of stopping at the first mismatch, so one run reports them all; wmain
// turns the count into the exit code.
int g_failures = 0;

void fail(const std::wstring& what) {
    std::fwprintf(stderr, L"%ls\n", what.c_str());
    ++g_failures;
}

std::wstring versionText(DWORD high, DWORD low) {
    return std::to_wstring(HIWORD(high)) + L"." + std::to_wstring(LOWORD(high)) + L"." + std::to_wstring(HIWORD(low)) +
           L"." + std::to_wstring(LOWORD(low));
}

// Empty both when the file has no version resource and when reading it fails; wmain stops on that
// before anything queries the block.
std::vector<BYTE> readVersionBlock(const std::wstring& file) {
    DWORD ignored = 0;
    std::vector<BYTE> block(GetFileVersionInfoSizeW(file.c_str(), &ignored));
    if (block.empty() || !GetFileVersionInfoW(file.c_str(), 0, block.size(), block.data()))
        return {};
    return block;
}

// The string block of the first translation the file lists, e.g. "\\StringFileInfo\\040904B0\\";
// empty when it lists none.
std::wstring stringBlockPath(const std::vector<BYTE>& block) {
    const WORD* translation = nullptr;
    UINT length = 0;
    // The query returns a pointer into the block, not a copy. Its length is in bytes here, and one
    // translation takes two WORDs: the language, then the code page.
    if (!VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation",
                        reinterpret_cast<void**>(const_cast<WORD**>(&translation)), &length) ||
        length < 2 * sizeof(WORD))
        return L"";
    wchar_t path[64];
    // The zero padding matters, as the block's name has four hex digits for each part: 0x0409 and
    // 0x04B0 give "040904B0".
    swprintf(path, 64, L"\\StringFileInfo\\%04X%04X\\", translation[0], translation[1]);
    return path;
}

// Compares the whole text exactly, case included. A string that is absent is reported as missing,
// not as a mismatch with an empty one.
void checkString(const std::vector<BYTE>& block, const std::wstring& stringBlock, const std::wstring& name,
                 const std::wstring& expected) {
    wchar_t* value = nullptr;
    UINT length = 0;
    const std::wstring path = stringBlock + name;
    if (!VerQueryValueW(block.data(), path.c_str(), reinterpret_cast<void**>(&value), &length))
        return fail(name + L": missing");
    if (expected != value)
        fail(name + L": \"" + value + L"\", expected \"" + expected + L"\"");
}

void checkFixed(const std::vector<BYTE>& block, const std::wstring& fileVersion, const std::wstring& productVersion) {
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length))
        return fail(L"fixed version information: missing");
    const std::wstring file = versionText(fixed->dwFileVersionMS, fixed->dwFileVersionLS);
    const std::wstring product = versionText(fixed->dwProductVersionMS, fixed->dwProductVersionLS);
    if (!fileVersion.empty() && file != fileVersion)
        fail(L"fixed file version " + file + L", expected " + fileVersion);
    if (!productVersion.empty() && product != productVersion)
        fail(L"fixed product version " + product + L", expected " + productVersion);
}

void checkManifest(const std::wstring& file) {
    // Mapped as data only, so none of the file's code runs.
    HMODULE module = LoadLibraryExW(file.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!module)
        return fail(L"cannot open the file's resources");
    HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    std::string manifest;
    if (resource) {
        const char* data = static_cast<const char*>(LockResource(LoadResource(module, resource)));
        // Copied with its explicit size, as resource data need not end in a null, and before
        // FreeLibrary, which unmaps the memory data points into.
        manifest.assign(data, SizeofResource(module, resource));
    }
    FreeLibrary(module);
    if (manifest.empty())
        return fail(L"manifest: missing");
    // These are searched as literal text, not parsed as XML: a manifest with the same meaning but
    // other spacing or attribute order counts as lacking them.
    for (const char* part : {"\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"", ">true/pm</dpiAware>",
                             ">PerMonitorV2, system</dpiAwareness>"}) {
        if (manifest.find(part) == std::string::npos)
            fail(L"manifest: lacks " + std::wstring(part, part + strlen(part)));
    }
}

}  // namespace

// Returns 2 for a wrong command line and 1 for a failed check. A malformed argument ends the run
// at once, though mismatches of the arguments before it have been printed by then.
int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        std::fwprintf(stderr, L"usage: version_check FILE [--program] NAME=VALUE...\n");
        return 2;
    }
    const std::wstring file = argv[1];
    const std::vector<BYTE> block = readVersionBlock(file);
    if (block.empty()) {
        std::fwprintf(stderr, L"%ls: no version resource\n", file.c_str());
        return 1;
    }
    const std::wstring stringBlock = stringBlockPath(block);
    if (stringBlock.empty()) {
        std::fwprintf(stderr, L"%ls: the version resource lists no translation\n", file.c_str());
        return 1;
    }
    std::wstring fileVersion, productVersion;
    for (int i = 2; i < argc; ++i) {
        const std::wstring argument = argv[i];
        if (argument == L"--program") {
            checkManifest(file);
            continue;
        }
        // Splits at the first "=", so a value may contain more of them: "Comments=a=b" expects
        // "a=b".
        const size_t equals = argument.find(L'=');
        if (equals == std::wstring::npos) {
            std::fwprintf(stderr, L"not NAME=VALUE: %ls\n", argument.c_str());
            return 2;
        }
        const std::wstring name = argument.substr(0, equals), value = argument.substr(equals + 1);
        // The two versions are kept for checkFixed and still go through checkString below, so the
        // same text must stand in the string block and in the fixed information.
        if (name == L"FileVersion")
            fileVersion = value;
        if (name == L"ProductVersion")
            productVersion = value;
        checkString(block, stringBlock, name, value);
    }
    // Runs after the loop because the versions may come anywhere among the arguments.
    checkFixed(block, fileVersion, productVersion);
    if (g_failures == 0)
        std::wprintf(L"%ls: version information as expected\n", file.c_str());
    return g_failures == 0 ? 0 : 1;
}
