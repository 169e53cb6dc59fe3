#include "workbench/explorer/explorer_window.h"

#include <algorithm>

#include <fmt/format.h>

#include "workbench/explorer/filter_matches.h"

namespace vem::workbench::explorer {

void carry_out(Effect effect, ExplorerWindow& window) {
  switch (effect.kind) {
    case Effect::Kind::Nothing:
      return;
    case Effect::Kind::List:
      if (!effect.folders.empty()) window.list_dirs(std::move(effect.folders));
      return;
    case Effect::Kind::Open:
      window.open_file(effect.path);
      return;
  }
}

ListingOutcome receive_listing(Explorer* explorer, std::uint64_t generation, DirListed answer) {
  // An answer for a project that is no longer open.
  if (explorer == nullptr || answer.generation != generation) return {};
  if (auto error = explorer->apply_listing(answer.folder, std::move(answer.result))) {
    return {fmt::format("Cannot list the project folder: {}", *error), Effect::nothing()};
  }
  return {std::nullopt, explorer->after_listing(answer.folder)};
}

std::optional<std::string> set_explorer_filter(Explorer* explorer, std::string_view text,
                                               const core::search::catalog::Catalog* catalog) {
  const std::string query = filter_query(text);
  if (query.empty()) {
    if (explorer != nullptr) explorer->set_filter(std::nullopt);
    return std::nullopt;
  }
  if (catalog == nullptr) return std::string(kFilterNotReady);
  MatchingFiles collected;
  {
    const auto reader = catalog->read();
    collected = collect_matching_files(*reader, query);
  }
  if (explorer != nullptr) explorer->set_filter(filter_from_files(std::move(collected), query));
  return std::nullopt;
}

bool batch_for_explorer(std::string_view batch_workspace_id, std::string_view open_workspace_id,
                        std::span<const std::string> paths, bool rescan, bool git_changed) {
  if (batch_workspace_id != open_workspace_id) return false;
  if (rescan || git_changed) return true;
  const bool only_own_state = std::all_of(paths.begin(), paths.end(), [](const std::string& p) {
    return p == ".vemi/run.json" || p == ".vemi/workspace.json";
  });
  return !only_own_state;
}

bool should_auto_reveal(bool auto_reveal, bool has_explorer,
                        const std::optional<std::string>& active_document,
                        const std::optional<std::string>& last_revealed) {
  return auto_reveal && has_explorer && active_document && active_document != last_revealed;
}

}  // namespace vem::workbench::explorer
