# KADRO_FUZZ: libFuzzer targets (clang 15 or later). Each library's fuzz/*Fuzz.cpp is a fuzzer of
# that name, written to <build>/fuzz/ and linked with its library, whose sources carry libFuzzer's
# edge coverage (kadro_fuzz_targets). scripts/fuzz-smoke builds and runs them.
include_guard(GLOBAL)
option(KADRO_FUZZ "Build the libFuzzer targets (needs clang)" OFF)

# Clang 15 and later place coverage in coroutines too; clang 14 fails on it there (and does not build
# the sanitized foundation library), so it builds no fuzzers.
set(KADRO_FUZZ_ACTIVE OFF)
if(KADRO_FUZZ)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 15)
    set(KADRO_FUZZ_ACTIVE ON)
  else()
    message(STATUS "KADRO_FUZZ needs clang 15 or later; no fuzz targets for ${CMAKE_CXX_COMPILER_ID} "
                   "${CMAKE_CXX_COMPILER_VERSION}")
  endif()
endif()

# kadro_fuzz_targets(LIBRARY [LINK libs...]): with KADRO_FUZZ and clang, LIBRARY gets edge coverage
# and each LIBRARY/fuzz/*Fuzz.cpp becomes a fuzzer linking LIBRARY and LINK.
function(kadro_fuzz_targets library)
  if(NOT KADRO_FUZZ_ACTIVE)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "LINK" ${ARGN})
  # Edge counters guide the fuzzer through the library. pc-table as -fsanitize=fuzzer adds it to the
  # fuzzer itself: libFuzzer refuses a mix.
  target_compile_options(${library} PRIVATE -fsanitize-coverage=inline-8bit-counters,pc-table,trace-cmp)
  file(GLOB fuzzers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/*Fuzz.cpp)
  foreach(source ${fuzzers})
    get_filename_component(name ${source} NAME_WE)
    add_executable(${name} ${source})
    target_link_libraries(${name} PRIVATE ${library} ${ARG_LINK})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  endforeach()
endfunction()
