# Read by ctest (never by the build): registers one test per GoogleTest suite
# of a test executable, so that a run starts one process per suite rather than
# one per case. Under the sanitizers most of a small case's time is the start
# of its process; cases of one suite share their fixtures' set-up code anyway.
#
# Expects VEMI_SUITES_EXE (the executable) and VEMI_SUITES_ENV (the
# environment of every test, a list of NAME=VALUE).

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
foreach(line IN LISTS lines)
  # Suite lines start in the first column and end with a dot, before any
  # "# TypeParam = ..." remark; case lines are indented.
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    add_test("${suite}" "${VEMI_SUITES_EXE}" "--gtest_filter=${suite}.*")
    # No skip pattern: one skipped case must not hide a failing one beside it.
    set_tests_properties("${suite}" PROPERTIES ENVIRONMENT "${VEMI_SUITES_ENV}")
  endif()
endforeach()
