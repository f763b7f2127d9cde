/*
 * Reads version number and description from a file's version resource, and finds the path of a
 * module. Both readers load the whole resource with VersionBlock and then query it; the answers
 * are pointers into that block, so it must live until the text is copied out. An empty text stands
 * for any failure.
 */
#include "ui/win32/FileVersion.h"

#include "base/win32/SystemFunction.h"

#include <vector>

namespace diag {

namespace {

BOOL QueryVersionValue(const void* block, const wchar_t* key, void** value, UINT* length) {
    // Looked up at the first call and kept; without the function each query fails like one for a
    // missing key.
    static const auto verQueryValue = SystemFunction<decltype(&VerQueryValueW)>(L"version.dll", "VerQueryValueW");
    return verQueryValue != nullptr && verQueryValue(block, key, value, length);
}

std::vector<unsigned char> VersionBlock(const std::filesystem::path& file) {
    static const auto sizeOf =
        SystemFunction<decltype(&GetFileVersionInfoSizeW)>(L"version.dll", "GetFileVersionInfoSizeW");
    static const auto infoOf = SystemFunction<decltype(&GetFileVersionInfoW)>(L"version.dll", "GetFileVersionInfoW");
    DWORD ignored = 0;
    // Size 0 covers both missing functions and a file without version data; the test below then
    // ends before infoOf is called.
    const DWORD size = sizeOf != nullptr && infoOf != nullptr ? sizeOf(file.c_str(), &ignored) : 0;
    std::vector<unsigned char> block(size);
    if (size == 0 || !infoOf(file.c_str(), 0, size, block.data())) {
        block.clear();
    }
    return block;
}

}  // namespace

std::wstring FileVersionText(const std::filesystem::path& file) {
    std::vector<unsigned char> block = VersionBlock(file);
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // The key "\" asks for the fixed part of the resource.
    if (block.empty() || !QueryVersionValue(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) ||
        fixed == nullptr) {
        return {};
    }
    return std::to_wstring(HIWORD(fixed->dwFileVersionMS)) + L"." + std::to_wstring(LOWORD(fixed->dwFileVersionMS)) +
           L"." + std::to_wstring(HIWORD(fixed->dwFileVersionLS)) + L"." +
           std::to_wstring(LOWORD(fixed->dwFileVersionLS));
}

std::wstring FileDescriptionText(const std::filesystem::path& file) {
    std::vector<unsigned char> block = VersionBlock(file);
    struct Translation {
        WORD language;
        WORD codePage;
    }* translations = nullptr;
    UINT length = 0;
    // The length is in bytes; the last test makes sure that at least one whole pair is there. Only
    // the first pair is used.
    if (block.empty() ||
        !QueryVersionValue(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translations),
                           &length) ||
        length < sizeof(Translation)) {
        return {};
    }
    wchar_t key[64];
    // Four hex digits each, with leading zeros, as the resource names its string tables: 0x0409
    // and 0x04b0 give "040904b0".
    swprintf(key, 64, L"\\StringFileInfo\\%04x%04x\\FileDescription", translations->language, translations->codePage);
    wchar_t* text = nullptr;
    if (!QueryVersionValue(block.data(), key, reinterpret_cast<void**>(&text), &length) || text == nullptr) {
        return {};
    }
    // The return value is a copy, made before block is destroyed.
    return text;
}

std::filesystem::path ModulePath(HMODULE module) {
    // Room for long paths, beyond MAX_PATH.
    std::vector<wchar_t> path(32768, L'\0');
    // A null module means the running program; on failure the length is 0 and the path comes out
    // empty.
    const DWORD length = GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
    return std::filesystem::path(std::wstring(path.data(), length));
}

}  // namespace diag
