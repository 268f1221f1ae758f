# folion_add_test(NAME name SOURCES ... LIBS ...)
# One test program per subsystem; CTest runs each program as one test so that a sanitizer
# build does not pay the start-up cost once per test case.
function(folion_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  folion_target_defaults(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  # Test support headers ("support/Corpus.h").
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    FOLION_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES
    WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
    ENVIRONMENT "FOLION_REGISTRY_DIR=${CMAKE_BINARY_DIR}/test-registry/${name}")
endfunction()
