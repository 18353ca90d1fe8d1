# Registers a gtest program's cases with ctest one suite at a time: each
# suite (each instantiation of a parameterised one) is one test, run as
# `--gtest_filter=Suite.*`, so a failure is named by the suite's test and by
# gtest's own output. The test is named `program:Suite`: two programs may
# each have a suite of one name. Cases whose one-case test name (the name a build that
# runs each case alone gives it) matches EXCLUDE are left out of their
# suite's run by a negative filter, so the same regex leaves out the same
# cases as ctest -E does there; a suite left with none is not registered.
# Included by the ctest file that tp_discover_tests writes, when the program
# is newer than the list this writes.
cmake_policy(VERSION 3.25)

# Each case's name as a test of its own, made as CMake's gtest discovery
# makes it, so EXCLUDE keeps the meaning it has on those names.
function(tp_gtest_case_names output out_suites)
  # Brackets stand aside while the output is a list, as CMake's discovery
  # has them do.
  set(open_sb "")
  set(close_sb "")
  if(output MATCHES "\\[")
    set(open_sb "__osb")
    while(output MATCHES "${open_sb}")
      string(APPEND open_sb "_")
    endwhile()
    string(REPLACE "[" "${open_sb}" output "${output}")
  endif()
  if(output MATCHES "\\]")
    set(close_sb "__csb")
    while(output MATCHES "${close_sb}")
      string(APPEND close_sb "_")
    endwhile()
    string(REPLACE "]" "${close_sb}" output "${output}")
  endif()
  string(REPLACE [[;]] [[\;]] output "${output}")
  string(REPLACE "\n" ";" output "${output}")
  set(suites "")
  foreach(line ${output})
    if(line MATCHES "gtest_main\\.cc")
      continue()
    endif()
    if(NOT line MATCHES "^  ")
      string(REGEX REPLACE "\\.( *#.*)?$" "" suite "${line}")
      if(line MATCHES "#")
        string(REGEX REPLACE "/.*" "" pretty_suite "${line}")
        string(REGEX REPLACE ".*/[0-9]+[ .#]+TypeParam = (.*)" "\\1" type_parameter "${line}")
        set(template "@pretty_suite@.@pretty_test@<@type_parameter@>")
      else()
        set(pretty_suite "${suite}")
        set(template "@pretty_suite@.@pretty_test@")
      endif()
      string(REGEX REPLACE "^DISABLED_" "" pretty_suite "${pretty_suite}")
      list(APPEND suites "${suite}")
      set(cases_${suite} "")
      set(names_${suite} "")
    else()
      string(STRIP "${line}" test)
      if(test MATCHES "#")
        string(REGEX REPLACE "/[0-9]+[ #]+GetParam\\(\\) = " "/" pretty_test "${test}")
      else()
        string(REGEX REPLACE " +#.*" "" pretty_test "${test}")
      endif()
      string(REGEX REPLACE "^DISABLED_" "" pretty_test "${pretty_test}")
      string(REGEX REPLACE " +#.*" "" test "${test}")
      string(CONFIGURE "${template}" name)
      foreach(var IN ITEMS name test)
        if(open_sb)
          string(REPLACE "${open_sb}" "[" ${var} "${${var}}")
        endif()
        if(close_sb)
          string(REPLACE "${close_sb}" "]" ${var} "${${var}}")
        endif()
      endforeach()
      # A case's name and its one-case test name, kept side by side.
      string(REPLACE ";" "\\;" name "${name}")
      list(APPEND cases_${suite} "${test}")
      list(APPEND names_${suite} "${name}")
    endif()
  endforeach()
  foreach(suite IN LISTS suites)
    set(cases_${suite} "${cases_${suite}}" PARENT_SCOPE)
    set(names_${suite} "${names_${suite}}" PARENT_SCOPE)
  endforeach()
  set(${out_suites} "${suites}" PARENT_SCOPE)
endfunction()

# tp_register_gtest_suites(EXECUTABLE <path> WORKING_DIR <dir> CTEST_FILE <out>
#   DISCOVERY_TIMEOUT <s> CASE_TIMEOUT <s> [EXCLUDE <regex>] [PROPERTIES ...])
# A suite's time-out is CASE_TIMEOUT, the bound on any one case, plus a
# tenth of it for each further case: the suite's cases together on a busy
# machine, and still a bound on a suite that hangs.
function(tp_register_gtest_suites)
  cmake_parse_arguments(""
    "" "EXECUTABLE;WORKING_DIR;CTEST_FILE;DISCOVERY_TIMEOUT;CASE_TIMEOUT;EXCLUDE" "PROPERTIES" ${ARGN})
  execute_process(
    COMMAND "${_EXECUTABLE}" --gtest_list_tests
    WORKING_DIRECTORY "${_WORKING_DIR}"
    TIMEOUT ${_DISCOVERY_TIMEOUT}
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors
    RESULT_VARIABLE result)
  get_filename_component(program "${_EXECUTABLE}" NAME)
  if(NOT result EQUAL 0)
    # A test that fails whatever the listing does when run again, showing
    # its output, rather than an error that leaves ctest to run the other
    # programs' tests and pass. No list is written, so the next run lists
    # again.
    file(REMOVE "${_CTEST_FILE}")
    add_test("${program}_lists_its_tests" "${_EXECUTABLE}" --gtest_list_tests)
    set_tests_properties("${program}_lists_its_tests" PROPERTIES
      WORKING_DIRECTORY "${_WORKING_DIR}" TIMEOUT ${_DISCOVERY_TIMEOUT} FAIL_REGULAR_EXPRESSION ".")
    return()
  endif()

  tp_gtest_case_names("${output}" suites)
  set(properties "")
  foreach(property IN LISTS _PROPERTIES)
    string(APPEND properties " [==[${property}]==]")
  endforeach()
  set(script "")
  foreach(suite IN LISTS suites)
    set(kept 0)
    set(left_out "")
    foreach(test name IN ZIP_LISTS cases_${suite} names_${suite})
      if(NOT "${_EXCLUDE}" STREQUAL "" AND name MATCHES "${_EXCLUDE}")
        list(APPEND left_out "${suite}.${test}")
      else()
        math(EXPR kept "${kept} + 1")
      endif()
    endforeach()
    if(kept EQUAL 0)
      continue()
    endif()
    set(filter "${suite}.*")
    if(left_out)
      list(JOIN left_out ":" left_out)
      string(APPEND filter "-${left_out}")
    endif()
    math(EXPR timeout "${_CASE_TIMEOUT} + (${kept} - 1) * ${_CASE_TIMEOUT} / 10")
    string(APPEND script
      "add_test([==[${program}:${suite}]==] [==[${_EXECUTABLE}]==] [==[--gtest_filter=${filter}]==])\n"
      "set_tests_properties([==[${program}:${suite}]==] PROPERTIES WORKING_DIRECTORY [==[${_WORKING_DIR}]==]"
      " ${properties} TIMEOUT ${timeout} COST ${kept})\n")
  endforeach()
  file(WRITE "${_CTEST_FILE}" "${script}")
endfunction()
