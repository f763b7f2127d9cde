# The 64-bit clients (cmake/win64) as a sub-build with the x86-64 compiler; their programs go
# to bin64, apart from the 32-bit ones, as only the wine64 loader may start them.
include(ExternalProject)
set(TARVEX_BIN64 ${CMAKE_BINARY_DIR}/bin64 CACHE INTERNAL "The 64-bit client programs")
get_target_property(generated tarvex_auto_idl INTERFACE_INCLUDE_DIRECTORIES)
ExternalProject_Add(tarvex_win64_clients
  SOURCE_DIR ${CMAKE_SOURCE_DIR}/cmake/win64
  BINARY_DIR ${CMAKE_BINARY_DIR}/win64
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
             -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/mingw-x86_64.cmake
             -DCMAKE_RUNTIME_OUTPUT_DIRECTORY=${TARVEX_BIN64}
             -DTARVEX_SOURCE_DIR=${CMAKE_SOURCE_DIR} -DTARVEX_AUTO_GENERATED=${generated}
  INSTALL_COMMAND ""
  # Its own ninja decides what is out of date.
  BUILD_ALWAYS ON
  DEPENDS tarvex_auto_idl)
