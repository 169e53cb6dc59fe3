#include "workbench/explorer/drag_drop.h"

#include <algorithm>

#include <fmt/format.h>

#include "workbench/explorer/tree_path.h"

namespace vem::workbench::explorer {

std::optional<std::string> drop_allowed(std::span<const std::string> sources,
                                        const std::string& target, bool copy) {
  if (sources.empty()) return "Nothing to drop.";
  const bool into_itself = std::any_of(sources.begin(), sources.end(), [&](const auto& source) {
    return source.empty() || at_or_inside(target, source);
  });
  if (into_itself) return "A folder cannot be put into itself.";
  if (copy) return std::nullopt;
  const bool already_there = std::all_of(sources.begin(), sources.end(), [&](const auto& source) {
    return parent_dir(source) == target;
  });
  if (already_there) return "Already in this folder.";
  return std::nullopt;
}

std::string drop_target_at(Explorer& explorer, std::optional<long long> index) {
  const std::vector<Row>& rows = explorer.visible_rows();
  if (!index || *index < 0 || static_cast<std::size_t>(*index) >= rows.size()) return {};
  const Row& row = rows[static_cast<std::size_t>(*index)];
  return row.kind == EntryKind::Directory ? row.path : parent_dir(row.path);
}

std::string drag_label(std::span<const std::string> paths, const std::optional<std::string>& target,
                       bool copy, const std::optional<std::string>& refusal) {
  const std::string entries = paths.size() == 1
                                  ? fmt::format("\"{}\"", last_component(paths.front()))
                                  : fmt::format("{} items", paths.size());
  if (!target) return fmt::format("{}: drop on a folder of the tree", entries);
  if (refusal) return *refusal;
  const std::string folder = target->empty() ? "the project folder" : fmt::format("{}/", *target);
  return fmt::format("{} {} to {}", copy ? "Copy" : "Move", entries, folder);
}

Effect rest_on(DragHover& hover, Explorer& explorer, const std::optional<std::string>& target,
               Instant now) {
  if (!target || target->empty() || explorer.is_expanded(*target)) {
    hover.folder.reset();
    return Effect::nothing();
  }
  if (hover.folder != target) {
    hover.folder = target;
    hover.since = now;
    return Effect::nothing();
  }
  if (now - hover.since < kAutoExpandDelay) return Effect::nothing();
  hover.folder.reset();
  return explorer.set_expanded(*target, true);
}

float auto_scroll_step(float x, float y, float left, float top, float bottom) {
  if (x < left) return 0.0f;
  if (y < top + kAutoScrollBand) return -kAutoScrollStep;
  if (y > bottom - kAutoScrollBand) return kAutoScrollStep;
  return 0.0f;
}

}  // namespace vem::workbench::explorer
