#pragma once

// A branch as the user or a view names it, apart from the branch reader so
// that forms naming one do not draw in the asynchronous git calls.

#include <string>
#include <utility>

#include "core/error/core_error.h"

namespace vem::core::git {

// A branch named by the user or a view.
struct BranchRef {
  std::string name;  // a remote branch has its remote in front: origin/feature
  bool remote = false;

  static BranchRef local(std::string name) { return BranchRef{std::move(name), false}; }
  // "refs/heads/{name}" or "refs/remotes/{name}", after validate_branch_name.
  Result<std::string> refname() const;
};

}  // namespace vem::core::git
