#include "core/agent_tasks/runner_wait.h"

#include <cerrno>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/log/log.h"
#include "core/os/file_lock.h"
#include "core/os/unique_fd.h"
#include "core/process/thread_start.h"
#include "core/workspace/canonical_path.h"

namespace vem::core::agent_tasks {

namespace {

constexpr std::string_view kTarget = "vem_core::agent_tasks";

bool has_lock_name(const std::filesystem::path& path) {
  const std::string name = path.filename().string();
  return name.size() > 5 && name.ends_with(".lock") && name.find('/') == std::string::npos;
}

Status refuse(const std::filesystem::path& lock, std::string reason) {
  log::warn(kTarget, "runner lock refused; nothing is deleted",
            {log::field("path", lock.string()), log::field("reason", reason)});
  return fail(CoreError::InvalidArgument{std::move(reason)});
}

// Waits for the lock and removes the very file that was locked.
void wait_and_remove(os::UniqueFd runners, std::string name, const std::function<void()>& on_end) {
  os::UniqueFd fd(::openat(runners.get(), name.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC));
  if (!fd) {
    if (errno == ENOENT) on_end();
    return;
  }
  struct stat opened {};
  if (::fstat(fd.get(), &opened) != 0 || !S_ISREG(opened.st_mode)) return;
  os::FileLock lock(std::move(fd));
  if (!lock.exclusive()) return;
  // The name may have been replaced while the runner lived: delete only when it
  // still names the file that was locked.
  struct stat named {};
  if (::fstatat(runners.get(), name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
      named.st_dev == opened.st_dev && named.st_ino == opened.st_ino) {
    ::unlinkat(runners.get(), name.c_str(), 0);
  }
  lock.release();
  on_end();
}

}  // namespace

bool is_runner_lock(const std::filesystem::path& path) {
  if (!path.is_absolute() || !has_lock_name(path)) return false;
  if (path.parent_path().filename() != kRunnersFolder) return false;
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT;
  return S_ISREG(st.st_mode);
}

Status wait_for_runner_end(const TaskFile& file, const std::filesystem::path& lock,
                           std::function<void()> on_end) {
  if (!is_runner_lock(lock)) return refuse(lock, "not a runner lock file");
  Result<std::filesystem::path> folder = workspace::canonical_path(file.folder);
  if (!folder) return refuse(lock, folder.error().to_string());
  Result<std::filesystem::path> parent = workspace::canonical_path(lock.parent_path());
  if (!parent || *parent != *folder / kRunnersFolder) {
    return refuse(lock, "outside this configuration folder's runner locks");
  }
  os::UniqueFd config(::open(folder->c_str(), O_DIRECTORY | O_RDONLY | O_CLOEXEC));
  if (!config) return fail(CoreError::from_errno(errno));
  os::UniqueFd runners(::openat(config.get(), std::string(kRunnersFolder).c_str(),
                                O_DIRECTORY | O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (!runners) return refuse(lock, "the runner lock folder is not a real folder");
  auto shared_runners = std::make_shared<os::UniqueFd>(std::move(runners));
  Status started = process::start_detached(
      "vemi-runner-end",
      [shared_runners, name = lock.filename().string(), on_end = std::move(on_end)]() mutable {
        wait_and_remove(std::move(*shared_runners), std::move(name), on_end);
      });
  if (!started) {
    log::warn(kTarget, "cannot wait for an vemi process to end",
              {log::field("error", started.error())});
  }
  return started;
}

}  // namespace vem::core::agent_tasks
