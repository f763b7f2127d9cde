#include "base/RuntimeFailure.h"

namespace diag {

RuntimeFailure LibraryNotFound() { return {"File not found: Tarvex.dll", 53}; }

RuntimeFailure EntryPointNotFound(const char* exportName) {
    return {std::string("Can't find DLL entry point ") + exportName + " in Tarvex.dll", 453};
}

RuntimeFailure Overflow() { return {"Overflow", 6}; }

RuntimeFailure ObjectNotSet() { return {"Object variable or With block variable not set", 91}; }

RuntimeFailure InvalidNodePosition() { return {"Subscript out of range", 9}; }

RuntimeFailure OutOfMemory() { return {"Out of memory", 7}; }

RuntimeFailure InternalError() { return {"Internal error", 51}; }

}  // namespace diag
