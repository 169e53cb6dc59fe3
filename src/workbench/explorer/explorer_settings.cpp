#include "workbench/explorer/explorer_settings.h"

namespace vem::workbench::explorer {

Explorer explorer_for(const core::config::Settings& settings) {
  Explorer explorer;
  explorer.set_sort(settings.explorer_folders_first, settings.explorer_natural_sort,
                    settings.explorer_case_sensitive_sort);
  explorer.set_view(settings.explorer_show_hidden, settings.explorer_show_ignored,
                    settings.explorer_compact_folders);
  return explorer;
}

std::vector<std::string> use_settings(Explorer& explorer, const core::config::Settings& before,
                                      const core::config::Settings& after) {
  explorer.set_sort(after.explorer_folders_first, after.explorer_natural_sort,
                    after.explorer_case_sensitive_sort);
  explorer.set_view(after.explorer_show_hidden, after.explorer_show_ignored,
                    after.explorer_compact_folders);
  if (before.explorer_exclude == after.explorer_exclude) return {};
  return explorer.relist_all();
}

std::optional<core::config::Settings> toggled_settings(const core::config::Settings& settings,
                                                       CommandId command) {
  core::config::Settings next = settings;
  switch (command) {
    case CommandId::ExplorerAutoReveal:
      next.explorer_auto_reveal = !next.explorer_auto_reveal;
      return next;
    case CommandId::ExplorerShowHidden:
      next.explorer_show_hidden = !next.explorer_show_hidden;
      return next;
    case CommandId::ExplorerShowIgnored:
      next.explorer_show_ignored = !next.explorer_show_ignored;
      return next;
    case CommandId::ExplorerFoldersFirst:
      next.explorer_folders_first = !next.explorer_folders_first;
      return next;
    case CommandId::ExplorerCompactFolders:
      next.explorer_compact_folders = !next.explorer_compact_folders;
      return next;
    default:
      return std::nullopt;
  }
}

}  // namespace vem::workbench::explorer
