include(GoogleTest)

# kadro_library(NAME [NO_PRECOMPILED_HEADER] [LINK libs...] [TEST_LINK libs...] [TEST_PATHS name value...]
#               [SLOW_SUITES suites...])
# A static library made of every .cpp under ${CMAKE_CURRENT_SOURCE_DIR} except tests/ and fuzz/,
# and a gtest executable NAME_tests made of tests/*.cpp whose suites are registered with CTest
# one by one (named "NAME.Suite") under label NAME, so `ctest -j` runs them in parallel.

# The targets above KadroShared compile with its precompiled header (Asio, JSON, common standard
# headers) instead of building their own; a library that uses no Asio says NO_PRECOMPILED_HEADER.
function(kadro_reuse_precompiled_header target)
  if(KADRO_PCH_ACTIVE AND NOT target STREQUAL "KadroShared")
    target_precompile_headers(${target} REUSE_FROM KadroShared)
  endif()
endfunction()

# Test programs compile their own units without optimisation: with the tests' precompiled header built
# alike, a batch takes about a sixth less time than at -O1 and the suites run as fast (their time goes
# to the libraries under test, which keep the build's flags). Empty: the build type's flags.
set(KADRO_TEST_OPTIMIZATION "-O0" CACHE STRING "Optimisation flag of the test programs' own units")
# Under the sanitizers the libraries carry both; the test programs' own units may leave out the
# undefined-behaviour checks, which cost a third of their compile time and guard only test code.
option(KADRO_TEST_UNDEFINED_SANITIZER "Test programs' own units check undefined behaviour too" ON)
set(KADRO_TEST_COMPILE_OPTIONS ${KADRO_TEST_OPTIMIZATION})
if(KADRO_SANITIZE AND NOT KADRO_TEST_UNDEFINED_SANITIZER)
  list(APPEND KADRO_TEST_COMPILE_OPTIONS -fno-sanitize=undefined)
endif()

# A test program's batch of 32 sources under the sanitizers takes up to 4 GB to compile: the
# KADRO_TEST_COMPILE_JOBS pool (empty: none) bounds how many such units compile at once.
set(KADRO_TEST_COMPILE_JOBS "" CACHE STRING "Test-program units compiled at once (empty: no bound)")
if(KADRO_TEST_COMPILE_JOBS)
  set_property(GLOBAL APPEND PROPERTY JOB_POOLS kadro_test_compile=${KADRO_TEST_COMPILE_JOBS})
endif()

# kadro_test_program(TARGET): a test program's flags, and the tests' precompiled header (the shared one
# with GoogleTest and GoogleMock, built with the test programs' flags in KadroShared/CMakeLists.txt).
function(kadro_test_program target)
  target_compile_options(${target} PRIVATE ${KADRO_TEST_COMPILE_OPTIONS})
  if(KADRO_PCH_ACTIVE)
    target_precompile_headers(${target} REUSE_FROM KadroTestingPch)
  endif()
  if(KADRO_TEST_UNITY_BATCH)
    set_target_properties(${target} PROPERTIES UNITY_BUILD_BATCH_SIZE ${KADRO_TEST_UNITY_BATCH})
  endif()
  if(KADRO_TEST_COMPILE_JOBS)
    set_target_properties(${target} PROPERTIES JOB_POOL_COMPILE kadro_test_compile)
  endif()
endfunction()

# kadro_test_paths(TARGET [name value]...): generates the source that defines the build's paths for a
# test program (KadroShared/Testing/BuildPaths.h), sourceDir and corpusDir and the pairs given. Paths
# stay out of compile lines, so a test unit compiles alike (and hits the compiler cache) in any checkout.
function(kadro_test_paths target)
  set(body "namespace kadro::testing::build {\n")
  string(APPEND body "extern const char* const sourceDir = \"${CMAKE_SOURCE_DIR}\";\n")
  string(APPEND body "extern const char* const corpusDir = \"${CMAKE_SOURCE_DIR}/../shared/corpus\";\n")
  set(pairs ${ARGN})
  while(pairs)
    list(POP_FRONT pairs name value)
    string(APPEND body "extern const char* const ${name} = \"${value}\";\n")
  endwhile()
  string(APPEND body "}\n")
  set(file ${CMAKE_CURRENT_BINARY_DIR}/${target}_BuildPaths.cpp)
  file(GENERATE OUTPUT ${file} CONTENT "${body}")
  target_sources(${target} PRIVATE ${file})
  set_source_files_properties(${file} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# kadro_test_suites(TARGET LABEL [SLOW suites...] [ISOLATED suites...]): registers one CTest test per
# GoogleTest suite of TARGET, named "LABEL.Suite" and labelled LABEL, listed when CTest runs
# (cmake/KadroSuiteList.cmake), not when it builds. `ctest -R 'Morvane.Writer'` runs one suite; the
# program's --gtest_filter runs one case. SLOW suites start first when CTest has no timings of its own
# yet (a fresh build folder), so a long suite does not start last and hold up the end of a parallel run.
# ISOLATED suites register one test per case ("LABEL.Suite.Case"), each in a fresh process.
function(kadro_test_suites target label)
  cmake_parse_arguments(ARG "" "" "SLOW;ISOLATED" ${ARGN})
  set(base "${CMAKE_CURRENT_BINARY_DIR}/${target}")
  file(GENERATE OUTPUT "${base}_suites_include.cmake" CONTENT
"if(EXISTS [==[$<TARGET_FILE:${target}>]==])
  set(KADRO_SUITES_EXECUTABLE [==[$<TARGET_FILE:${target}>]==])
  set(KADRO_SUITES_DIRECTORY [==[${CMAKE_CURRENT_BINARY_DIR}]==])
  set(KADRO_SUITES_FILE [==[${base}_suites.cmake]==])
  set(KADRO_SUITES_PREFIX [==[${label}.]==])
  set(KADRO_SUITES_LABEL [==[${label}]==])
  set(KADRO_SUITES_TIMEOUT 900)
  set(KADRO_SUITES_SLOW [==[${ARG_SLOW}]==])
  set(KADRO_SUITES_ISOLATED [==[${ARG_ISOLATED}]==])
  set(KADRO_SUITES_SETTINGS [==[${base}_suites_include.cmake]==])
  include([==[${PROJECT_SOURCE_DIR}/cmake/KadroSuiteList.cmake]==])
else()
  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_suites_include.cmake")
endfunction()

function(kadro_library name)
  cmake_parse_arguments(ARG "NO_PRECOMPILED_HEADER" "" "LINK;TEST_LINK;TEST_PATHS;SLOW_SUITES" ${ARGN})
  # Matched inside the library's folder only, so a checkout whose own path has such a folder builds alike.
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "(^|/)(tests|fuzz)/")
  list(TRANSFORM sources PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LINK})
  if(NOT ARG_NO_PRECOMPILED_HEADER)
    kadro_reuse_precompiled_header(${name})
  endif()

  file(GLOB_RECURSE test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(test_sources)
    add_executable(${name}_tests ${test_sources})
    target_link_libraries(${name}_tests PRIVATE ${name} ${ARG_TEST_LINK} GTest::gtest GTest::gmock GTest::gtest_main)
    if(ARG_NO_PRECOMPILED_HEADER)
      target_compile_options(${name}_tests PRIVATE ${KADRO_TEST_COMPILE_OPTIONS})
    else()
      kadro_test_program(${name}_tests)
    endif()
    kadro_test_paths(${name}_tests ${ARG_TEST_PATHS})
    kadro_test_suites(${name}_tests ${name} SLOW ${ARG_SLOW_SUITES})
  endif()
endfunction()

# kadro_test_support(NAME OF LIBRARY [LINK libs...]): the folder LIBRARY/NAME as a test-support library
# of its own that other libraries' tests link by name, never part of LIBRARY: a static library of its
# .cpp files, or header-only when it has none.
function(kadro_test_support name)
  cmake_parse_arguments(ARG "" "OF" "LINK" ${ARGN})
  get_target_property(library_sources ${ARG_OF} SOURCES)
  list(FILTER library_sources EXCLUDE REGEX "/${name}/")
  set_property(TARGET ${ARG_OF} PROPERTY SOURCES ${library_sources})
  file(GLOB support_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
  if(support_sources)
    add_library(${name} STATIC ${support_sources})
    target_link_libraries(${name} PUBLIC ${ARG_OF} ${ARG_LINK})
    kadro_reuse_precompiled_header(${name})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARG_OF} ${ARG_LINK})
  endif()
endfunction()
