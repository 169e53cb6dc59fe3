// The window's one list picker: the command palette's rows and ranking, the
// typed text of whichever picker is open, carrying out its chosen row, and
// the pickers of the active document's encoding and line endings and of the
// theme.

#include <algorithm>

#include "core/log/log.h"
#include "workbench/app/commands/command_info.h"
#include "workbench/app/commands/command_targets.h"
#include "workbench/app/commands/keys/keymap.h"
#include "workbench/app/commands/keys/user_keymap.h"
#include "workbench/app/commands/palette/palette_entries.h"
#include "workbench/session/workbench.h"

namespace vem::workbench::session {
namespace {

constexpr std::string_view kPickerTarget = "vem_workbench::session";

picker::PickItem palette_item(PaletteRow row) {
  picker::PickItem item;
  item.label = std::move(row.label);
  item.detail = std::move(row.detail);
  item.hint = std::move(row.hint);
  if (const CommandId* command = std::get_if<CommandId>(&row.target)) {
    item.target = *command;
  } else {
    item.target = std::get<RunConfigTarget>(std::move(row.target));
  }
  return item;
}

picker::PickItem editor_item(EditorPickRow row) {
  picker::PickItem item;
  item.label = std::move(row.label);
  item.detail = row.detail.value_or(std::string());
  item.hint = std::move(row.hint);
  item.target = std::move(row.target);
  return item;
}

}  // namespace

std::vector<CommandId> Workbench::recent_commands() const {
  std::vector<CommandId> recent;
  if (!settings_.command_history) return recent;
  for (const std::string& id : shared_.command_history()) {
    if (std::optional<CommandId> command = find_command(id)) recent.push_back(*command);
  }
  return recent;
}

void Workbench::install_picker(picker::Picker picker) {
  picker_ = std::move(picker);
}

void Workbench::open_command_palette_with(const std::string& text) {
  const Keymap keymap = Keymap::with_user(UserKeymap(user_keymap_)).keymap;
  // The run configurations belong to the run subsystem, which the window
  // does not hold yet: the palette lists the commands alone.
  PaletteEntries entries = palette_entries(
      keymap, [this](CommandId id) { return command_state(id); }, recent_commands(), {});
  std::vector<picker::PickItem> rows;
  rows.reserve(entries.rows.size());
  for (PaletteRow& row : entries.rows)
    rows.push_back(palette_item(std::move(row)));
  picker::Picker palette(picker::PickerKind::Commands, std::string(kPaletteTitle), std::move(rows));
  palette.ranked.emplace(std::move(entries.candidates));
  palette.placeholder = std::string(kPalettePlaceholder);
  palette.set_query(text);
  install_picker(std::move(palette));
}

void Workbench::set_picker_query(std::string text, Instant now) {
  if (!picker_ || picker_->query == text) return;
  picker_->set_query(std::move(text));
  switch (picker_->kind) {
    case picker::PickerKind::Files:
    case picker::PickerKind::RecentFiles:
      refresh_file_picker(now);
      break;
    case picker::PickerKind::Everywhere:
      refresh_everywhere(true, now);
      break;
    case picker::PickerKind::ProjectSymbols:
      // The rows stay until the answer replaces them; with no server to ask
      // the picker keeps waiting and says nothing.
      picker_->busy = true;
      ask_workspace_symbols(picker_->query);
      break;
    default:
      break;
  }
}

void Workbench::close_picker() {
  picker_.reset();
  picker_filled_at_.reset();
}

void Workbench::apply_picker(const picker::PickerAction& action, Instant now) {
  std::visit(
      [&](const auto& a) {
        using T = std::decay_t<decltype(a)>;
        if constexpr (std::is_same_v<T, picker::pick::Close>) {
          close_picker();
        } else if constexpr (std::is_same_v<T, picker::pick::Query>) {
          set_picker_query(a.text, now);
        } else if constexpr (std::is_same_v<T, picker::pick::Forget>) {
          forget_recent_entry(a.position, now);
        } else if (picker_) {
          if constexpr (std::is_same_v<T, picker::pick::Highlight>) {
            picker_->selected = a.selected;
            picker_->unselected = a.unselected;
          } else {
            picker_->tab = a.tab;
            refresh_everywhere(false, now);
          }
        }
      },
      action);
}

void Workbench::accept_picker(std::optional<std::size_t> position, Platform& platform,
                              Instant now) {
  if (!picker_) return;
  if (position) {
    picker_->selected = *position;
    picker_->unselected = false;
  } else if (picker_->unselected) {
    return;
  }
  const std::vector<std::size_t> visible = picker_->visible();
  if (picker_->selected >= visible.size()) return;
  picker::PickItem row = picker_->items[visible[picker_->selected]];
  if (row.hint) {
    notify(notify::kInfo, refusal_notice(row.label, *row.hint), now);
    return;
  }
  picker_.reset();
  picker_filled_at_.reset();
  std::visit(
      [&](auto& target) {
        using T = std::decay_t<decltype(target)>;
        if constexpr (std::is_same_v<T, CommandId>) {
          if (execute(target, platform, now)) record_command(target);
        } else if constexpr (std::is_same_v<T, picker::FileTarget>) {
          std::optional<std::pair<std::uint32_t, std::optional<std::uint32_t>>> at;
          if (target.line) at.emplace(*target.line, target.column);
          open_file_at(target.path, at);
        } else if constexpr (std::is_same_v<T, EditorPick>) {
          editor_picked(target, now);
        } else if constexpr (std::is_same_v<T, ThemeId>) {
          set_theme(target, now);
        } else if constexpr (std::is_same_v<T, picker::Place>) {
          jump_to(target);
        } else {
          // Selecting and running a configuration belongs to the run
          // subsystem, which the window does not hold yet.
          core::log::debug(kPickerTarget, "picked target not available yet",
                           {core::log::field("run_config", target.id)});
        }
      },
      row.target);
}

bool Workbench::open_choice_picker(CommandId id, Instant now) {
  using C = CommandId;
  std::optional<std::vector<EditorPickRow>> rows;
  std::string title;
  switch (id) {
    case C::FileReopenWithEncoding:
    case C::FileConvertEncoding: {
      const bool convert = id == C::FileConvertEncoding;
      rows = encoding_rows(convert, now);
      title = convert ? "Convert to Encoding" : "Reopen with Encoding";
      break;
    }
    case C::FileChangeLineEndings:
      rows = line_ending_rows();
      title = "Line Endings";
      break;
    case C::WorkbenchSelectTheme: {
      std::vector<picker::PickItem> themes;
      std::size_t current = 0;
      for (const C command : {C::WorkbenchThemeHighContrastDark, C::WorkbenchThemeDark,
                              C::WorkbenchThemeLight, C::WorkbenchThemeSlopIt}) {
        const ThemeId theme = *theme_of_command(command);
        if (theme == this->theme()) current = themes.size();
        std::string_view name = info(command).title;
        if (const std::size_t colon = name.find(": "); colon != std::string_view::npos) {
          name.remove_prefix(colon + 2);
        }
        themes.push_back({std::string(name), {}, std::nullopt, theme});
      }
      picker::Picker picker(picker::PickerKind::Theme, "Select Theme", std::move(themes));
      picker.selected = current;
      install_picker(std::move(picker));
      return true;
    }
    default:
      return false;
  }
  if (rows) {
    std::vector<picker::PickItem> items;
    for (EditorPickRow& row : *rows)
      items.push_back(editor_item(std::move(row)));
    install_picker(picker::Picker(picker::PickerKind::Editor, std::move(title), std::move(items)));
  }
  return true;
}

}  // namespace vem::workbench::session
