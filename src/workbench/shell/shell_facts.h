#pragma once

// What the shell's frame shows of subsystems that have not landed in the
// Workbench yet: the git state (branch, changes, running operations), the run
// controls of the selected run configuration, the agent task counts, the
// terminal count and the debug session. Each subsystem answers its part when
// it lands; the defaults say "nothing known", so the frame shows its empty
// states (no branch button, no run configuration, no tasks, no terminals).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "workbench/session/workbench.h"

namespace vem::workbench::shell {

struct BranchFacts {
  std::optional<std::string> branch;  // none: HEAD is detached
  std::optional<std::string> commit;  // none: no commit yet
  std::optional<std::string> upstream;
  std::uint32_t ahead = 0;
  std::uint32_t behind = 0;
  std::size_t changes = 0;  // entries of the repository status
};

struct GitFacts {
  // The repository status of the workspace, once it was read.
  std::optional<BranchFacts> status;
  // Whether git is available: none while not determined yet.
  std::optional<bool> available;
  bool refresh_running = false;
  // The last status refresh's duration in whole milliseconds, when measured.
  std::optional<std::uint64_t> refresh_ms;
  // The title of the git change operation that runs, if one does.
  std::optional<std::string> operation;
};

// One row of the run menu: id, name and "{kind} · {scope}".
struct RunRow {
  std::string id;
  std::string name;
  std::string detail;

  friend bool operator==(const RunRow&, const RunRow&) = default;
};

struct RunFacts {
  std::uint32_t active = 0;  // active executions of the selected configuration
  std::optional<std::string> selected;
  std::string name;
  std::string kind_label;
  std::string scope_label;  // "shared (from the repository)", ...
  std::optional<std::string> problem;
  std::string debug_adapter = "gdb";
  std::vector<RunRow> all;     // shared, local, user, temporary
  std::vector<RunRow> recent;  // newest run first, at most five
};

struct TaskCounts {
  std::uint32_t all = 0;
  std::uint32_t active = 0;
  std::uint32_t waiting = 0;
  std::uint32_t review = 0;
};

class ShellFacts {
 public:
  virtual ~ShellFacts() = default;
  virtual GitFacts git(const session::Workbench&) const { return {}; }
  virtual RunFacts run_controls(const session::Workbench&) const { return {}; }
  virtual TaskCounts tasks(const session::Workbench&) const { return {}; }
  // Terminal tabs whose session is running.
  virtual std::uint32_t running_terminals(const session::Workbench&) const { return 0; }
  virtual bool debugging(const session::Workbench&) const { return false; }
  // A terminal tab of the window carries Claude Code state whose attention
  // mark is set.
  virtual bool claude_attention(const session::Workbench&) const { return false; }
  // Workbench::select_run_config: nothing for an unknown or selected id.
  virtual void select_run_config(session::Workbench&, const std::string&, session::Instant) {}
};

// The toolbar's branch button: "{branch}" or "detached {commit}", then
// "  ↑{ahead} ↓{behind}" when either count is not zero.
std::string branch_label(const BranchFacts& facts);
// "Branch {}" (or "(detached)"), " → {upstream}", then a second line: the
// running git operation's "{title}…", else "Branches ({chord})".
std::string branch_tooltip(const BranchFacts& facts, const std::optional<std::string>& operation,
                           const std::string& branches_chord);
// The status bar's git text: the branch or "detached", then " · {n} change{s}".
std::string status_git_text(const BranchFacts& facts);

}  // namespace vem::workbench::shell
