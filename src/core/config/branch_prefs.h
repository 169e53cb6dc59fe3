#pragma once

// "branches.json": the branches the user starred in each repository, and the
// default favourites ("main", "master") the user un-starred. The branches
// palette applies them; this record only holds them as read.

#include <map>
#include <string>
#include <vector>

#include "core/error/core_error.h"
#include "core/json/value.h"

namespace vem::core::json {
class Node;
}

namespace vem::core::config {

struct RepoBranchPrefs {
  std::vector<std::string> favorites;    // full branch names, in the order marked
  std::vector<std::string> unfavorites;  // default favourites un-starred

  friend bool operator==(const RepoBranchPrefs&, const RepoBranchPrefs&) = default;
};

struct BranchPrefs {
  std::map<std::string, RepoBranchPrefs, std::less<>> repos;  // repository folder to its marks

  friend bool operator==(const BranchPrefs&, const BranchPrefs&) = default;
};

Status read_json(const json::Node& node, RepoBranchPrefs& out);
json::Value to_json(const RepoBranchPrefs& prefs);
Status read_json(const json::Node& node, BranchPrefs& out);
json::Value to_json(const BranchPrefs& prefs);

}  // namespace vem::core::config
