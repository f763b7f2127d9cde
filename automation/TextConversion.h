// Text between the library (8-bit, ANSI code page of the calling thread) and Automation (BSTR).
#pragma once

#include <windows.h>

#include <oleauto.h>

#include <cstddef>
#include <memory>

// A new BSTR from at most maxBytes of 8-bit text, up to its first NUL; null when out of memory.
BSTR AnsiToBstr(const char* text, std::size_t maxBytes);

// The 8-bit copy of a BSTR, NUL-terminated, when the code page carries it exactly.
// E_INVALIDARG for a text that holds a NUL or a character the code page lacks (which a
// best fit or the default character would turn into another text); E_OUTOFMEMORY.
HRESULT BstrToAnsi(BSTR text, std::unique_ptr<char[]>* result);
