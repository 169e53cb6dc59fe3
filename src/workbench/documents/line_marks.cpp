#include "workbench/documents/line_marks.h"

#include <algorithm>

#include "workbench/documents/position_rules.h"

namespace vem::workbench::documents {

namespace {

auto lower(std::vector<DocBookmarks::Mark>& marks, std::uint64_t line) {
  return std::lower_bound(marks.begin(), marks.end(), line,
                          [](const DocBookmarks::Mark& m, std::uint64_t l) { return m.line < l; });
}

}  // namespace

bool DocBookmarks::toggle(std::uint64_t line) {
  auto it = lower(marks_, line);
  if (it != marks_.end() && it->line == line) {
    marks_.erase(it);
    return false;
  }
  marks_.insert(it, Mark{line, std::nullopt});
  return true;
}

std::optional<std::string> DocBookmarks::insert(std::uint64_t line,
                                                std::optional<std::string> label) {
  auto it = lower(marks_, line);
  if (it != marks_.end() && it->line == line) return std::exchange(it->label, std::move(label));
  marks_.insert(it, Mark{line, std::move(label)});
  return std::nullopt;
}

bool DocBookmarks::has(std::uint64_t line) const {
  return std::binary_search(marks_.begin(), marks_.end(), Mark{line, std::nullopt},
                            [](const Mark& a, const Mark& b) { return a.line < b.line; });
}

void DocBookmarks::follow(std::span<const editor::history::TextEdit> edits) {
  if (marks_.empty() || edits.empty()) return;
  for (const editor::history::TextEdit& edit : edits) {
    for (Mark& mark : marks_)
      mark.line = map_line(mark.line, edit);
  }
  // The line rule never reorders marks, so neighbours are the only ones that
  // can meet; the first of them stays.
  std::vector<Mark> merged;
  merged.reserve(marks_.size());
  for (Mark& mark : marks_) {
    if (!merged.empty() && merged.back().line == mark.line) continue;
    merged.push_back(std::move(mark));
  }
  marks_ = std::move(merged);
}

std::vector<Bookmark> DocBookmarks::to_list(const std::string& path) const {
  std::vector<Bookmark> list;
  list.reserve(marks_.size());
  for (const Mark& mark : marks_)
    list.push_back(Bookmark{path, mark.line, mark.label});
  return list;
}

}  // namespace vem::workbench::documents
