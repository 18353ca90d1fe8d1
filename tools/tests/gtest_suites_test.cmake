# A gtest program registered one suite a test: with nothing to leave out
# every case runs; a left-out case leaves its suite's filter, and a suite
# left with none is not registered.
# Usage: cmake -DSOURCE=<tree> -DWORK=<scratch folder> -P gtest_suites_test.cmake
include(${SOURCE}/cmake/gtest_suites.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(program ${WORK}/listing_tests)
file(WRITE ${program} "#!/bin/sh
printf 'Running main() from gtest_main.cc\\nAlpha.\\n  one\\n  two\\nBeta.\\n  long\\n'
")
file(CHMOD ${program} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

function(expect exclude want)
  tp_register_gtest_suites(EXECUTABLE ${program} WORKING_DIR ${WORK}
    CTEST_FILE ${WORK}/suites.cmake DISCOVERY_TIMEOUT 30 CASE_TIMEOUT 100 EXCLUDE "${exclude}")
  file(READ ${WORK}/suites.cmake written)
  string(REGEX MATCHALL "--gtest_filter=[^]]*" filters "${written}")
  list(TRANSFORM filters REPLACE "^--gtest_filter=" "")
  if(NOT filters STREQUAL want)
    message(SEND_ERROR "left out '${exclude}': expected '${want}', got '${filters}'")
  endif()
endfunction()

expect("" "Alpha.*;Beta.*")
expect("Alpha\\.two" "Alpha.*-Alpha.two;Beta.*")
expect("Beta\\.|Alpha\\.one" "Alpha.*-Alpha.one")
