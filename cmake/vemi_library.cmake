# Each folder under src/ is one library whose sources are every .cpp below it,
# so adding a file to a module needs no edit of a shared CMake file.
function(vemi_library name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_compile_options(${name} PRIVATE ${VEMI_WARNINGS})
    set(vis PUBLIC)
  else()
    # A layer whose issue has not landed yet: it only forwards its dependencies.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}/src")
    set(vis INTERFACE)
  endif()
  set(VEMI_LIB_VISIBILITY ${vis} PARENT_SCOPE)
endfunction()

# One GoogleTest executable from every *_test.cpp below a folder of tests/.
function(vemi_test name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*_test.cpp")
  if(NOT sources)
    return()
  endif()
  file(GLOB_RECURSE support CONFIGURE_DEPENDS "${dir}/support/*.cpp")
  add_executable(${name} ${sources} ${support})
  target_compile_options(${name} PRIVATE ${VEMI_WARNINGS})
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/src" "${PROJECT_SOURCE_DIR}/tests")
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE "${VEMI_GENERATED_DIR}")
  # Not position-independent: a PIE test executable spends half its start-up
  # applying relocations, and every test suite starts one.
  target_link_options(${name} PRIVATE -no-pie)
  set(suites_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake")
  file(GENERATE OUTPUT "${suites_file}" CONTENT
"set(VEMI_SUITES_EXE \"$<TARGET_FILE:${name}>\")
set(VEMI_SUITES_ENV \"ASAN_OPTIONS=detect_leaks=1:abort_on_error=0;UBSAN_OPTIONS=print_stacktrace=1\")
include(\"${PROJECT_SOURCE_DIR}/cmake/gtest_suites.cmake\")
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${suites_file}")
endfunction()
