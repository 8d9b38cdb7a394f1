# How GoogleTest programs become ctest tests.
#
# TARNWELL_TEST_EACH_CASE=ON (the default): every test case is a ctest test of its
# own, run in a process of its own, so a crash or a sanitizer report names the one
# case it came from. OFF: each program is one ctest test that runs all its cases in
# one process. Starting a process costs little in a plain build, but under the
# sanitizers a window test's start-up costs more than the test itself, so
# scripts/test runs the sanitizer build a program at a time (several times quicker);
# a failing program still prints the name of each failing case.
option(TARNWELL_TEST_EACH_CASE "Register every GoogleTest case as a ctest test of its own" ON)
include(GoogleTest)

# tarnwell_add_gtests(TARGET [ENVIRONMENT VAR=VALUE] [DISABLED bool])
# One variable at most: gtest_discover_tests splits a list of them apart.
function(tarnwell_add_gtests target)
  cmake_parse_arguments(arg "" "ENVIRONMENT;DISABLED" "" ${ARGN})
  set(properties)
  if(arg_ENVIRONMENT)
    list(APPEND properties ENVIRONMENT "${arg_ENVIRONMENT}")
  endif()
  if(DEFINED arg_DISABLED)
    list(APPEND properties DISABLED "${arg_DISABLED}")
  endif()
  if(TARNWELL_TEST_EACH_CASE)
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
  else()
    add_test(NAME ${target} COMMAND ${target})
    if(properties)
      set_tests_properties(${target} PROPERTIES ${properties})
    endif()
  endif()
endfunction()
