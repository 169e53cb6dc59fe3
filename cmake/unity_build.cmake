# Most of what a unit costs to compile is the same headers and the same
# template instances (fmt, the standard library, nlohmann-json, GoogleTest)
# again for every small file. A unity build compiles many files of one
# library or test executable as one unit, so each batch parses and
# instantiates them once. Batches of 32 cost about a third less CPU time than
# batches of 8 (two thirds of a unit's code is instances of standard
# templates, emitted again in every unit); a unit then needs about 1.5 GB. File-local names must then differ between the files
# of one target; the build checks that every time it runs.
option(VEMI_UNITY_BUILD "Compile the sources of each library and test executable in batches" OFF)
set(VEMI_UNITY_BATCH_SIZE 32 CACHE STRING "Source files per unit in a unity build")

function(vemi_unity target)
  if(VEMI_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON
      UNITY_BUILD_BATCH_SIZE ${VEMI_UNITY_BATCH_SIZE})
    # GCC takes a source included into a batch for a header, and warns of
    # every type of its own with a member of a type local to that file.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()
