// Text between the library (8-bit, ANSI code page of the calling thread) and Automation (BSTR).
#pragma once

#include <windows.h>

#include <oleauto.h>

#include <cstddef>
#include <memory>

// A new BSTR from at most maxBytes of 8-bit text, up to its first NUL; null when out of memory.
BSTR AnsiToBstr(const char* text, std::size_t maxBytes);

// Whether a BSTR reads as all it holds: a whole number of UTF-16 units (one of an odd byte
// length, as byte-string functions such as VBScript's ChrB make, loses its last byte to
// every reading by characters) and no NUL (text is read up to its first NUL). Null is
// the empty text.
bool IsWholeText(BSTR text);

// The 8-bit copy of a BSTR, NUL-terminated, when the code page carries it exactly.
// E_INVALIDARG for a text that is not whole or holds a character the code page lacks
// (which a best fit or the default character would turn into another text); E_OUTOFMEMORY.
HRESULT BstrToAnsi(BSTR text, std::unique_ptr<char[]>* result);
