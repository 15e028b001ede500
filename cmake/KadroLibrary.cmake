# kadro_library(NAME [NO_PRECOMPILED_HEADER] [LINK libs...] [TEST_LINK libs...])
# A static library made of every .cpp under ${CMAKE_CURRENT_SOURCE_DIR} except tests/,
# and a gtest executable NAME_tests made of tests/*.cpp whose cases are registered with CTest
# one by one (named "NAME.Suite.Case") under label NAME, so `ctest -j` runs them in parallel.
include(GoogleTest)

# The targets above KadroShared compile with its precompiled header (Asio, JSON, common standard
# headers) instead of building their own; a library that uses no Asio says NO_PRECOMPILED_HEADER.
function(kadro_reuse_precompiled_header target)
  if(KADRO_PCH_ACTIVE AND NOT target STREQUAL "KadroShared")
    target_precompile_headers(${target} REUSE_FROM KadroShared)
  endif()
endfunction()

function(kadro_library name)
  cmake_parse_arguments(ARG "NO_PRECOMPILED_HEADER" "" "LINK;TEST_LINK" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/tests/")
  list(FILTER sources EXCLUDE REGEX "/fuzz/")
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
    if(NOT ARG_NO_PRECOMPILED_HEADER)
      kadro_reuse_precompiled_header(${name}_tests)
    endif()
    target_compile_definitions(${name}_tests PRIVATE
      KADRO_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
      KADRO_CORPUS_DIR="${CMAKE_SOURCE_DIR}/../shared/corpus")
    # Cases are listed when the tests run, not when they build.
    gtest_discover_tests(${name}_tests
      TEST_PREFIX "${name}."
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      PROPERTIES LABELS ${name} TIMEOUT 900 ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
endfunction()
