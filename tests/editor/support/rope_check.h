#pragma once

#include <string>

#include "editor/text/rope.h"

namespace vem::editor::text {

// Reads the rope's tree for the invariants its edits must keep.
struct RopeTestAccess {
  // Empty when the tree is sound, else the first fault found.
  static std::string problems(const Rope& rope);
  static std::size_t height(const Rope& rope);
};

}  // namespace vem::editor::text
