# The layers of tarvexdiag, each a library that links only the layers below it.
# A layer's headers are reached through a folder of the build tree that holds only
# that layer's source folder (a link to it), handed on with the library: code sees
# the headers of its own layer and of those it links, so an include that runs
# upward names no file and the build fails there.
set(TARVEX_LAYER_ROOT ${CMAKE_BINARY_DIR}/layers)

# tarvex_expose(target PATH path): the file or folder at path (relative to the source
# root, as includes spell it) becomes reachable for target and whatever links it.
function(tarvex_expose target)
  cmake_parse_arguments(ARG "" "PATH" "" ${ARGN})
  set(root ${TARVEX_LAYER_ROOT}/${target})
  set(link ${root}/${ARG_PATH})
  get_filename_component(parent ${link} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT IS_SYMLINK ${link})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${ARG_PATH} ${link} SYMBOLIC)
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()

# tarvex_layer(target FOLDER folder SOURCES ... LINKS ...): the static library of one
# folder of tarvexdiag, which exposes that folder and links the given lower layers.
function(tarvex_layer target)
  cmake_parse_arguments(ARG "" "FOLDER" "SOURCES;LINKS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  tarvex_expose(${target} PATH ${ARG_FOLDER})
  target_link_libraries(${target} PUBLIC ${ARG_LINKS})
endfunction()
