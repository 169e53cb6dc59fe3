#pragma once

// Whether a command can run now, and if not the one sentence that tells the
// user why. The window fills a CommandFacts record from its state (it only
// reads, never changes anything) and the decision is a pure function of the
// command and those facts: first the command's precondition class, then its
// own condition. The reasons are fixed texts, or texts the neighbouring part
// gives through CommandChecks; never built from the window's data.
//
// The facts are meant to be gathered once per frame (has_command_history under
// the shared state's lock, briefly) and asked for every palette row, menu item
// and button drawn in it: the decision itself reads nothing else.

#include <cstdint>
#include <optional>
#include <string>

#include "workbench/app/commands/command_id.h"
#include "workbench/app/commands/requires.h"

namespace vem::workbench {

struct EditorFacts {
  // The editor area always holds at least one group.
  std::uint32_t group_count = 1;
  // Some group holds at least one tab.
  bool any_tab = false;
  // Of the active group (the group of the active id, else the first):
  std::uint32_t active_group_tabs = 0;
  // Its active tab index is set and lies inside its tab list.
  bool active_tab_valid = false;
  // It has an active view (Documents::active_view).
  bool active_view = false;
  bool active_tab_pinned = false;
  // It is the maximized group.
  bool active_group_maximized = false;
  // The list of closed tabs is not empty.
  bool has_closed_tabs = false;
};

// The open document of the active group's active tab: set only when the
// active group (the group of the active id, else the first) has an active tab
// index inside its tab list, that tab is a document tab, and a document with
// the tab's path is open. It is also the document that fold, find, change
// and breakpoint commands act on.
struct DocumentFacts {
  // Not flagged as outside the project's editable files.
  bool editable = true;
  // At its saved revision, with no line-ending or encoding change pending.
  bool unchanged = true;
  bool has_folded_regions = false;
  // Its gutter change marks are not empty.
  bool has_change_marks = false;
};

struct TerminalFacts {
  bool started = false;  // the shell has started
  bool running = false;
  bool has_profile = false;    // an applied or pending environment profile
  bool holds_command = false;  // a command line waits from Run Anything
};

// What the pull-request and issue view shows.
struct PullRequestFacts {
  bool is_pull_request = false;  // not an issue
  bool details_loaded = false;
  bool busy = false;  // a load or change of it is under way
  bool closed_or_merged = false;
  bool own = false;           // the signed-in account is its author
  bool can_write = false;     // RepoRules::can_write
  bool edit_blocked = false;  // edit_blocker found a reason
};

struct CommandFacts {
  bool project_open = false;
  EditorFacts editor;
  std::optional<DocumentFacts> document;

  bool can_go_back = false;
  bool can_go_forward = false;
  bool has_last_edit = false;
  bool change_at_cursor = false;
  bool has_bookmarks = false;  // stored, or in an open document
  bool has_recent_files = false;

  bool search_running = false;
  bool search_query_present = false;
  bool search_has_results = false;
  bool replace_undo_has_changes = false;

  bool repository = false;
  bool detached_head = false;  // a repository without a current branch

  bool github_usable = false;  // GitHubState::authenticated
  std::optional<PullRequestFacts> shown_pull;
  bool branch_pulls_found = false;  // read, and not empty

  std::optional<TerminalFacts> active_terminal;
  bool explorer_selection = false;

  bool run_stoppable = false;  // run_controls names a stop target
  bool run_config_selected = false;
  bool run_editor_open = false;
  bool run_editor_row_valid = false;
  bool captured_run = false;  // a run with captured output, not in a terminal
  bool has_recent_runs = false;
  bool build_running = false;

  bool discovery_running = false;
  bool selected_test_in_catalog = false;
  bool test_was_run = false;
  bool selected_test_failure_in_project = false;

  bool debugging = false;
  bool debug_suspended = false;
  bool debug_running = false;
  bool has_breakpoints = false;

  std::optional<std::string> selected_task;
  bool external_access_on = false;
  bool ide_integration_on = false;
  bool shared_with_claude = false;  // ClaudeIde::shared_count > 0
  bool has_command_history = false;
};

// Agent task actions as the task lifecycle numbers them.
enum class TaskAction : std::uint8_t {
  Start = 0,
  Cancel = 1,
  Retry = 2,
  OpenWorktree = 3,
  ReviewChanges = 4,
  Commit = 5,
  Merge = 6,
  Reject = 7,
  RemoveWorktree = 8,
  Close = 11,
};

// The kinds of content the nine send commands share, in table order.
enum class ShareKind : std::uint8_t {
  Selection,
  CurrentFile,
  Diagnostics,
  SelectedFile,
  GitDiff,
  TerminalSelection,
  LogcatSelection,
  LogcatRecent,
  LogcatCrash,
};

// The conditions other parts decide with texts of their own. The window
// implements it over its task lifecycle, Android, Claude Code integration,
// Git operation runner and Project Explorer; each answer is the reason
// unchanged, or nothing when the command may run.
class CommandChecks {
 public:
  virtual ~CommandChecks() = default;
  virtual std::optional<std::string> task_refusal(const std::string& task_id,
                                                  TaskAction action) const = 0;
  // android_command_enabled, and android::unavailable's text when it is false.
  virtual std::optional<std::string> android_refusal(CommandId command) const = 0;
  virtual std::optional<std::string> share_refusal(ShareKind kind) const = 0;
  // git3_enabled, and git_commands::unavailable's text when it is false.
  virtual std::optional<std::string> git_refusal(CommandId command) const = 0;
  virtual std::optional<std::string> explorer_refusal(CommandId command) const = 0;
};

// The first stage alone: nothing when the precondition class passes, else its
// reason (for Unavailable its own text).
std::optional<std::string> precondition_state(const Requires& precondition,
                                              const CommandFacts& facts);

// Nothing when the command may run now, else its reason.
std::optional<std::string> command_state(CommandId command, const CommandFacts& facts,
                                         const CommandChecks& checks);

// The lifecycle action of an agents command, the kind of a send command.
std::optional<TaskAction> task_action_of(CommandId command);
std::optional<ShareKind> share_kind_of(CommandId command);

}  // namespace vem::workbench
