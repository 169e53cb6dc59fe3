#pragma once

// The command palette's rows and their ranking candidates, built once when the
// palette opens: every command of the table but the palette itself, then the
// window's run configurations. The list picker that shows them belongs to the
// quick-open subsystem, which does not exist yet: PaletteRow carries what its
// PickItem needs (label, detail, the refusal hint and what accepting does),
// and the picker turns it into its own row when it lands.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "workbench/app/commands/command_id.h"
#include "workbench/app/commands/keys/keymap.h"
#include "workbench/app/commands/palette/palette_rank.h"

namespace vem::workbench {

inline constexpr std::string_view kPaletteTitle = "Commands";
inline constexpr std::string_view kPalettePlaceholder =
    "Type a command, or > and a category (> git)";
inline constexpr std::string_view kStaleFixes =
    "The documents changed since the fixes were listed; ask again.";

enum class RunConfigKind : std::uint8_t {
  Executable,
  ShellCommand,
  ShellScript,
  Task,
  Compound,
  Unsupported,
};

enum class RunConfigScope : std::uint8_t { Shared, Local, Temporary, AllProjects };

std::string_view run_config_kind_name(RunConfigKind kind);
std::string_view run_config_scope_name(RunConfigScope scope);

// A run configuration as the palette lists it.
struct RunConfigSummary {
  std::string id;
  std::string name;
  RunConfigKind kind = RunConfigKind::Executable;
  RunConfigScope scope = RunConfigScope::Shared;
};

// The run configuration a row selects and runs, by id.
struct RunConfigTarget {
  std::string id;
  friend bool operator==(const RunConfigTarget&, const RunConfigTarget&) = default;
};

struct PaletteRow {
  std::string label;
  std::string detail;
  // Why the row cannot run now; such a row is refused on accept.
  std::optional<std::string> hint;
  std::variant<CommandId, RunConfigTarget> target;
};

struct PaletteEntries {
  std::vector<PaletteRow> rows;
  std::vector<palette::Candidate> candidates;  // same order as rows
};

// The display texts of the command's chords joined with ", "; "Double Shift"
// for Run Anything without a chord; empty without chords.
std::string key_hint(const Keymap& keymap, CommandId command);

// `state` is the window's enablement (nothing when the command may run);
// `recent` the recent-command list; `configs` the run configurations in the
// order shared, local, all projects, temporary.
PaletteEntries palette_entries(const Keymap& keymap,
                               const std::function<std::optional<std::string>(CommandId)>& state,
                               const std::vector<CommandId>& recent,
                               const std::vector<RunConfigSummary>& configs);

// The notice for a row that cannot run: "{label}: {hint}".
std::string refusal_notice(std::string_view label, std::string_view hint);

// The extra first row of Run Anything for the typed text: none when the text
// is blank; the label is the trimmed text, the target keeps it untrimmed (a
// leading space keeps the line out of the history).
struct RunAnythingRow {
  std::string label;
  std::string detail;
  std::string command_line;
};
std::optional<RunAnythingRow> run_anything_row(std::string_view text,
                                               std::optional<std::string_view> project_name);

}  // namespace vem::workbench
