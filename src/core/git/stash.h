#pragma once

// The stash list in a form the views can show and act on, the check that a
// listed stash is still the one the user chose, and dropping it.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/error/core_error.h"
#include "core/process/awaitable_decl.h"

namespace vem::core::git::stash {

struct StashEntry {
  std::size_t index = 0;  // the position N of "stash@{N}"
  std::string hash;
  std::int64_t time = 0;   // committer time, Unix seconds
  std::string message;     // the reflog subject
  bool untracked = false;  // three or more parents: untracked files are kept too
  friend bool operator==(const StashEntry&, const StashEntry&) = default;
};

// Parses "stash list -z --format=%H%x00%P%x00%ct%x00%gs".
std::vector<StashEntry> parse_list(std::string_view output);

Awaitable<Result<std::vector<StashEntry>>> list(std::filesystem::path root);
// The reference "stash@{N}" when position N still holds the expected stash;
// the changed-on-disk error when it does not.
Awaitable<Result<std::string>> verify(std::filesystem::path root, std::size_t index,
                                      std::string expected);
Awaitable<Status> drop_stash(std::filesystem::path root, std::size_t index, std::string expected);

}  // namespace vem::core::git::stash
