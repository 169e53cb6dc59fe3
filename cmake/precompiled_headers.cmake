# Most of a small unit's compile time is parsing the same standard headers and
# fmt again. Each library and test executable of ours compiles them once into
# a precompiled header that every one of its units includes first.
option(VEMI_PRECOMPILED_HEADERS "Precompile the common headers of each library and test executable" ON)

set(VEMI_PCH_HEADERS
  <algorithm> <array> <atomic> <chrono> <cstddef> <cstdint> <expected> <filesystem>
  <functional> <map> <memory> <mutex> <optional> <span> <string> <string_view> <utility>
  <variant> <vector> <fmt/format.h>)

# kind: LIBRARY or TEST (a test executable also precompiles GoogleTest).
function(vemi_precompile target kind)
  if(NOT VEMI_PRECOMPILED_HEADERS)
    return()
  endif()
  set(headers ${VEMI_PCH_HEADERS})
  if(kind STREQUAL "TEST")
    list(APPEND headers <gtest/gtest.h>)
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

# The window's state (workbench.h) draws in most of the program's own headers
# and takes seconds to parse; the window layer, its views, the host and their
# tests include it in most of their units, so it is compiled once per target.
set(VEMI_PCH_WINDOW_HEADERS [["workbench/session/workbench.h"]])

function(vemi_precompile_window target)
  if(VEMI_PRECOMPILED_HEADERS AND TARGET ${target})
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      target_precompile_headers(${target} PRIVATE ${VEMI_PCH_WINDOW_HEADERS})
    endif()
  endif()
endfunction()
