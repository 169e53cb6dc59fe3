#pragma once

// The parts of a window that other subsystems own and that the session core
// calls into. Each is an interface with a quiet default here; its subsystem
// implements it when it lands:
// - Documents (open documents and editor groups): unsaved documents and
//   dropping them (the window itself saves and restores the editor layout
//   and the bookmarks);
// - AgentSessions (agent and Claude views): whether Claude Code sessions or
//   runs of the project still run;
// - Languages (language server client): stopping the servers at shutdown;
// - Terminals and the explorer reach the snapshot through ViewParts;
// - Watching (search and file watching): starting a project's file watcher;
// - ChangeFollowers: the features told of the watcher's change batches.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/error/core_error.h"
#include "core/lsp/file_ops.h"
#include "core/process/awaitable_decl.h"
#include "core/project/project_state.h"
#include "workbench/app/agent_summary.h"
#include "workbench/session/inbox.h"
#include "workbench/session/message.h"

namespace vem::workbench::git {
struct GitState;
}

namespace vem::workbench::session {

// Where pasted text goes: the active document, or a terminal tab by id.
struct PasteTarget {
  std::optional<std::uint64_t> terminal;  // none: the active document
  // The id of the document that was active when the text was asked for: the
  // text goes nowhere once another one is active.
  std::optional<std::uint64_t> document;

  friend bool operator==(const PasteTarget&, const PasteTarget&) = default;
};

// The document shown by the active group's active tab, as the tick sees it.
struct ActiveDocument {
  std::uint64_t id = 0;
  std::uint64_t version = 0;  // text version
  std::string path;           // project-relative
  bool read_only = false;
  bool compare = false;  // shown as a comparison
  bool unsaved = false;
  std::uint32_t line = 0;  // the primary cursor
  std::uint32_t column = 0;
};

class Documents {
 public:
  virtual ~Documents() = default;
  virtual bool has_unsaved() const { return false; }
  virtual std::optional<ActiveDocument> active() const { return std::nullopt; }
  // Drops every open document, unsaved ones too, and resets the editor groups.
  virtual void clear() {}
  // The project-relative paths of the open documents, in document order.
  virtual std::vector<std::string> open_paths() const { return {}; }
  // The display names of the documents with unsaved changes, as the
  // unsaved-changes question lists them.
  virtual std::vector<std::string> unsaved_names() const { return {}; }
  // Told when the window compares the open document at `path` with the file
  // on disk (the window runs the check itself).
  virtual void check_disk(const std::string& path) { (void)path; }
  // A write that waited for a file operation, for a collection that writes
  // its documents itself: true when it took the write, else the window
  // writes the document with this id.
  virtual bool write_if_open(std::uint64_t id) {
    (void)id;
    return false;
  }
  // Pastes text read from the clipboard or the primary selection.
  virtual void paste_text(const PasteTarget& target, const std::optional<std::string>& text) {
    (void)target;
    (void)text;
  }
};

class AgentSessions {
 public:
  virtual ~AgentSessions() = default;
  // Claude Code sessions or runs of the project that still run.
  virtual bool running() const { return false; }
  // How many of each still run, as the questions about them count them.
  virtual std::size_t running_sessions() const { return 0; }
  virtual std::size_t running_runs() const { return 0; }
  // One summary per terminal tab that hosts an agent session, in tab order;
  // the session core fills in the window, the project and the phase's start.
  virtual std::vector<app::AgentSummary> summaries() const { return {}; }
  // The window shuts down: the agent task sessions it runs are ended (their
  // tasks marked interrupted, tabs closed, tasks released by the agent task
  // feature) and the processes marked as theirs are handed back to be ended.
  virtual std::vector<std::pair<std::int32_t, std::optional<std::uint64_t>>> end_task_sessions() {
    return {};
  }
  // A request of another window's agents view for a session of this window.
  virtual void apply(const app::AgentCommand& command) { (void)command; }
};

// The git state feature's status refresh: the task, run on the window's
// asynchronous runtime, that reads the status of the repository holding
// `root` and answers with a GitStatusLoaded message carrying `epoch`; the
// application of that answer; and the state the answers built.
class GitStatus {
 public:
  virtual ~GitStatus() = default;
  virtual core::Awaitable<void> refresh(std::filesystem::path root, std::uint64_t epoch,
                                        Inbox inbox) = 0;
  virtual void apply(std::unique_ptr<SeamPayload> loaded) { (void)loaded; }
  // What the applied answers found; none for a part that keeps nothing.
  virtual const git::GitState* state() const { return nullptr; }
  // The project closed: its repository's state goes.
  virtual void reset() {}
  // The description of the window's git operation while one runs.
  virtual std::optional<std::string> running_operation() const { return std::nullopt; }
};

// The window's own refresh (workbench/git/git_refresh.h).
std::shared_ptr<GitStatus> git_status_refresh();

// The Android feature's devices, as the platform requests name them.
class Devices {
 public:
  virtual ~Devices() = default;
  // The display name of the known device with this serial, or none.
  virtual std::optional<std::string> display_name(const std::string& serial) const {
    (void)serial;
    return std::nullopt;
  }
};

// The answers of the two Android file dialogs, carried boxed in AndroidUpdate
// messages until the Android feature's own message type takes them over.
struct ApkChosen final : SeamPayload {
  std::string serial;
  std::optional<std::filesystem::path> path;
};
struct LogcatExportChosen final : SeamPayload {
  std::string tab_key;
  std::optional<std::filesystem::path> path;
};

// Starts the file watcher of a project root; every debounced batch goes to
// `on_batch` from the watcher's own thread, possibly under a lock of the
// watcher, so `on_batch` only posts. The watcher is kept as a box; dropping
// the box stops it.
class Watching {
 public:
  virtual ~Watching() = default;
  virtual core::Result<std::unique_ptr<SeamPayload>> start(
      const std::string& workspace_id, const std::filesystem::path& root,
      std::function<void(ChangeBatch)> on_batch) = 0;
  // Watching has settled (started or failed): the file catalogue may be built.
  virtual void settled() {}
};

// The features that follow the disk, told of each change batch the window
// accepts, in this order, before the git refresh is scheduled and the open
// documents are checked; the window's large-file and image tabs follow last.
// Each hook belongs to its subsystem (explorer, agent views' follow mode, run
// tasks, language server client, file catalogue) and does nothing until it
// lands.
// Paths are relative to the project root; a rescan carries none and means
// everything may have changed.
class ChangeFollowers {
 public:
  using Instant = std::chrono::steady_clock::time_point;
  virtual ~ChangeFollowers() = default;
  // The explorer re-lists what changed, hiding what `exclude` (the
  // explorerExclude setting) names.
  virtual void explorer_changes(const ChangeBatch& batch, const std::vector<std::string>& exclude,
                                Instant now) {
    (void)batch;
    (void)exclude;
    (void)now;
  }
  virtual void follow_command_changes(const std::vector<std::string>& paths, Instant now) {
    (void)paths;
    (void)now;
  }
  virtual void run_watch(const std::vector<std::string>& paths, bool rescan, Instant now) {
    (void)paths;
    (void)rescan;
    (void)now;
  }
  virtual void language_watched_files(const std::vector<std::string>& paths) { (void)paths; }
  virtual void catalog_changes(std::vector<std::string> paths, bool rescan) {
    (void)paths;
    (void)rescan;
  }
};

// A language server being shut down.
class StoppingServer {
 public:
  virtual ~StoppingServer() = default;
  virtual bool exited() const = 0;
  // Marks it killed and wakes what waits on it.
  virtual void mark_killed() = 0;
  virtual std::optional<std::int32_t> pid() const = 0;
  virtual std::optional<std::uint64_t> start_time() const = 0;
  // The server id its exit event carries.
  virtual std::uint64_t id() const = 0;
};

class Languages {
 public:
  virtual ~Languages() = default;
  // Asks every server to shut down and hands back those that are stopping.
  virtual std::vector<std::shared_ptr<StoppingServer>> stop_all() { return {}; }
};

// The saved view state parts that other subsystems fill in and restore.
class ViewParts {
 public:
  virtual ~ViewParts() = default;
  // Fills tabs, activeTab, terminals, activeTerminal and explorer (the editor
  // layout and the bookmarks are the window's own).
  virtual void snapshot(core::project::ProjectState& state) const { (void)state; }
  // Restores the same parts from a state read from disk.
  virtual void restore(const core::project::ProjectState& state) { (void)state; }
};

}  // namespace vem::workbench::session
