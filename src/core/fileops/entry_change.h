#pragma once

// The two single-entry operations: a new file or folder (with any missing
// folders on the way) and a rename in place. Both block on the disk and run
// on the file-operations worker; neither ever replaces an entry.

#include <string>
#include <string_view>
#include <vector>

#include "core/error/core_error.h"
#include "core/workspace/workspace.h"

namespace vem::core::fileops {

struct Created {
  std::string path;                  // project path of the new entry
  std::vector<std::string> folders;  // folders made on the way, outermost first

  friend bool operator==(const Created&, const Created&) = default;
};

// Creates the typed path (checked with split_new_path_for) below the parent
// folder: an empty file or a folder. An existing entry at the last name is
// refused with "{A file|A folder} named \"{}\" already exists in {place}.";
// on any failure the folders this call made are removed again (when still
// empty).
Result<Created> create(const workspace::Workspace& workspace, std::string_view parent,
                       std::string_view typed, bool is_folder);

// Gives the entry a new name in its folder and returns its new project path.
// The same name changes nothing; a change of letter case only, on a file
// system that ignores case, goes through a temporary sibling. Another entry
// under the new name is refused with "There is already {a file|a folder}
// named \"{}\" there.".
Result<std::string> rename(const workspace::Workspace& workspace, std::string_view path,
                           std::string_view new_name);

}  // namespace vem::core::fileops
