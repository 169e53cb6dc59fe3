#pragma once

// Everything the windows of one process share: the configuration directory,
// the application state, settings, key bindings, environment profiles and
// their credential store, the command history, the updater, the registry of
// windows with their wakers, the queue of requests for the host, the
// agent-task hub and the agent-session queues.
//
// Locking. `inner` guards the body. Every wake runs after it is released, on
// handles copied under it, so a Waker may lock Shared itself. No file is
// written while `inner` is held: a change copies what must be written under
// the lock and writes it afterwards, under a mutex of that file alone (taken
// before `inner`, never while holding it), so a slow home folder stalls only
// the writer of that file, never every window. Lock order: tasks_lock and
// history_lock and the per-file writer mutexes before inner.

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "core/agent_tasks/task_file.h"
#include "core/config/app_state.h"
#include "core/config/command_history.h"
#include "core/config/config_store.h"
#include "core/config/settings.h"
#include "core/env_profiles/profile_store.h"
#include "core/error/core_error.h"
#include "workbench/app/agent_summary.h"
#include "workbench/app/seams.h"
#include "workbench/app/task_signal.h"
#include "workbench/app/waker.h"
#include "workbench/app/window_id.h"

namespace vem::workbench::app {

using WindowEntry = std::pair<WindowId, std::optional<std::filesystem::path>>;

// The updater, or why updates are off.
using Updates = std::variant<std::string, std::shared_ptr<Updater>>;

inline constexpr std::string_view kNoHostUpdates =
    "Updates are off: this window has no application host.";
inline constexpr std::string_view kNoCredentialStore = "this version of vemi has no access to one";
inline constexpr std::string_view kRestartCancelled =
    "The restart to update was cancelled; the update stays ready for the next one.";
inline constexpr std::string_view kAgentRanError =
    "the window closed while the agent ran; its worktree is kept";

// The locked body.
struct Inner {
  core::config::ConfigStore config{std::filesystem::path{}};
  core::config::AppState state;
  core::config::Settings settings;
  std::optional<core::config::SettingsStamp> settings_stamp;
  std::uint64_t settings_revision = 0;
  core::config::KeymapEntries user_keymap;
  std::uint64_t keymap_revision = 0;
  core::env_profiles::ProfileStore profiles;
  std::uint64_t profiles_revision = 0;
  std::shared_ptr<CredentialStore> credentials;
  core::config::CommandHistory command_history;

  std::vector<WindowEntry> windows;  // registration order
  std::uint64_t next_window_id = 1;
  std::vector<std::pair<WindowId, WakerHandle>> window_wakers;
  WakerHandle controller;
  std::vector<AppRequest> app_requests;
  bool quitting = false;

  Updates updates{std::string(kNoHostUpdates)};
  std::optional<PreparedUpdate> update_restart;
  std::optional<std::string> update_notice;

  // The agent-task hub, as far as the task store exists: its file handle, the
  // revision readers compare, the claims of this process's windows, the
  // runner locks waited on and the signal of the orchestration side.
  core::agent_tasks::TaskFile task_file;
  std::uint64_t tasks_revision = 0;
  std::vector<std::pair<std::string, WindowId>> claims;
  std::set<std::filesystem::path> runner_waits;
  std::shared_ptr<TaskSignal> signal;

  std::vector<std::pair<WindowId, std::vector<AgentSummary>>> agents;  // by window id
  std::deque<std::pair<WindowId, AgentCommand>> agent_commands;
};

class WeakShared;

class Shared {
 public:
  // The settings normalisation; none: settings::normalized without a logcat
  // filter check.
  using Normalize = std::function<core::config::Settings(core::config::Settings)>;

  // Builds the state from the files of the configuration directory; never fails.
  static Shared create(core::config::ConfigStore config, Normalize normalize = {});

  WeakShared downgrade() const;

  // The held `inner` lock, for callers that read or change fields directly.
  // Change the application state through change_state instead, so that it is
  // written after the lock is released.
  class Guard {
   public:
    Inner* operator->() const { return inner_; }
    Inner& operator*() const { return *inner_; }

   private:
    friend class Shared;
    Guard(std::unique_lock<std::mutex> lock, Inner* inner)
        : lock_(std::move(lock)), inner_(inner) {}
    std::unique_lock<std::mutex> lock_;
    Inner* inner_;
  };
  Guard lock() const;

  // ---- windows and the host ----
  WindowId add_window() const;
  void remove_window(WindowId id, std::optional<core::config::WindowGeometry> geometry) const;
  void set_window_project(WindowId id, std::optional<std::filesystem::path> folder) const;
  std::optional<WindowId> window_of(const std::filesystem::path& folder) const;
  std::vector<WindowEntry> windows() const;
  std::optional<WindowId> next_window(WindowId id) const;
  std::optional<core::config::WindowGeometry> window_geometry(
      const std::filesystem::path& folder) const;
  void set_window_waker(WindowId id, WakerHandle waker) const;
  void set_controller(WakerHandle waker) const;
  bool has_controller() const;
  void wake_controller() const;
  void wake_all() const;
  void request(AppRequest request) const;
  // The queued requests, leaving none; the host drains them at each wake.
  std::vector<AppRequest> take_requests() const;
  bool quitting() const;

  // ---- settings, key bindings, profiles, credentials ----
  std::pair<core::config::Settings, std::uint64_t> settings() const;
  // Writes settings.json, then takes the settings; on a write error nothing in
  // memory changes.
  core::Result<std::uint64_t> set_settings(core::config::Settings settings) const;
  // Changes settings.json as one step under the configuration folder's
  // cross-process lock: the file as it is now (the held settings when it
  // cannot be read), `change` applied, normalised, written; then taken in.
  // Another process's change of another key between this window's last look
  // and now survives. The settings and their revision; on an error nothing
  // changes.
  core::Result<std::pair<core::config::Settings, std::uint64_t>> update_settings(
      const std::function<void(core::config::Settings&)>& change) const;
  // Takes in settings.json when another writer changed it; true when the held
  // settings changed.
  bool reload_settings_from_disk() const;
  std::pair<core::config::KeymapEntries, std::uint64_t> user_keymap() const;
  std::uint64_t reload_user_keymap() const;
  // Reads keymap.json, lets `change` edit it and, when it reports a change,
  // writes it and takes it in; the new revision. For the key bindings editor.
  core::Result<std::uint64_t> update_user_keymap(
      const std::function<bool(core::config::KeymapEntries&)>& change) const;
  std::pair<core::env_profiles::ProfileStore, std::uint64_t> profiles() const;
  core::Result<std::uint64_t> set_profiles(core::env_profiles::ProfileStore store) const;
  std::shared_ptr<CredentialStore> credentials() const;
  void set_credential_store(std::shared_ptr<CredentialStore> store) const;
  core::config::ConfigStore config() const;

  // ---- application state and command history ----
  core::config::AppState state() const;
  std::vector<core::config::RecentProject> recent_projects() const;
  // Changes the application state under the lock, then writes state.json
  // after releasing it. A failed write is logged ("cannot save application
  // state") and the change stays in memory.
  void change_state(const std::function<void(core::config::AppState&)>& change) const;
  void record_command(std::string_view command, std::uint64_t at) const;
  std::vector<std::string> command_history() const;
  bool has_command_history() const;
  void clear_command_history() const;
  core::Status save_command_history() const;

  // ---- quit and update ----
  void set_updater(Updates updates) const;
  std::shared_ptr<Updater> updater() const;
  std::optional<std::string> updates_off_reason() const;
  // Nothing, or the refusal text to show.
  std::optional<std::string> request_update_restart() const;
  void cancel_quit() const;
  void set_update_notice(std::optional<std::string> notice) const;
  // The pending notice, leaving none: the first window to tick shows it.
  std::optional<std::string> take_update_notice() const;

  // ---- agent-task hub ----
  std::uint64_t tasks_revision() const;
  bool claim_task(std::string_view task, WindowId window) const;
  std::vector<std::string> claimed_tasks() const;
  std::optional<WindowId> task_window(std::string_view task) const;
  // Removes this window's claim on the task. Clearing this process's runner
  // record in the task list waits for the task store.
  void release_task(std::string_view task, WindowId window) const;
  std::shared_ptr<TaskSignal> task_signal() const;
  void signal_tasks() const;
  // Starts one runner-end wait per new lock path of another process's runner;
  // the end raises tasks_revision and wakes every window. A path that is not
  // one of this configuration folder's runner locks is never waited on.
  void watch_runner_locks(const std::vector<std::filesystem::path>& locks) const;

  // Runs `work` (a change of the agent task list, which may wait up to the
  // cross-process lock's limit) on the process's thread "vem-tasks", one at a
  // time in submission order and in the task-list lock order, so that no UI
  // thread waits for another process's lock; `work` answers through whatever
  // it carries (a window's inbox). When the thread cannot start, the work
  // runs on the caller's thread.
  void run_task_update(std::move_only_function<void()> work) const;

  // ---- agent sessions ----
  void set_agents(WindowId window, std::vector<AgentSummary> summaries) const;
  std::vector<AgentSummary> agents() const;
  void ask_agent(WindowId window, AgentCommand command) const;
  std::vector<AgentCommand> take_agent_asks(WindowId window) const;

  struct Core;

 private:
  friend class WeakShared;
  explicit Shared(std::shared_ptr<Core> core) : core_(std::move(core)) {}
  std::shared_ptr<Core> core_;
};

class WeakShared {
 public:
  WeakShared() = default;
  std::optional<Shared> upgrade() const;

 private:
  friend class Shared;
  explicit WeakShared(std::weak_ptr<Shared::Core> core) : core_(std::move(core)) {}
  std::weak_ptr<Shared::Core> core_;
};

}  // namespace vem::workbench::app
