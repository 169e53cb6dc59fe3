#pragma once

// The texts the window shell builds from the window's state: a command's
// chord as menus and tooltips show it (always from the user's keymap, never
// written into a text), folder names and project labels, the rows of the
// welcome page and of the project menu's Recent section, and the title.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/config/app_state.h"
#include "workbench/app/commands/command_id.h"
#include "workbench/app/commands/keys/keymap.h"
#include "workbench/app/shared.h"

namespace vem::workbench::shell {

// The plain display form of the command's first binding in the keymap, or
// empty when the command has none.
std::string chord_text(const Keymap& keymap, CommandId command);
// "{title} ({chord})" when the command has a chord, else the title alone.
std::string with_chord(std::string_view title, const Keymap& keymap, CommandId command);
// "{title} ({chord})", with empty parentheses when the command has no chord.
std::string with_chord_always(std::string_view title, const Keymap& keymap, CommandId command);

// The path's last component when it is an ordinary name (invalid UTF-8
// replaced); otherwise (empty, ending in "..", the root alone) the path.
std::string folder_name(std::string_view path);

// The text shortened to at most `most` characters (code points) around an
// ellipsis: its first (most - 1) / 2 and its last characters. Unchanged when
// short enough, or when `most` is 4 or less.
std::string elide_middle(std::string_view text, std::size_t most);

// "{name} — {path}": the stored name of the first recent project with exactly
// this path, else the folder name; the path shortened to 50 characters.
std::string project_label(const std::vector<core::config::RecentProject>& recent,
                          std::string_view path);

// The project menu's Recent entries: the recent projects not open in any
// window, in stored order, at most 12.
std::vector<std::string> recent_candidates(const std::vector<app::WindowEntry>& windows,
                                           const std::vector<core::config::RecentProject>& recent);

struct WelcomeRow {
  std::string name;
  std::string path;
  bool exists = false;

  friend bool operator==(const WelcomeRow&, const WelcomeRow&) = default;
};

// The welcome page's rows for the search text: every recent project whose
// lower-cased name or path contains the trimmed, lower-cased query, in stored
// order. `is_dir` answers whether a path is an existing directory.
std::vector<WelcomeRow> welcome_rows(const std::vector<core::config::RecentProject>& recent,
                                     std::string_view query,
                                     const std::function<bool(const std::string&)>& is_dir);

// "vemi", or "{} — vemi" with the project's name.
std::string window_title(const std::optional<std::string>& project);

}  // namespace vem::workbench::shell
