// The user's run configurations: read with a fingerprint, saved under a
// cross-process lock only when nobody changed the file since it was read.

#include "core/config/user_run_configs.h"

#include <cerrno>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

#include "core/config/config_store.h"
#include "core/config/file_io.h"
#include "core/config/file_names.h"
#include "core/config/fingerprint.h"
#include "core/os/file_lock.h"

namespace vem::core::config {
namespace {

namespace fs = std::filesystem;

// Polls for the lock rather than blocking, so that a process stuck while it
// holds the lock cannot freeze the window that saves.
Result<os::FileLock> lock_exclusively(const fs::path& lock_file, std::chrono::milliseconds wait) {
  int fd = -1;
  do {
    // Without blocking, and for reading too: a FIFO in the lock's place then
    // opens at once and is refused by its type instead of holding the open.
    fd = ::open(lock_file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return fail(CoreError::from_errno(errno));
  os::FileLock lock{os::UniqueFd(fd)};
  if (Status regular = require_regular_file(fd); !regular) return fail(regular.error());

  constexpr auto kPoll = std::chrono::milliseconds(20);
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    Status locked = lock.try_exclusive();
    if (locked) return lock;
    if (locked.error().os_error() != EWOULDBLOCK) return fail(locked.error());
    if (std::chrono::steady_clock::now() >= deadline) {
      return fail(CoreError::Other{
          "another window is still saving your run configurations for all projects; nothing "
          "was saved, try again in a moment"});
    }
    std::this_thread::sleep_for(kPoll);
  }
}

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
  Result<os::FileLock> lock = lock_exclusively(path_of(kUserRunConfigsLockFile), lock_wait);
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
