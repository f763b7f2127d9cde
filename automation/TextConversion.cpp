#include "TextConversion.h"

#include <cstring>
#include <new>

BSTR AnsiToBstr(const char* text, std::size_t maxBytes)
{
    const void* nul = std::memchr(text, '\0', maxBytes);
    const int bytes = static_cast<int>(nul ? static_cast<const char*>(nul) - text : maxBytes);
    const int chars = MultiByteToWideChar(CP_THREAD_ACP, 0, text, bytes, nullptr, 0);
    BSTR result = SysAllocStringLen(nullptr, chars);
    if (result && chars > 0)
        MultiByteToWideChar(CP_THREAD_ACP, 0, text, bytes, result, chars);
    return result;
}

std::unique_ptr<char[]> BstrToAnsi(BSTR text)
{
    const UINT chars = SysStringLen(text);
    const std::size_t size = 2 * static_cast<std::size_t>(chars) + 2;
    std::unique_ptr<char[]> result(new (std::nothrow) char[size]);
    if (!result)
        return result;
    const int written = chars == 0 ? 0
        : WideCharToMultiByte(CP_THREAD_ACP, 0, text, static_cast<int>(chars), result.get(),
                              static_cast<int>(size - 1), nullptr, nullptr);
    result[written] = '\0';
    return result;
}
