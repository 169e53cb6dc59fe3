#pragma once

// What a finished rename, move, copy or new entry leaves for its undo, and
// the tests that tell whether an entry changed since. The window's file
// operation state (in the workbench) holds one UndoHistory; taking an entry
// back runs through execute() (moves back) or the trash (created entries).

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/fileops/identity.h"

namespace vem::core::fileops {

// The history keeps this many entries; a newer one pushes out the oldest.
inline constexpr std::size_t kMaxUndoEntries = 20;

struct MovedEntry {
  std::string now_at;  // project path after the operation
  std::string was_at;  // project path before it
  Identity identity;   // of the entry at now_at when the operation finished
};

struct CreatedEntry {
  std::string path;  // an entry the operation created
  Identity identity;
};

struct MoveBack {
  std::vector<MovedEntry> entries;
};

struct TrashCreated {
  std::vector<CreatedEntry> entries;
};

using UndoAction = std::variant<MoveBack, TrashCreated>;

struct UndoEntry {
  UndoAction action;
  std::string label;  // the finished operation's label; the undo runs as "Undo: {}"
};

class UndoHistory {
 public:
  // Appends the entry as the newest and drops the oldest past kMaxUndoEntries.
  void record(UndoEntry entry);
  // Takes the newest entry off the history.
  std::optional<UndoEntry> take_newest();
  bool empty() const { return entries_.empty(); }
  std::size_t size() const { return entries_.size(); }

 private:
  std::deque<UndoEntry> entries_;
};

// A moved entry may go back when it is still the same entry: with a device or
// inode number now, the same device, inode and kind (its content may have
// changed in place); without, every field equal.
bool same_for_move_back(const Identity& recorded, const Identity& now);

// A created entry may go to the trash only while unchanged: the same device,
// inode and kind, and for a folder equal tree stamps (an absent stamp on
// either side counts as changed), for anything else the same size and
// modification time.
bool unchanged_since_created(const Identity& recorded, const Identity& now);

}  // namespace vem::core::fileops
