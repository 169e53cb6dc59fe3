// Reading and writing "settings.json".

#include <sys/stat.h>

#include "core/config/config_store.h"
#include "core/config/file_io.h"
#include "core/config/file_lock.h"
#include "core/config/file_names.h"
#include "core/config/settings.h"

namespace vem::core::config {
namespace {

Settings migrated(Settings settings) {
  settings.migrate();
  return settings;
}

}  // namespace

Settings ConfigStore::load_settings() const {
  return migrated(load<Settings>(kSettingsFile));
}

std::optional<SettingsStamp> ConfigStore::settings_stamp() const {
  struct stat status {};
  if (::stat(path_of(kSettingsFile).c_str(), &status) != 0) return std::nullopt;
  constexpr long kNanosPerSecond = 1000000000;
  if (status.st_mtim.tv_nsec < 0 || status.st_mtim.tv_nsec >= kNanosPerSecond) return std::nullopt;
  return SettingsStamp{
      .modified_secs = status.st_mtim.tv_sec,
      .modified_nanos = static_cast<std::uint32_t>(status.st_mtim.tv_nsec),
      .size = static_cast<std::uint64_t>(status.st_size),
  };
}

Settings ConfigStore::load_settings_or(const Settings& current) const {
  const Result<std::string> text = read_whole_file(path_of(kSettingsFile));
  if (!text) return current;
  Result<Settings> settings = json::read<Settings>(*text);
  if (!settings) {
    preserve_invalid(kSettingsFile, settings.error());
    return current;
  }
  return migrated(std::move(*settings));
}

std::optional<Settings> ConfigStore::read_settings_if_valid() const {
  const Result<std::string> text = read_whole_file(path_of(kSettingsFile));
  if (!text) return std::nullopt;
  Result<Settings> settings = json::read<Settings>(*text);
  if (!settings) return std::nullopt;
  return migrated(std::move(*settings));
}

namespace {

constexpr std::string_view kSettingsBusy =
    "another window is still saving the settings; nothing was saved, try again in a moment";

}  // namespace

Status ConfigStore::save(const Settings& settings) const {
  if (Status created = create_dir(); !created) return created;
  Result<os::FileLock> lock =
      acquire_file_lock(path_of(kSettingsLockFile), kSettingsLockWait, std::string(kSettingsBusy));
  if (!lock) return fail(std::move(lock.error()));
  return save(kSettingsFile, settings);
}

Result<Settings> ConfigStore::update_settings(const Settings& current,
                                              const std::function<Settings(Settings)>& change,
                                              std::chrono::milliseconds lock_wait) const {
  if (Status created = create_dir(); !created) return fail(std::move(created.error()));
  Result<os::FileLock> lock =
      acquire_file_lock(path_of(kSettingsLockFile), lock_wait, std::string(kSettingsBusy));
  if (!lock) return fail(std::move(lock.error()));
  Settings changed = change(load_settings_or(current));
  if (Status saved = save(kSettingsFile, changed); !saved) return fail(std::move(saved.error()));
  return changed;
}

}  // namespace vem::core::config
