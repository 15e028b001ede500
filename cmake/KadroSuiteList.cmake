# Run by CTest before the tests (see kadro_test_suites): lists the GoogleTest suites of
# KADRO_SUITES_EXECUTABLE and registers one CTest test per suite, named PREFIX + suite. Each suite runs
# in one process, so a program starts once per suite instead of once per case.
if(NOT EXISTS "${KADRO_SUITES_FILE}" OR NOT "${KADRO_SUITES_FILE}" IS_NEWER_THAN "${KADRO_SUITES_EXECUTABLE}")
  execute_process(COMMAND "${KADRO_SUITES_EXECUTABLE}" --gtest_list_tests
    WORKING_DIRECTORY "${KADRO_SUITES_DIRECTORY}" TIMEOUT 60
    OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "Listing the tests of ${KADRO_SUITES_EXECUTABLE} failed (${result}):\n${listing}${errors}")
  endif()
  set(registrations "")
  string(REPLACE "\n" ";" lines "${listing}")
  foreach(line IN LISTS lines)
    # Suites start a line and end with a dot ("Suite." or "Typed/0.  # TypeParam = ..."); cases are indented.
    if(line MATCHES "^([^ #]+)\\.( .*)?$")
      set(suite "${CMAKE_MATCH_1}")
      set(name "${KADRO_SUITES_PREFIX}${suite}")
      string(APPEND registrations
        "add_test([==[${name}]==] [==[${KADRO_SUITES_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
        "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${KADRO_SUITES_DIRECTORY}]==]"
        " LABELS [==[${KADRO_SUITES_LABEL}]==] TIMEOUT ${KADRO_SUITES_TIMEOUT}"
        " ENVIRONMENT [==[QT_QPA_PLATFORM=offscreen]==])\n")
    endif()
  endforeach()
  file(WRITE "${KADRO_SUITES_FILE}" "${registrations}")
endif()
include("${KADRO_SUITES_FILE}")
