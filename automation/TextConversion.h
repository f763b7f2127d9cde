// Text between the library (8-bit, ANSI code page of the calling thread) and Automation (BSTR).
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <cstddef>
#include <memory>

// A new BSTR from at most maxBytes of 8-bit text, up to its first NUL; null when out of memory.
BSTR AnsiToBstr(const char* text, std::size_t maxBytes);

// 8-bit copy of a BSTR, NUL-terminated, in a buffer of two bytes per character plus two;
// null when out of memory.
std::unique_ptr<char[]> BstrToAnsi(BSTR text);
