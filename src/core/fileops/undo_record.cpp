#include "core/fileops/undo_record.h"

namespace vem::core::fileops {

void UndoHistory::record(UndoEntry entry) {
  entries_.push_back(std::move(entry));
  while (entries_.size() > kMaxUndoEntries)
    entries_.pop_front();
}

std::optional<UndoEntry> UndoHistory::take_newest() {
  if (entries_.empty()) return std::nullopt;
  UndoEntry newest = std::move(entries_.back());
  entries_.pop_back();
  return newest;
}

bool same_for_move_back(const Identity& recorded, const Identity& now) {
  if (now.device != 0 || now.inode != 0) {
    return recorded.device == now.device && recorded.inode == now.inode &&
           recorded.is_folder == now.is_folder;
  }
  return recorded == now;
}

bool unchanged_since_created(const Identity& recorded, const Identity& now) {
  if (recorded.device != now.device || recorded.inode != now.inode ||
      recorded.is_folder != now.is_folder) {
    return false;
  }
  if (now.is_folder)
    return recorded.tree.has_value() && now.tree.has_value() && *recorded.tree == *now.tree;
  return recorded.size == now.size && recorded.modified == now.modified;
}

}  // namespace vem::core::fileops
