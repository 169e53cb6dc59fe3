#include "workbench/app/commands/palette/palette_entries.h"

#include <array>

#include "core/unicode/trim.h"
#include "workbench/app/commands/command_info.h"
#include "workbench/app/commands/command_title.h"

namespace vem::workbench {
namespace {

std::optional<std::uint32_t> recent_position(const std::vector<CommandId>& recent,
                                             CommandId command) {
  for (std::size_t i = 0; i < recent.size(); ++i) {
    if (recent[i] == command) {
      return static_cast<std::uint32_t>(i);
    }
  }
  return std::nullopt;
}

}  // namespace

std::string_view run_config_kind_name(RunConfigKind kind) {
  static constexpr std::array<std::string_view, 6> kNames = {
      "Executable", "Shell Command", "Shell Script", "Task", "Compound", "Unsupported"};
  return kNames[static_cast<std::size_t>(kind)];
}

std::string_view run_config_scope_name(RunConfigScope scope) {
  static constexpr std::array<std::string_view, 4> kNames = {"shared", "local", "temporary",
                                                             "all projects"};
  return kNames[static_cast<std::size_t>(scope)];
}

std::string key_hint(const Keymap& keymap, CommandId command) {
  const std::vector<Chord> chords = keymap.chords_for(command);
  if (chords.empty() && command == CommandId::WorkbenchRunAnything) {
    return "Double Shift";
  }
  std::string text;
  for (const Chord& chord : chords) {
    if (!text.empty()) {
      text += ", ";
    }
    text += chord.display();
  }
  return text;
}

PaletteEntries palette_entries(const Keymap& keymap,
                               const std::function<std::optional<std::string>(CommandId)>& state,
                               const std::vector<CommandId>& recent,
                               const std::vector<RunConfigSummary>& configs) {
  PaletteEntries entries;
  entries.rows.reserve(kCommands.size() + configs.size());
  entries.candidates.reserve(kCommands.size() + configs.size());
  for (const CommandInfo& row : kCommands) {
    if (row.command == CommandId::WorkbenchCommandPalette) {
      continue;
    }
    std::string keys = key_hint(keymap, row.command);
    std::optional<std::string> reason = state(row.command);
    entries.candidates.push_back(palette::Candidate{
        recent_position(recent, row.command), palette::Searchable::of_command(row, keys), reason});
    entries.rows.push_back(PaletteRow{std::string(without_trailing_ellipsis(row.title)),
                                      std::move(keys), std::move(reason), row.command});
  }
  const CommandInfo& run = info(CommandId::RunStart);
  for (const RunConfigSummary& config : configs) {
    const std::string_view kind = run_config_kind_name(config.kind);
    const std::string_view scope = run_config_scope_name(config.scope);
    std::string label = "Run: " + config.name;
    const std::vector<std::string> words = {"run configuration", std::string(kind),
                                            std::string(scope)};
    entries.candidates.push_back(
        palette::Candidate{std::nullopt, palette::Searchable::entry(run, label, words), {}});
    entries.rows.push_back(PaletteRow{std::move(label),
                                      std::string(kind) + " \u00b7 " + std::string(scope),
                                      std::nullopt, RunConfigTarget{config.id}});
  }
  return entries;
}

std::string refusal_notice(std::string_view label, std::string_view hint) {
  std::string text(label);
  text += ": ";
  text += hint;
  return text;
}

std::optional<RunAnythingRow> run_anything_row(std::string_view text,
                                               std::optional<std::string_view> project_name) {
  const std::string_view trimmed = core::unicode::trim_white_space(text);
  if (trimmed.empty()) {
    return std::nullopt;
  }
  std::string detail = "Run in " + std::string(project_name.value_or("home folder"));
  if (text.starts_with(' ')) {
    detail += ", not kept in the history";
  }
  return RunAnythingRow{std::string(trimmed), std::move(detail), std::string(text)};
}

}  // namespace vem::workbench
