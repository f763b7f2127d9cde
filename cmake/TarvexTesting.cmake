include(GoogleTest)

# Parameterised cases are named by tests/support/CaseName.h, which every test binary reaches.
add_library(tarvex_case_names INTERFACE)
target_include_directories(tarvex_case_names INTERFACE ${CMAKE_SOURCE_DIR}/tests)

# A GoogleTest binary. Natively every case is its own CTest test; a Windows
# binary is one test that runs under Wine (one Wine start per binary).
function(tarvex_add_gtest target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES;LABELS;PROPERTIES" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBRARIES} tarvex_case_names GTest::gtest GTest::gmock GTest::gtest_main)
  if(WIN32)
    add_test(NAME ${target} COMMAND ${target})
    set_tests_properties(${target} PROPERTIES LABELS "wine;${ARG_LABELS}" ${ARG_PROPERTIES})
  else()
    # The labels go on the folder, which hands them to every test found in the binary:
    # a list in the discovered tests' properties would be split into other properties.
    set_property(DIRECTORY APPEND PROPERTY LABELS native ${ARG_LABELS})
    # A case keeps the name its test binary gives it, never its parameter's printed bytes.
    if(ARG_PROPERTIES)
      gtest_discover_tests(${target} NO_PRETTY_VALUES PROPERTIES ${ARG_PROPERTIES})
    else()
      gtest_discover_tests(${target} NO_PRETTY_VALUES)
    endif()
  endif()
endfunction()
