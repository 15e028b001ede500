# Run by CTest before the tests (see kadro_test_suites): lists the GoogleTest suites of
# KADRO_SUITES_EXECUTABLE and registers one CTest test per suite, named PREFIX + suite. Each suite runs
# in one process, so a program starts once per suite instead of once per case. The suites listed in
# KADRO_SUITES_ISOLATED register one test per case instead (PREFIX + suite.case): their cases each need
# a fresh process.

# kadro_suite_test(NAME FILTER SUITE): the registration of one test running the cases of SUITE that
# FILTER matches.
function(kadro_suite_test name filter suite)
  string(CONCAT registration
    "add_test([==[${name}]==] [==[${KADRO_SUITES_EXECUTABLE}]==] [==[--gtest_filter=${filter}]==])\n"
    "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${KADRO_SUITES_DIRECTORY}]==]"
    " LABELS [==[${KADRO_SUITES_LABEL}]==] TIMEOUT ${KADRO_SUITES_TIMEOUT}"
    " ENVIRONMENT [==[QT_QPA_PLATFORM=offscreen]==])\n")
  # Long suites start first while CTest has no timings of its own (a fresh build folder).
  list(FIND KADRO_SUITES_SLOW "${suite}" slow)
  if(NOT slow EQUAL -1)
    string(APPEND registration "set_tests_properties([==[${name}]==] PROPERTIES COST 1000)\n")
  endif()
  string(APPEND registrations "${registration}")
  set(registrations "${registrations}" PARENT_SCOPE)
endfunction()

if(NOT EXISTS "${KADRO_SUITES_FILE}" OR NOT "${KADRO_SUITES_FILE}" IS_NEWER_THAN "${KADRO_SUITES_EXECUTABLE}"
   OR NOT "${KADRO_SUITES_FILE}" IS_NEWER_THAN "${KADRO_SUITES_SETTINGS}")
  execute_process(COMMAND "${KADRO_SUITES_EXECUTABLE}" --gtest_list_tests
    WORKING_DIRECTORY "${KADRO_SUITES_DIRECTORY}" TIMEOUT 60
    OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "Listing the tests of ${KADRO_SUITES_EXECUTABLE} failed (${result}):\n${listing}${errors}")
  endif()
  set(registrations "")
  set(isolated OFF)
  string(REPLACE "\n" ";" lines "${listing}")
  foreach(line IN LISTS lines)
    # Suites start a line and end with a dot ("Suite." or "Typed/0.  # TypeParam = ..."); cases are
    # indented ("  Case" or "  Case/0  # GetParam() = ...").
    if(line MATCHES "^([^ #]+)\\.( .*)?$")
      set(suite "${CMAKE_MATCH_1}")
      list(FIND KADRO_SUITES_ISOLATED "${suite}" found)
      if(found EQUAL -1)
        set(isolated OFF)
        kadro_suite_test("${KADRO_SUITES_PREFIX}${suite}" "${suite}.*" "${suite}")
      else()
        set(isolated ON)
      endif()
    elseif(isolated AND line MATCHES "^  ([^ #]+)")
      kadro_suite_test("${KADRO_SUITES_PREFIX}${suite}.${CMAKE_MATCH_1}" "${suite}.${CMAKE_MATCH_1}" "${suite}")
    endif()
  endforeach()
  file(WRITE "${KADRO_SUITES_FILE}" "${registrations}")
endif()
include("${KADRO_SUITES_FILE}")
