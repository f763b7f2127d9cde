include(GoogleTest)

# A GoogleTest binary. Natively every case is its own CTest test; a Windows
# binary is one test that runs under Wine (one Wine start per binary).
function(tarvex_add_gtest target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES;LABELS;PROPERTIES" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBRARIES} GTest::gtest GTest::gmock GTest::gtest_main)
  if(WIN32)
    add_test(NAME ${target} COMMAND ${target})
    set_tests_properties(${target} PROPERTIES LABELS "wine;${ARG_LABELS}" ${ARG_PROPERTIES})
  else()
    gtest_discover_tests(${target} PROPERTIES LABELS "native;${ARG_LABELS}" ${ARG_PROPERTIES})
  endif()
endfunction()
