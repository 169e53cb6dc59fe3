#include <algorithm>

#include "editor/changes/changes.h"

namespace vem::editor::changes {
namespace {

bool covers(const LineChange& change, std::size_t line) {
  if (change.kind == ChangeKind::Deleted) return change.lines.start == line;
  return change.lines.start <= line && line < change.lines.end;
}

}  // namespace

std::optional<std::size_t> change_at(const std::vector<LineChange>& changes, std::size_t line) {
  const auto wholly_before = [line](const LineChange& change) {
    return change.lines.start < line && change.lines.end <= line;
  };
  const std::size_t before = static_cast<std::size_t>(
      std::ranges::partition_point(changes, wholly_before) - changes.begin());
  // Only the changes next to that point can cover the line.
  const std::size_t first = before > 0 ? before - 1 : 0;
  const std::size_t last = std::min(first + 3, changes.size());
  for (std::size_t index = first; index < last; ++index) {
    if (covers(changes[index], line)) return index;
  }
  return std::nullopt;
}

}  // namespace vem::editor::changes
