# KADRO_FUZZ: libFuzzer targets (clang only). The container reader's fuzzer is built from the
# reader's own sources, instrumented, without the rest of the library; the facade fuzzer links the
# whole library (see Morvane/CMakeLists.txt).
include_guard(GLOBAL)
option(KADRO_FUZZ "Build the libFuzzer targets (needs clang)" OFF)

if(KADRO_FUZZ)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # Coverage goes on the library where the compiler can place it (Morvane/CMakeLists.txt): clang 14
    # fails on any coverage instrumentation in code with coroutines, clang 15 and later do not.
    # Asio 1.22 looks for clang's old coroutine macro; clang in C++20 mode has the standard ones.
    add_compile_definitions(ASIO_HAS_CO_AWAIT=1)
    file(GLOB reader_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/Morvane/CFB/*.cpp)
    add_executable(CFBReaderFuzz ${CMAKE_SOURCE_DIR}/Morvane/fuzz/CFBReaderFuzz.cpp ${reader_sources}
      ${CMAKE_SOURCE_DIR}/Morvane/Models/AAFParseError.cpp)
    target_include_directories(CFBReaderFuzz PRIVATE ${CMAKE_SOURCE_DIR})
    target_compile_features(CFBReaderFuzz PRIVATE cxx_std_20)
    target_link_libraries(CFBReaderFuzz PRIVATE nlohmann_json::nlohmann_json)
    target_compile_options(CFBReaderFuzz PRIVATE -fsanitize=fuzzer)
    target_link_options(CFBReaderFuzz PRIVATE -fsanitize=fuzzer)
  else()
    message(STATUS "KADRO_FUZZ needs clang; no fuzz targets for ${CMAKE_CXX_COMPILER_ID}")
  endif()
endif()
