# Read by ctest (never by the build): registers the GoogleTest suites of a test
# executable as tests of a few suites each, so that a run starts a process per
# group rather than one per case. Under the sanitizers most of a small case's
# time is the start of its process.
#
# Expects VEMI_SUITES_EXE (the executable), VEMI_SUITES_ENV (the environment
# of every test, a list of NAME=VALUE), VEMI_SUITES_PER_PROCESS and
# VEMI_SUITES_COST (ctest starts the costlier tests first).

if(NOT EXISTS "${VEMI_SUITES_EXE}")
  add_test(vemi_suites_missing_executable "${CMAKE_COMMAND}" -E false)
  return()
endif()

execute_process(
  COMMAND "${VEMI_SUITES_EXE}" --gtest_list_tests
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE listing_error
  RESULT_VARIABLE listing_status
  TIMEOUT 120)
get_filename_component(exe_name "${VEMI_SUITES_EXE}" NAME)
if(NOT listing_status EQUAL 0)
  # A listing that fails is a failing test, never a silently empty run.
  add_test("${exe_name}.listing" "${VEMI_SUITES_EXE}" --gtest_list_tests)
  return()
endif()

string(REPLACE "\n" ";" lines "${listing}")
set(suites)
foreach(line IN LISTS lines)
  # Suite lines start in the first column and end with a dot, before any
  # "# TypeParam = ..." remark; case lines are indented.
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    list(APPEND suites "${CMAKE_MATCH_1}")
  endif()
endforeach()

# Suites run VEMI_SUITES_PER_PROCESS to a process: starting a sanitized
# executable costs more than most suites, so one per suite would spend a third
# of the run starting processes. A group is named after its first and last
# suite; its output names the case that failed.
list(LENGTH suites count)
set(index 0)
while(index LESS count)
  math(EXPR last "${index} + ${VEMI_SUITES_PER_PROCESS} - 1")
  if(last GREATER_EQUAL count)
    math(EXPR last "${count} - 1")
  endif()
  set(filter "")
  foreach(at RANGE ${index} ${last})
    list(GET suites ${at} suite)
    string(APPEND filter "${suite}.*:")
  endforeach()
  string(REGEX REPLACE ":$" "" filter "${filter}")
  list(GET suites ${index} first_suite)
  list(GET suites ${last} last_suite)
  if(index EQUAL last)
    set(name "${first_suite}")
  else()
    set(name "${first_suite}..${last_suite}")
  endif()
  add_test("${name}" "${VEMI_SUITES_EXE}" "--gtest_filter=${filter}")
  # No skip pattern: one skipped case must not hide a failing one beside it.
  set_tests_properties("${name}" PROPERTIES ENVIRONMENT "${VEMI_SUITES_ENV}"
    COST "${VEMI_SUITES_COST}")
  math(EXPR index "${last} + 1")
endwhile()
