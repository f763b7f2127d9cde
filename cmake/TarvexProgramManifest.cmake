# tarvex_program_manifest(target DESCRIPTION text): embeds the programs' one manifest (common
# controls 6 for visual styles, per-monitor DPI awareness (v2, the system's as the fallback), no elevation) with the target's own name.
function(tarvex_program_manifest target)
  cmake_parse_arguments(ARG "" "DESCRIPTION" "" ${ARGN})
  if(NOT ARG_DESCRIPTION)
    message(FATAL_ERROR "tarvex_program_manifest(${target}): DESCRIPTION is missing")
  endif()
  set(manifest_description ${ARG_DESCRIPTION})
  set(folder ${CMAKE_BINARY_DIR}/manifest)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/TarvexProgram.manifest.in ${folder}/${target}.manifest @ONLY)
  file(CONFIGURE OUTPUT ${folder}/${target}_manifest.rc
    CONTENT "// The manifest of @target@, generated from the programs' template.\n1 24 \"${folder}/${target}.manifest\"\n"
    @ONLY)
  set_source_files_properties(${folder}/${target}_manifest.rc PROPERTIES
    OBJECT_DEPENDS ${folder}/${target}.manifest)
  target_sources(${target} PRIVATE ${folder}/${target}_manifest.rc)
endfunction()
