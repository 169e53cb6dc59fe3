#include "workbench/app/shared.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <thread>

#include <fmt/format.h>

#include "core/agent_tasks/runner_wait.h"
#include "core/config/settings_rules.h"
#include "core/log/log.h"
#include "core/process/thread_set.h"
#include "core/process/thread_start.h"
#include "core/workspace/canonical_path.h"
#include "workbench/app/ordered_writer.h"

namespace vem::workbench::app {

namespace cfg = core::config;
namespace log = core::log;

namespace {
constexpr std::string_view kTarget = "vem_workbench::app";
}  // namespace

struct Shared::Core {
  mutable std::mutex inner_mutex;
  Inner inner;
  std::mutex history_lock;
  std::mutex tasks_lock;
  // Writers of the files whose content lives in `inner`: each is taken before
  // `inner` and held across the write and the adoption that follows it.
  std::mutex settings_write;
  std::mutex keymap_write;
  std::mutex profiles_write;
  OrderedWriter state_writer;
  Normalize normalize;
  // The task-update thread, started on first use and ended with the state.
  struct TaskQueue {
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<std::move_only_function<void()>> jobs;
    bool closed = false;
  };
  std::shared_ptr<TaskQueue> task_queue;  // guarded by tasks_queue_mutex
  std::thread task_thread;
  std::mutex tasks_queue_mutex;
  // The waits for other processes' runners; first to go, so that a wait's
  // call back never meets a state that is partly gone.
  core::agent_tasks::RunnerWaits runner_ends;

  ~Core() {
    if (!task_queue) return;
    {
      std::lock_guard lock(task_queue->mutex);
      task_queue->closed = true;
    }
    task_queue->ready.notify_all();
    // The update thread finishes the updates already queued. When one of them
    // let go of the last handle of the state, this runs on that thread, which
    // ends right after it and cannot wait for itself: the process joins it.
    if (task_thread.get_id() == std::this_thread::get_id()) {
      core::process::process_threads().adopt(std::move(task_thread));
    } else if (task_thread.joinable()) {
      task_thread.join();
    }
  }
};

namespace {

using Core = Shared::Core;

// A copy of the application state to write once `inner` is released.
struct StateCopy {
  cfg::ConfigStore config;
  cfg::AppState state;
  std::uint64_t sequence = 0;
};

StateCopy copy_state(Core& core) {
  return StateCopy{core.inner.config, core.inner.state, core.state_writer.next()};
}

void write_state(Core& core, const std::optional<StateCopy>& copy) {
  if (!copy) return;
  core.state_writer.write(copy->sequence, [&] {
    core::Status saved = copy->config.save_state(copy->state);
    if (!saved) {
      log::warn(kTarget, "cannot save application state", {log::field("error", saved.error())});
    }
  });
}

void wake_each(const std::vector<WakerHandle>& wakers) {
  for (const WakerHandle& waker : wakers) {
    if (waker) waker->wake();
  }
}

std::vector<WakerHandle> window_wakers(const Inner& inner) {
  std::vector<WakerHandle> out;
  out.reserve(inner.window_wakers.size());
  for (const auto& [id, waker] : inner.window_wakers)
    out.push_back(waker);
  return out;
}

bool same_folder(const std::filesystem::path& a, const std::filesystem::path& b) {
  auto ia = a.begin();
  auto ib = b.begin();
  // Components compared one by one; an empty trailing component (from a final
  // separator) does not count.
  auto skip_empty = [](std::filesystem::path::iterator& it, std::filesystem::path::iterator end) {
    while (it != end && it->empty())
      ++it;
  };
  while (true) {
    skip_empty(ia, a.end());
    skip_empty(ib, b.end());
    if (ia == a.end() || ib == b.end()) return ia == a.end() && ib == b.end();
    if (*ia != *ib) return false;
    ++ia;
    ++ib;
  }
}

// Rewrites the open projects and the last workspace from the window list.
void remember_open_projects(Inner& inner) {
  std::vector<std::string> open;
  for (const auto& [id, folder] : inner.windows) {
    if (folder) open.push_back(core::workspace::path_text(*folder));
  }
  inner.state.last_workspace =
      open.empty() ? std::nullopt : std::optional<std::string>(open.front());
  inner.state.open_projects = std::move(open);
}

cfg::Settings normalized(const Core& core, cfg::Settings settings) {
  return core.normalize ? core.normalize(std::move(settings))
                        : cfg::settings::normalized(std::move(settings));
}

// Replaces the settings and wakes (after releasing the lock) the windows, and
// the host when the external agents' endpoint must follow.
std::uint64_t take_settings(Core& core, std::unique_lock<std::mutex> lock, cfg::Settings settings) {
  Inner& inner = core.inner;
  const bool endpoint_changed = inner.settings.external_agents != settings.external_agents;
  if (inner.settings.update_auto_check != settings.update_auto_check) {
    if (auto* updater = std::get_if<std::shared_ptr<Updater>>(&inner.updates);
        updater && *updater) {
      (*updater)->set_auto_check(settings.update_auto_check);
    }
  }
  inner.settings = std::move(settings);
  const std::uint64_t revision = ++inner.settings_revision;
  WakerHandle controller = endpoint_changed ? inner.controller : nullptr;
  std::vector<WakerHandle> windows = window_wakers(inner);
  lock.unlock();
  if (controller) controller->wake();
  wake_each(windows);
  return revision;
}

}  // namespace

Shared Shared::create(cfg::ConfigStore config, Normalize normalize) {
  auto core = std::make_shared<Core>();
  core->normalize = std::move(normalize);
  core->inner.config = config;
  Inner& inner = core->inner;
  inner.settings = normalized(*core, config.load_settings());
  inner.settings_stamp = config.settings_stamp();
  inner.state = config.load_state();
  inner.profiles = config.load_env_profiles();
  inner.user_keymap = config.load_keymap();
  inner.command_history = config.load_command_history();
  inner.task_file = config.agent_task_file();
  inner.credentials = std::make_shared<UnavailableStore>(std::string(kNoCredentialStore));
  inner.signal = std::make_shared<TaskSignal>();
  return Shared(std::move(core));
}

WeakShared Shared::downgrade() const {
  return WeakShared(core_);
}

std::optional<Shared> WeakShared::upgrade() const {
  std::shared_ptr<Shared::Core> core = core_.lock();
  if (!core) return std::nullopt;
  return Shared(std::move(core));
}

Shared::Guard Shared::lock() const {
  return Guard(std::unique_lock(core_->inner_mutex), &core_->inner);
}

// ---- windows and the host -------------------------------------------------------

WindowId Shared::add_window() const {
  std::lock_guard lock(core_->inner_mutex);
  const WindowId id{core_->inner.next_window_id++};
  core_->inner.windows.emplace_back(id, std::nullopt);
  return id;
}

void Shared::remove_window(WindowId id, std::optional<cfg::WindowGeometry> geometry) const {
  std::optional<StateCopy> copy;
  {
    std::lock_guard lock(core_->inner_mutex);
    Inner& inner = core_->inner;
    auto it = std::find_if(inner.windows.begin(), inner.windows.end(),
                           [id](const WindowEntry& entry) { return entry.first == id; });
    if (it == inner.windows.end()) return;
    const std::optional<std::filesystem::path> folder = it->second;
    inner.windows.erase(it);
    std::erase_if(inner.claims, [id](const auto& claim) { return claim.second == id; });
    std::erase_if(inner.agents, [id](const auto& entry) { return entry.first == id; });
    std::erase_if(inner.window_wakers, [id](const auto& entry) { return entry.first == id; });
    std::erase_if(inner.agent_commands, [id](const auto& entry) { return entry.first == id; });
    if (folder && geometry) {
      const std::string text = core::workspace::path_text(*folder);
      for (cfg::RecentProject& project : inner.state.recent_projects) {
        if (project.path == text) {
          project.window = *geometry;
          break;
        }
      }
    }
    if (!inner.quitting && !inner.windows.empty()) remember_open_projects(inner);
    copy = copy_state(*core_);
  }
  write_state(*core_, copy);
}

void Shared::set_window_project(WindowId id, std::optional<std::filesystem::path> folder) const {
  std::optional<StateCopy> copy;
  {
    std::lock_guard lock(core_->inner_mutex);
    Inner& inner = core_->inner;
    auto it = std::find_if(inner.windows.begin(), inner.windows.end(),
                           [id](const WindowEntry& entry) { return entry.first == id; });
    if (it == inner.windows.end()) return;
    it->second = std::move(folder);
    if (!inner.quitting) {
      remember_open_projects(inner);
      copy = copy_state(*core_);
    }
  }
  write_state(*core_, copy);
}

std::optional<WindowId> Shared::window_of(const std::filesystem::path& folder) const {
  std::lock_guard lock(core_->inner_mutex);
  for (const auto& [id, open] : core_->inner.windows) {
    if (open && same_folder(*open, folder)) return id;
  }
  return std::nullopt;
}

std::vector<WindowEntry> Shared::windows() const {
  std::lock_guard lock(core_->inner_mutex);
  return core_->inner.windows;
}

std::optional<WindowId> Shared::next_window(WindowId id) const {
  std::lock_guard lock(core_->inner_mutex);
  const auto& windows = core_->inner.windows;
  auto it = std::find_if(windows.begin(), windows.end(),
                         [id](const WindowEntry& entry) { return entry.first == id; });
  if (it == windows.end()) return std::nullopt;
  ++it;
  const WindowId next = it == windows.end() ? windows.front().first : it->first;
  if (next == id) return std::nullopt;
  return next;
}

std::optional<cfg::WindowGeometry> Shared::window_geometry(
    const std::filesystem::path& folder) const {
  const std::string text = core::workspace::path_text(folder);
  std::lock_guard lock(core_->inner_mutex);
  for (const cfg::RecentProject& project : core_->inner.state.recent_projects) {
    if (project.path == text) return project.window;
  }
  return std::nullopt;
}

void Shared::set_window_waker(WindowId id, WakerHandle waker) const {
  std::vector<WakerHandle> dropped;  // released after the lock
  std::lock_guard lock(core_->inner_mutex);
  auto& wakers = core_->inner.window_wakers;
  for (auto& entry : wakers) {
    if (entry.first == id) dropped.push_back(std::move(entry.second));
  }
  std::erase_if(wakers, [id](const auto& entry) { return entry.first == id; });
  wakers.emplace_back(id, std::move(waker));
}

void Shared::set_controller(WakerHandle waker) const {
  std::lock_guard lock(core_->inner_mutex);
  core_->inner.controller = std::move(waker);
}

bool Shared::has_controller() const {
  std::lock_guard lock(core_->inner_mutex);
  return core_->inner.controller != nullptr;
}

void Shared::wake_controller() const {
  WakerHandle controller;
  {
    std::lock_guard lock(core_->inner_mutex);
    controller = core_->inner.controller;
  }
  if (controller) controller->wake();
}

void Shared::wake_all() const {
  std::vector<WakerHandle> windows;
  WakerHandle controller;
  {
    std::lock_guard lock(core_->inner_mutex);
    windows = window_wakers(core_->inner);
    controller = core_->inner.controller;
  }
  wake_each(windows);
  if (controller) controller->wake();
}

void Shared::request(AppRequest request) const {
  WakerHandle controller;
  {
    std::lock_guard lock(core_->inner_mutex);
    if (std::holds_alternative<request::Quit>(request)) core_->inner.quitting = true;
    core_->inner.app_requests.push_back(std::move(request));
    controller = core_->inner.controller;
  }
  if (controller) controller->wake();
}

std::vector<AppRequest> Shared::take_requests() const {
  std::lock_guard lock(core_->inner_mutex);
  return std::exchange(core_->inner.app_requests, {});
}

bool Shared::quitting() const {
  std::lock_guard lock(core_->inner_mutex);
  return core_->inner.quitting;
}

// ---- settings, key bindings, profiles, credentials ------------------------------

std::pair<cfg::Settings, std::uint64_t> Shared::settings() const {
  std::lock_guard lock(core_->inner_mutex);
  return {core_->inner.settings, core_->inner.settings_revision};
}

core::Result<std::uint64_t> Shared::set_settings(cfg::Settings settings) const {
  std::lock_guard writing(core_->settings_write);
  const cfg::ConfigStore config = this->config();
  core::Status saved = config.save(settings);
  if (!saved) return core::fail(saved.error());
  std::optional<cfg::SettingsStamp> stamp = config.settings_stamp();
  std::unique_lock lock(core_->inner_mutex);
  core_->inner.settings_stamp = stamp;
  return take_settings(*core_, std::move(lock), std::move(settings));
}

core::Result<std::pair<cfg::Settings, std::uint64_t>> Shared::update_settings(
    const std::function<void(cfg::Settings&)>& change) const {
  std::lock_guard writing(core_->settings_write);
  const cfg::ConfigStore config = this->config();
  core::Result<cfg::Settings> written =
      config.update_settings(settings().first, [&](cfg::Settings settings) {
        change(settings);
        return normalized(*core_, std::move(settings));
      });
  if (!written) return core::fail(written.error());
  std::optional<cfg::SettingsStamp> stamp = config.settings_stamp();
  std::unique_lock lock(core_->inner_mutex);
  core_->inner.settings_stamp = stamp;
  const std::uint64_t revision = take_settings(*core_, std::move(lock), *written);
  return std::pair{std::move(*written), revision};
}

bool Shared::reload_settings_from_disk() const {
  std::lock_guard writing(core_->settings_write);
  const cfg::ConfigStore config = this->config();
  const std::optional<cfg::SettingsStamp> stamp = config.settings_stamp();
  if (!stamp) return false;
  {
    std::lock_guard lock(core_->inner_mutex);
    if (core_->inner.settings_stamp == stamp) return false;
  }
  std::optional<cfg::Settings> read = config.read_settings_if_valid();
  if (!read) return false;
  cfg::Settings settings = normalized(*core_, std::move(*read));
  std::unique_lock lock(core_->inner_mutex);
  core_->inner.settings_stamp = stamp;
  if (core_->inner.settings == settings) return false;
  take_settings(*core_, std::move(lock), std::move(settings));
  return true;
}

std::pair<cfg::KeymapEntries, std::uint64_t> Shared::user_keymap() const {
  std::lock_guard lock(core_->inner_mutex);
  return {core_->inner.user_keymap, core_->inner.keymap_revision};
}

namespace {

std::uint64_t take_keymap(Core& core, cfg::KeymapEntries entries) {
  std::vector<WakerHandle> windows;
  std::uint64_t revision = 0;
  {
    std::lock_guard lock(core.inner_mutex);
    if (core.inner.user_keymap == entries) return core.inner.keymap_revision;
    core.inner.user_keymap = std::move(entries);
    revision = ++core.inner.keymap_revision;
    windows = window_wakers(core.inner);
  }
  wake_each(windows);
  return revision;
}

}  // namespace

std::uint64_t Shared::reload_user_keymap() const {
  std::lock_guard writing(core_->keymap_write);
  cfg::KeymapEntries read = config().load_keymap();
  return take_keymap(*core_, std::move(read));
}

core::Result<std::uint64_t> Shared::update_user_keymap(
    const std::function<bool(cfg::KeymapEntries&)>& change) const {
  std::lock_guard writing(core_->keymap_write);
  const cfg::ConfigStore config = this->config();
  cfg::KeymapEntries entries = config.load_keymap();
  if (change(entries)) {
    core::Status saved = config.save_keymap(entries);
    if (!saved) return core::fail(saved.error());
  }
  return take_keymap(*core_, std::move(entries));
}

std::pair<core::env_profiles::ProfileStore, std::uint64_t> Shared::profiles() const {
  std::lock_guard lock(core_->inner_mutex);
  return {core_->inner.profiles, core_->inner.profiles_revision};
}

core::Result<std::uint64_t> Shared::set_profiles(core::env_profiles::ProfileStore store) const {
  std::lock_guard writing(core_->profiles_write);
  core::Status saved = config().save_env_profiles(store);
  if (!saved) return core::fail(saved.error());
  std::vector<WakerHandle> windows;
  std::uint64_t revision = 0;
  {
    std::lock_guard lock(core_->inner_mutex);
    core_->inner.profiles = std::move(store);
    revision = ++core_->inner.profiles_revision;
    windows = window_wakers(core_->inner);
  }
  wake_each(windows);
  return revision;
}

std::shared_ptr<CredentialStore> Shared::credentials() const {
  std::lock_guard lock(core_->inner_mutex);
  return core_->inner.credentials;
}

void Shared::set_credential_store(std::shared_ptr<CredentialStore> store) const {
  std::shared_ptr<CredentialStore> old;
  std::lock_guard lock(core_->inner_mutex);
  old = std::exchange(core_->inner.credentials, std::move(store));
}

cfg::ConfigStore Shared::config() const {
  std::lock_guard lock(core_->inner_mutex);
  return core_->inner.config;
}

// ---- application state and command history --------------------------------------

cfg::AppState Shared::state() const {
  std::lock_guard lock(core_->inner_mutex);
  return core_->inner.state;
}

std::vector<cfg::RecentProject> Shared::recent_projects() const {
  std::lock_guard lock(core_->inner_mutex);
  return core_->inner.state.recent_projects;
}

void Shared::change_state(const std::function<void(cfg::AppState&)>& change) const {
  std::optional<StateCopy> copy;
  {
    std::lock_guard lock(core_->inner_mutex);
    change(core_->inner.state);
    copy = copy_state(*core_);
  }
  write_state(*core_, copy);
}

void Shared::record_command(std::string_view command, std::uint64_t at) const {
  std::lock_guard lock(core_->inner_mutex);
  core_->inner.command_history.record(command, at);
}

std::vector<std::string> Shared::command_history() const {
  std::lock_guard lock(core_->inner_mutex);
  std::vector<std::string> ids;
  for (const cfg::CommandUse& use : core_->inner.command_history.entries)
    ids.push_back(use.command);
  return ids;
}

bool Shared::has_command_history() const {
  std::lock_guard lock(core_->inner_mutex);
  return !core_->inner.command_history.entries.empty();
}

void Shared::clear_command_history() const {
  std::lock_guard lock(core_->inner_mutex);
  core_->inner.command_history = cfg::CommandHistory{};
}

core::Status Shared::save_command_history() const {
  std::lock_guard writing(core_->history_lock);
  cfg::ConfigStore config = this->config();
  cfg::CommandHistory history;
  {
    std::lock_guard lock(core_->inner_mutex);
    history = core_->inner.command_history;
  }
  return config.save_command_history(history);
}

// ---- quit and update ------------------------------------------------------------

void Shared::set_updater(Updates updates) const {
  Updates old;
  std::lock_guard lock(core_->inner_mutex);
  old = std::exchange(core_->inner.updates, std::move(updates));
}

std::shared_ptr<Updater> Shared::updater() const {
  std::lock_guard lock(core_->inner_mutex);
  if (auto* updater = std::get_if<std::shared_ptr<Updater>>(&core_->inner.updates)) return *updater;
  return nullptr;
}

std::optional<std::string> Shared::updates_off_reason() const {
  std::lock_guard lock(core_->inner_mutex);
  if (auto* reason = std::get_if<std::string>(&core_->inner.updates)) return *reason;
  return std::nullopt;
}

namespace {

// The claims whose task runs; the task store fills this in when it lands, so
// until then no claim counts as an active task.
std::size_t active_tasks_here(const Inner&) {
  return 0;
}

}  // namespace

std::optional<std::string> Shared::request_update_restart() const {
  std::shared_ptr<Updater> updater = this->updater();
  if (!updater) return std::string("This build cannot update itself.");
  std::optional<PreparedUpdate> prepared = updater->prepared();
  if (!prepared) return std::string("No update is ready to install.");
  std::size_t running = 0;
  {
    std::lock_guard lock(core_->inner_mutex);
    running = active_tasks_here(core_->inner);
  }
  if (running != 0) {
    const bool one = running == 1;
    return fmt::format(
        "{} agent task{} running in this vemi. Restart to update when {} finished or stopped; the "
        "update stays ready.",
        running, one ? " is" : "s are", one ? "it has" : "they have");
  }
  {
    std::lock_guard lock(core_->inner_mutex);
    core_->inner.update_restart = std::move(prepared);
  }
  request(request::Quit{});
  return std::nullopt;
}

void Shared::cancel_quit() const {
  std::optional<StateCopy> copy;
  {
    std::lock_guard lock(core_->inner_mutex);
    Inner& inner = core_->inner;
    if (inner.update_restart) {
      inner.update_restart.reset();
      inner.update_notice = std::string(kRestartCancelled);
    }
    if (inner.quitting) {
      inner.quitting = false;
      remember_open_projects(inner);
      copy = copy_state(*core_);
    }
  }
  write_state(*core_, copy);
}

void Shared::set_update_notice(std::optional<std::string> notice) const {
  {
    std::lock_guard lock(core_->inner_mutex);
    core_->inner.update_notice = std::move(notice);
  }
  wake_all();
}

std::optional<std::string> Shared::take_update_notice() const {
  std::lock_guard lock(core_->inner_mutex);
  return std::exchange(core_->inner.update_notice, std::nullopt);
}

// ---- agent-task hub -------------------------------------------------------------

std::uint64_t Shared::tasks_revision() const {
  std::lock_guard lock(core_->inner_mutex);
  return core_->inner.tasks_revision;
}

bool Shared::claim_task(std::string_view task, WindowId window) const {
  std::lock_guard lock(core_->inner_mutex);
  for (const auto& [id, owner] : core_->inner.claims) {
    if (id == task) return owner == window;
  }
  core_->inner.claims.emplace_back(std::string(task), window);
  return true;
}

std::vector<std::string> Shared::claimed_tasks() const {
  std::lock_guard lock(core_->inner_mutex);
  std::vector<std::string> ids;
  for (const auto& [id, owner] : core_->inner.claims)
    ids.push_back(id);
  return ids;
}

std::optional<WindowId> Shared::task_window(std::string_view task) const {
  std::lock_guard lock(core_->inner_mutex);
  for (const auto& [id, owner] : core_->inner.claims) {
    if (id == task) return owner;
  }
  return std::nullopt;
}

void Shared::release_task(std::string_view task, WindowId window) const {
  std::lock_guard lock(core_->inner_mutex);
  std::erase_if(core_->inner.claims,
                [&](const auto& claim) { return claim.first == task && claim.second == window; });
}

std::shared_ptr<TaskSignal> Shared::task_signal() const {
  std::lock_guard lock(core_->inner_mutex);
  return core_->inner.signal;
}

void Shared::signal_tasks() const {
  std::shared_ptr<TaskSignal> signal = task_signal();
  if (signal) signal->bump();
}

void Shared::watch_runner_locks(const std::vector<std::filesystem::path>& locks) const {
  core::agent_tasks::TaskFile file;
  std::vector<std::filesystem::path> fresh;
  {
    std::lock_guard lock(core_->inner_mutex);
    file = core_->inner.task_file;
    for (const std::filesystem::path& path : locks) {
      if (core_->inner.runner_waits.insert(path).second) fresh.push_back(path);
    }
  }
  for (const std::filesystem::path& path : fresh) {
    // A refused path stays in runner_waits and is never tried again. The
    // state outlives the wait, which it stops and joins when it goes.
    (void)core_->runner_ends.wait_for_end(file, path, [core = core_.get(), path] {
      std::vector<WakerHandle> windows;
      std::shared_ptr<TaskSignal> signal;
      {
        std::lock_guard lock(core->inner_mutex);
        core->inner.runner_waits.erase(path);
        ++core->inner.tasks_revision;
        windows = window_wakers(core->inner);
        signal = core->inner.signal;
      }
      wake_each(windows);
      if (signal) signal->bump();
    });
  }
}

namespace {

void serve_task_updates(const std::shared_ptr<Shared::Core::TaskQueue>& queue) {
  while (true) {
    std::move_only_function<void()> job;
    {
      std::unique_lock lock(queue->mutex);
      queue->ready.wait(lock, [&] { return queue->closed || !queue->jobs.empty(); });
      if (queue->jobs.empty()) return;
      job = std::move(queue->jobs.front());
      queue->jobs.pop_front();
    }
    try {
      job();
    } catch (const std::exception& error) {
      log::error(kTarget, "an agent task update failed", {log::field("error", error.what())});
    }
  }
}

}  // namespace

void Shared::run_task_update(std::move_only_function<void()> work) const {
  std::shared_ptr<Core::TaskQueue> queue;
  {
    std::lock_guard lock(core_->tasks_queue_mutex);
    if (!core_->task_queue) {
      auto fresh = std::make_shared<Core::TaskQueue>();
      core::Result<std::thread> started =
          core::process::start_thread("vem-tasks", [fresh] { serve_task_updates(fresh); });
      if (started) {
        core_->task_queue = std::move(fresh);
        core_->task_thread = std::move(*started);
      } else {
        log::warn(kTarget, "cannot start the agent task thread; updating inline",
                  {log::field("error", started.error())});
      }
    }
    queue = core_->task_queue;
  }
  if (!queue) {
    work();
    return;
  }
  {
    std::lock_guard lock(queue->mutex);
    queue->jobs.push_back(std::move(work));
  }
  queue->ready.notify_one();
}

// ---- agent sessions -------------------------------------------------------------

void Shared::set_agents(WindowId window, std::vector<AgentSummary> summaries) const {
  std::vector<WakerHandle> others;
  {
    std::lock_guard lock(core_->inner_mutex);
    auto& agents = core_->inner.agents;
    std::erase_if(agents, [window](const auto& entry) { return entry.first == window; });
    if (!summaries.empty()) {
      agents.emplace_back(window, std::move(summaries));
      std::stable_sort(agents.begin(), agents.end(),
                       [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    for (const auto& [id, waker] : core_->inner.window_wakers) {
      if (id != window) others.push_back(waker);
    }
  }
  wake_each(others);
}

std::vector<AgentSummary> Shared::agents() const {
  std::lock_guard lock(core_->inner_mutex);
  std::vector<AgentSummary> out;
  for (const auto& [id, list] : core_->inner.agents)
    out.insert(out.end(), list.begin(), list.end());
  return out;
}

void Shared::ask_agent(WindowId window, AgentCommand command) const {
  WakerHandle target;
  WakerHandle controller;
  {
    std::lock_guard lock(core_->inner_mutex);
    core_->inner.agent_commands.emplace_back(window, std::move(command));
    for (const auto& [id, waker] : core_->inner.window_wakers) {
      if (id == window) {
        target = waker;
        break;
      }
    }
    controller = core_->inner.controller;
  }
  if (target) target->wake();
  if (controller) controller->wake();
}

std::vector<AgentCommand> Shared::take_agent_asks(WindowId window) const {
  std::lock_guard lock(core_->inner_mutex);
  std::vector<AgentCommand> mine;
  std::deque<std::pair<WindowId, AgentCommand>> rest;
  for (auto& [id, command] : core_->inner.agent_commands) {
    if (id == window) {
      mine.push_back(std::move(command));
    } else {
      rest.emplace_back(id, std::move(command));
    }
  }
  core_->inner.agent_commands = std::move(rest);
  return mine;
}

}  // namespace vem::workbench::app
