#pragma once

// The handle on the per-user configuration directory, and the one way every
// per-user file in it is read and written. It is located once at start and
// copied freely: it holds only the directory's path and never changes.
//
// Every per-user file follows the same rules:
// - load: never fails. A missing file gives the record's defaults silently; a
//   file that cannot be read gives them with a warning; a file that does not
//   parse is moved aside as "<name>.corrupt-<unix seconds>" (preserve_invalid)
//   and gives them too. Nothing is written back.
// - save: the text goes to a temporary sibling (tmp_path), is flushed to the
//   storage device and renamed over the file, so a reader sees the old or the
//   new file whole. The plain save makes a file of ordinary permissions; the
//   private save makes it 0600 from the moment it exists.
//
// The record types are declared in their own headers. The member templates
// load, save and save_private are defined at the end of this header, so every
// caller sees their bodies: an optimised build emits no out-of-line copy that a
// caller in another file could link against.

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "core/config/environment.h"
#include "core/error/core_error.h"
#include "core/json/read.h"
#include "core/json/write.h"

namespace vem::core::agent_tasks {
struct TaskFile;
}

namespace vem::core::env_profiles {
struct ProfileStore;
}

namespace vem::core::run {
struct UserFile;
}

namespace vem::core::config {

struct AppState;
struct BranchPrefs;
struct CommandHistory;
struct GitHubAccounts;
struct RecentFiles;
struct RunApprovals;
struct RunHistory;
struct SearchHistory;
struct Settings;
struct SettingsStamp;
struct TrustedProjects;
struct UserRunConfigs;

// The user's key bindings as "keymap.json" holds them: command id to any JSON
// value, in ascending byte order of the ids.
using KeymapEntries = std::map<std::string, json::Value>;

class ConfigStore {
 public:
  explicit ConfigStore(std::filesystem::path dir) : dir_(std::move(dir)) {}

  // VEMI_CONFIG_DIR, else VEM_IDE_CONFIG_DIR, used unchanged (even when empty
  // or relative); else "vemi" in the platform configuration folder
  // (XDG_CONFIG_HOME when absolute, else ".config" in the home folder), by way
  // of app_dir. Fails with "no configuration directory on this platform" when
  // there is no home folder to fall back on. Nothing is created.
  static Result<ConfigStore> default_location(const Environment& env = Environment::of_process());

  const std::filesystem::path& dir() const { return dir_; }

  // Removes the temporary files of saves that were cut short (see
  // core/workspace/stale_temp_files.h); called when the directory is first
  // used by this process. The number removed.
  std::size_t remove_stale_temp_files() const;

  // ---- The per-user file rules ----

  // ".<name>.<process id>.<counter>.tmp" in the directory. The counter is one
  // per process, shared by every file, and advances with every name handed out.
  std::filesystem::path tmp_path(std::string_view name) const;

  // Logs "config file is invalid; preserved a copy" and renames the file to
  // "<name>.corrupt-<unix seconds>"; a copy of that name already made in the
  // same second is kept, and the new copy gets "-1", "-2"... after it. A failed
  // rename is ignored and the file stays where it is.
  void preserve_invalid(std::string_view name, const CoreError& error) const;

  // The record of the file, or T's defaults (see the rules above).
  template <typename T>
  T load(std::string_view name) const;

  // The plain save. Fails with CoreError::Io when the directory cannot be
  // created or the file cannot be written or renamed (a temporary file that
  // could not be written is left behind; one that could not be renamed is
  // removed), or with "cannot serialize <name>: <reason>" before anything is
  // written.
  template <typename T>
  Status save(std::string_view name, const T& record) const;

  // The private save: as save, but the file is made new with permissions 0600
  // and keeps them when it replaces the file, whatever the old file had.
  template <typename T>
  Status save_private(std::string_view name, const T& record) const;

  // Plain text saved privately like save_private, e.g. a recovery copy of
  // unsaved editor text.
  Status save_private_text(std::string_view name, std::string_view text) const;

  // ---- settings.json ----

  // The file's settings, migrated; the defaults when the file is missing,
  // unreadable or invalid (by the load rule above).
  Settings load_settings() const;
  // The file's modification time and size, links followed; none when its status
  // cannot be read, for example when it does not exist.
  std::optional<SettingsStamp> settings_stamp() const;
  // Before one key is changed: the file's settings, migrated. A copy of
  // `current` when the file cannot be read (silently) or is invalid (set aside
  // with the warning), so that nothing another process saved is overwritten
  // with older values.
  Settings load_settings_or(const Settings& current) const;
  // The file's settings, migrated, or none when the file cannot be read or is
  // invalid. An invalid file is left in place and nothing is logged: another
  // program may be in the middle of editing it.
  std::optional<Settings> read_settings_if_valid() const;
  // How long a change of "settings.json" waits for another process's change.
  static constexpr std::chrono::milliseconds kSettingsLockWait{5000};
  // Writes "settings.json" by the plain save, under the cross-process lock
  // ".settings.json.lock", so that it never lands between another process's
  // read and write of the file.
  Status save(const Settings& settings) const;
  // Changes "settings.json" as one step under the same lock: the file is read
  // as load_settings_or(current) reads it, `change` makes the new record and
  // that is written. Two processes that change different keys at once both
  // keep their change. The record written, or the error; a lock held longer
  // than `lock_wait` is refused and nothing is written.
  Result<Settings> update_settings(const Settings& current,
                                   const std::function<Settings(Settings)>& change,
                                   std::chrono::milliseconds lock_wait = kSettingsLockWait) const;

  // ---- state.json ----

  // The application state, with the gaps of older files filled: recent projects
  // made from the recent workspaces, and the last workspace as the open project.
  AppState load_state() const;
  // Writes "state.json" by the plain save.
  Status save_state(const AppState& state) const;

  // ---- run-history.json (saved with save_private) ----

  // The history, cleaned: lines that break its rules and repeated lines
  // dropped, at most RunHistory::kMostLines per project, version 1.
  RunHistory load_run_history() const;
  // Removes the project's lines from the file as it is now; the number removed.
  // The file is written only when there were any.
  Result<std::size_t> clear_runs(std::string_view project) const;
  // RunHistory::forget on the file as it is now, written only when it changed.
  Result<bool> forget_run(std::string_view project, std::string_view line) const;

  // ---- run-configurations.json ----

  // How long a save waits for another process's save of the user's run
  // configurations before it gives up.
  static constexpr std::chrono::milliseconds kUserRunConfigsLockWait{5000};

  // The user's run configurations with the fingerprint of the bytes read. A
  // file that cannot be read gives the default record and the empty
  // fingerprint silently; one that does not parse goes through the load rule
  // (set aside, warning) and also gives the empty fingerprint.
  UserRunConfigs load_user_run_configs() const;
  // Writes the record privately when the file still has the fingerprint the
  // caller read (the empty text for no file), under the cross-process lock
  // ".run-configurations.json.lock"; the fingerprint of the file as written.
  // A changed file is refused with a CoreError::Other that asks the user to
  // reopen the editor; a lock held longer than `lock_wait` by another process
  // is refused without waiting on.
  Result<std::string> save_user_run_configs(
      const run::UserFile& file, std::string_view expected_fingerprint,
      std::chrono::milliseconds lock_wait = kUserRunConfigsLockWait) const;

  // ---- recent-files.json, search-history.json, command-history.json ----
  // Each load cleans what it reads (entries that break the list's rules and
  // repeated entries dropped, the list cut to its limit, version 1); each save
  // is private.

  RecentFiles load_recent_files() const;
  Status save_recent_files(const RecentFiles& files) const;
  SearchHistory load_search_history() const;
  Status save_search_history(const SearchHistory& history) const;
  // Deletes the search history of every project; a file already gone is success.
  Status remove_search_history() const;
  CommandHistory load_command_history() const;
  Status save_command_history(const CommandHistory& history) const;

  // ---- environment-profiles.json ----

  env_profiles::ProfileStore load_env_profiles() const;
  // The private save: the file may hold literal variable values.
  Status save_env_profiles(const env_profiles::ProfileStore& store) const;

  // ---- run-approvals.json (private), trusted-projects.json (plain) ----

  RunApprovals load_run_approvals() const;
  // Records the (configuration id, digest) pairs under the approval key in the
  // file as it is now, so that approvals made meanwhile elsewhere survive. When
  // every pair is approved already the file is not written.
  Status approve_runs(std::string_view key,
                      std::span<const std::pair<std::string, std::string>> pairs,
                      const std::function<bool(std::string_view id)>& still_exists) const;
  TrustedProjects load_trusted_projects() const;
  Status save_trusted_projects(const TrustedProjects& trusted) const;

  // ---- github-accounts.json, branches.json, keymap.json (plain saves) ----

  GitHubAccounts load_github_accounts() const;
  Status save_github_accounts(const GitHubAccounts& accounts) const;
  BranchPrefs load_branch_prefs() const;
  Status save_branch_prefs(const BranchPrefs& prefs) const;
  // A top level other than an object makes the file invalid; a key given twice
  // keeps its later value.
  KeymapEntries load_keymap() const;
  Status save_keymap(const KeymapEntries& entries) const;

  // ---- the agent task list ----

  // The task list's folder (this directory, made absolute without resolving
  // links) and a lock wait of 5 seconds.
  agent_tasks::TaskFile agent_task_file() const;

 private:
  enum class SaveKind : unsigned char { Plain, Private };

  std::filesystem::path path_of(std::string_view name) const { return dir_ / name; }
  // Creates the directory with its missing parents; CoreError::Io on failure.
  Status create_dir() const;
  // The file's text, or nothing when it is missing (silently) or cannot be read
  // (with the warning "cannot read config; using defaults").
  std::optional<std::string> read_for_load(std::string_view name) const;
  // Creates the directory, then writes the serialised text by the save of `kind`.
  Status write_text(std::string_view name, const Result<std::string>& text, SaveKind kind) const;

  std::filesystem::path dir_;
};

// The folder "vemi" inside base. When only the older "vem-ide" exists there as
// a real directory, it is renamed to "vemi" and a link "vem-ide" -> "vemi" is
// left behind; if the rename fails the program keeps working in "vem-ide".
std::filesystem::path app_dir(const std::filesystem::path& base);

template <typename T>
T ConfigStore::load(std::string_view name) const {
  std::optional<std::string> text = read_for_load(name);
  if (!text) return T{};
  Result<T> record = json::read<T>(*text);
  if (!record) {
    preserve_invalid(name, record.error());
    return T{};
  }
  return std::move(*record);
}

template <typename T>
Status ConfigStore::save(std::string_view name, const T& record) const {
  return write_text(name, json::write(record), SaveKind::Plain);
}

template <typename T>
Status ConfigStore::save_private(std::string_view name, const T& record) const {
  return write_text(name, json::write(record), SaveKind::Private);
}

}  // namespace vem::core::config
