#include "TextConversion.h"

#include <cstring>
#include <cwchar>
#include <new>

namespace {

// Whether the 8-bit text reads back as exactly the characters it was made from: the one
// test that holds for every code page (UTF-8 allows no conversion flags to ask for it).
HRESULT ReadsBackAs(const char* ansi, int bytes, const wchar_t* text, int chars) {
    if (bytes == 0)
        return chars == 0 ? S_OK : E_INVALIDARG;
    const int back = MultiByteToWideChar(CP_THREAD_ACP, MB_ERR_INVALID_CHARS, ansi, bytes, nullptr, 0);
    if (back != chars)
        return E_INVALIDARG;
    std::unique_ptr<wchar_t[]> wide(new (std::nothrow) wchar_t[chars]);
    if (!wide)
        return E_OUTOFMEMORY;
    MultiByteToWideChar(CP_THREAD_ACP, MB_ERR_INVALID_CHARS, ansi, bytes, wide.get(), chars);
    return std::wmemcmp(wide.get(), text, chars) == 0 ? S_OK : E_INVALIDARG;
}

}  // namespace

BSTR AnsiToBstr(const char* text, std::size_t maxBytes) {
    const void* nul = std::memchr(text, '\0', maxBytes);
    const int bytes = static_cast<int>(nul ? static_cast<const char*>(nul) - text : maxBytes);
    const int chars = bytes == 0 ? 0 : MultiByteToWideChar(CP_THREAD_ACP, 0, text, bytes, nullptr, 0);
    BSTR result = SysAllocStringLen(nullptr, chars);
    if (result && chars > 0)
        MultiByteToWideChar(CP_THREAD_ACP, 0, text, bytes, result, chars);
    return result;
}

bool IsWholeText(BSTR text) {
    const UINT chars = SysStringLen(text);
    return SysStringByteLen(text) % sizeof(OLECHAR) == 0 && (chars == 0 || !std::wmemchr(text, L'\0', chars));
}

HRESULT BstrToAnsi(BSTR text, std::unique_ptr<char[]>* result) {
    // Another name than the caller's: a shorter one, or the first net for a lone byte.
    if (!IsWholeText(text))
        return E_INVALIDARG;
    const int chars = static_cast<int>(SysStringLen(text));
    // Sized by the code page itself: UTF-8 takes up to 3 bytes for one UTF-16 unit.
    const int bytes = chars == 0 ? 0 : WideCharToMultiByte(CP_THREAD_ACP, 0, text, chars, nullptr, 0, nullptr, nullptr);
    if (chars > 0 && bytes == 0)
        return E_INVALIDARG;
    std::unique_ptr<char[]> ansi(new (std::nothrow) char[bytes + 1]);
    if (!ansi)
        return E_OUTOFMEMORY;
    if (bytes > 0)
        WideCharToMultiByte(CP_THREAD_ACP, 0, text, chars, ansi.get(), bytes, nullptr, nullptr);
    ansi[bytes] = '\0';
    const HRESULT hr = ReadsBackAs(ansi.get(), bytes, text, chars);
    if (SUCCEEDED(hr))
        *result = std::move(ansi);
    return hr;
}
