#pragma once

// Planning a copy, move or duplicate before anything on disk changes: where
// each source ends up, which are refused, and which names are taken. Reads
// the disk, changes nothing.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/error/core_error.h"
#include "core/workspace/workspace.h"

namespace vem::core::fileops {

// A duplicate is a Copy into the source's own folder.
enum class TransferKind : std::uint8_t { Copy = 0, Move = 1 };

enum class CollisionKind : std::uint8_t {
  FileOnFile = 0,
  FolderOnFolder = 1,
  FileOnFolder = 2,  // a file would take the place of a folder
  FolderOnFile = 3,  // a folder would take the place of a file
};

struct Collision {
  // The entry in the way with the letter case found on disk; for a clash
  // between two sources of the plan, the item's own destination.
  std::string existing;
  bool case_only = false;     // the names match only when case is ignored
  bool with_planned = false;  // taken by another source of the plan
  CollisionKind kind = CollisionKind::FileOnFile;

  friend bool operator==(const Collision&, const Collision&) = default;
};

struct PlannedItem {
  std::string source;       // exactly as passed in
  std::string destination;  // project path the entry gets
  std::optional<Collision> collision;
  bool is_folder = false;  // the source itself (a link to a folder is not)
  bool is_link = false;

  friend bool operator==(const PlannedItem&, const PlannedItem&) = default;
};

struct Refused {
  std::string path;
  std::string reason;

  friend bool operator==(const Refused&, const Refused&) = default;
};

struct Plan {
  std::string target;  // "/" trimmed from both ends
  TransferKind kind = TransferKind::Copy;
  std::vector<PlannedItem> items;
  std::vector<Refused> refused;
  // Sources of a Move already directly in the target folder.
  std::vector<std::string> already_there;
};

// The sources without empty and repeated texts and without those below
// another source, in their order (a textual test: "src" drops "src/a", not
// "srcx/a").
std::vector<std::string> normalize_sources(const std::vector<std::string>& sources);

// Plans the transfer of the sources into the target folder. Fails as a whole
// when the target cannot be resolved, a resolved source cannot be read, or no
// free name is left for a duplicate.
Result<Plan> plan_transfer(const workspace::Workspace& workspace,
                           const std::vector<std::string>& sources, std::string_view target,
                           TransferKind kind);

}  // namespace vem::core::fileops
