#pragma once

// The undo history of a document: steps of changes with the selections
// around them, version numbers that are never reused (so a document is
// clean exactly when its version is the saved one), and the merging of
// consecutive typing or deleting into one step.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "editor/history/change.h"
#include "editor/selection/selection.h"

namespace vem::editor::history {

// One undo step.
struct Transaction {
  std::vector<Change> changes;  // in the order they were applied
  selection::Selection before;  // restored by undo
  selection::Selection after;   // restored by redo
  std::uint64_t base = 0;       // version before the step
  std::uint64_t version = 0;    // version after the step
  EditKind kind = EditKind::Other;
};

struct History {
  static constexpr std::size_t kDefaultLimit = 10000;

  std::optional<std::uint64_t> saved = 0;  // the version that matches the file on disk
  std::deque<Transaction> undo;            // oldest first
  std::vector<Transaction> redo;           // most recently undone last
  std::uint64_t version = 0;
  std::uint64_t next_version = 1;
  std::size_t limit = kDefaultLimit;
  bool sealed = true;  // the next step never merges into the previous one

  // Records one step, merging it into the last one when both are typing or
  // both deleting at one cursor and nothing came between.
  void record(std::vector<Change> changes, selection::Selection before, selection::Selection after,
              EditKind kind);

  bool dirty() const { return saved != version; }
};

}  // namespace vem::editor::history
