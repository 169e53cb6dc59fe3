#pragma once

// The kind of change of a file, apart from the status reader so that records
// naming one do not draw in the asynchronous git calls.

#include <cstdint>
#include <string_view>

namespace vem::core::git {

// The kind of change of a file; shared with the log readers.
enum class ChangeKind : std::uint8_t {
  Modified,
  Added,
  Deleted,
  Renamed,
  Copied,
  TypeChanged,
  Untracked,
  Conflicted,
};
// "Modified", "TypeChanged", ...
std::string_view to_string(ChangeKind kind);

}  // namespace vem::core::git
