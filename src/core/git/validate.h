#pragma once

// The checks every value typed by a user or read from a view passes before it
// becomes an argument of a git command. Each gives an invalid-argument error
// whose text is written to be shown on its own.

#include <string_view>

#include "core/error/core_error.h"

namespace vem::core::git {

// A repository-relative path: not empty, not starting with "/", ":" or a
// backslash, no NUL, no ".." component (split at "/" and backslash).
Status validate_rel_path(std::string_view path);
// A tag, branch or commit typed by the user. Whether it exists is git's call.
Status validate_revision(std::string_view revision);
// A full commit id: 40 or 64 hexadecimal digits of either case.
Status validate_commit_id(std::string_view id);
// A local or remote branch name (a remote branch has its remote in front).
Status validate_branch_name(std::string_view name);

}  // namespace vem::core::git
