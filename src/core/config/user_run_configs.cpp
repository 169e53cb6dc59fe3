// The user's run configurations: read with a fingerprint, saved under a
// cross-process lock only when nobody changed the file since it was read.

#include "core/config/user_run_configs.h"

#include "core/config/config_store.h"
#include "core/config/file_io.h"
#include "core/config/file_lock.h"
#include "core/config/file_names.h"
#include "core/config/fingerprint.h"

namespace vem::core::config {
namespace {

namespace fs = std::filesystem;

// The fingerprint of the file as it is now; empty when it cannot be read.
std::string current_fingerprint(const fs::path& file) {
  const Result<std::string> bytes = read_whole_file(file);
  return bytes ? fingerprint(*bytes) : std::string();
}

}  // namespace

UserRunConfigs ConfigStore::load_user_run_configs() const {
  const Result<std::string> bytes = read_whole_file(path_of(kUserRunConfigsFile));
  if (!bytes) return UserRunConfigs{};
  Result<run::UserFile> file = json::read<run::UserFile>(*bytes);
  if (file) return UserRunConfigs{std::move(*file), fingerprint(*bytes)};
  return UserRunConfigs{load<run::UserFile>(kUserRunConfigsFile), std::string()};
}

Result<std::string> ConfigStore::save_user_run_configs(const run::UserFile& file,
                                                       std::string_view expected_fingerprint,
                                                       std::chrono::milliseconds lock_wait) const {
  if (Status created = create_dir(); !created) return fail(std::move(created.error()));
  Result<os::FileLock> lock = acquire_file_lock(
      path_of(kUserRunConfigsLockFile), lock_wait,
      "another window is still saving your run configurations for all projects; nothing was "
      "saved, try again in a moment");
  if (!lock) return fail(std::move(lock.error()));

  const fs::path target = path_of(kUserRunConfigsFile);
  if (current_fingerprint(target) != expected_fingerprint) {
    return fail(CoreError::Other{
        "your run configurations for all projects were changed in another window; close the "
        "editor and open it again to see them"});
  }
  if (Status saved = save_private(kUserRunConfigsFile, file); !saved) {
    return fail(std::move(saved.error()));
  }
  return current_fingerprint(target);
}

}  // namespace vem::core::config
