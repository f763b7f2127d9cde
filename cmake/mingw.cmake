# What the mingw-w64 toolchain files share; each sets CMAKE_SYSTEM_PROCESSOR and
# TARVEX_MINGW_TRIPLET first. The posix thread model, for std::thread.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${TARVEX_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TARVEX_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${TARVEX_MINGW_TRIPLET}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${TARVEX_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# No runtime DLLs of the compiler beside our binaries. Sections start at page boundaries in the
# file as well: Wine then maps the image instead of reading all of it into private memory, so only
# the pages a process uses count in its working set.
set(TARVEX_MINGW_LINKER_FLAGS "-static -Wl,--file-alignment,4096")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${TARVEX_MINGW_LINKER_FLAGS}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${TARVEX_MINGW_LINKER_FLAGS}")
