#include "core/agent_tasks/runner_wait.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/log/log.h"
#include "core/os/file_lock.h"
#include "core/os/unique_fd.h"
#include "core/workspace/canonical_path.h"

namespace vem::core::agent_tasks {

// Set once by the owner; the waits look at it between their tries.
struct RunnerWaits::Stop {
  std::mutex mutex;
  std::condition_variable changed;
  bool stopped = false;
};

namespace {

constexpr std::string_view kTarget = "vem_core::agent_tasks";
// How often a wait tries the lock again. A blocking lock could not be
// stopped by the owner, and the runner's end is seen soon enough this way.
constexpr auto kRunnerLockRetry = std::chrono::milliseconds(100);

bool has_lock_name(const std::filesystem::path& path) {
  const std::string name = path.filename().string();
  return name.size() > 5 && name.ends_with(".lock") && name.find('/') == std::string::npos;
}

Status refuse(const std::filesystem::path& lock, std::string reason) {
  log::warn(kTarget, "runner lock refused; nothing is deleted",
            {log::field("path", lock.string()), log::field("reason", reason)});
  return fail(CoreError::InvalidArgument{std::move(reason)});
}

// Takes the lock as soon as the runner lets it go; false when the owner
// stopped the wait first or the lock cannot be taken at all.
bool lock_when_free(os::FileLock& lock, RunnerWaits::Stop& stop) {
  for (;;) {
    Status locked = lock.try_exclusive();
    if (locked) return true;
    if (locked.error().os_error() != EWOULDBLOCK) return false;
    std::unique_lock guard(stop.mutex);
    if (stop.changed.wait_for(guard, kRunnerLockRetry, [&] { return stop.stopped; })) {
      return false;
    }
  }
}

// Waits for the lock and removes the very file that was locked.
void wait_and_remove(os::UniqueFd runners, std::string name, RunnerWaits::Stop& stop,
                     const std::function<void()>& on_end) {
  os::UniqueFd fd(::openat(runners.get(), name.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC));
  if (!fd) {
    if (errno == ENOENT) on_end();
    return;
  }
  struct stat opened {};
  if (::fstat(fd.get(), &opened) != 0 || !S_ISREG(opened.st_mode)) return;
  os::FileLock lock(std::move(fd));
  if (!lock_when_free(lock, stop)) return;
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

RunnerWaits::RunnerWaits() : stop_(std::make_shared<Stop>()) {}

RunnerWaits::~RunnerWaits() {
  {
    const std::lock_guard guard(stop_->mutex);
    stop_->stopped = true;
  }
  stop_->changed.notify_all();
  threads_.join_all();
}

Status RunnerWaits::wait_for_end(const TaskFile& file, const std::filesystem::path& lock,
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

  Status started = threads_.start(
      "vemi-runner-end", [runners = std::move(runners), name = lock.filename().string(),
                          stop = stop_, on_end = std::move(on_end)]() mutable {
        wait_and_remove(std::move(runners), std::move(name), *stop, on_end);
      });
  if (!started) {
    log::warn(kTarget, "cannot wait for an vemi process to end",
              {log::field("error", started.error())});
  }
  return started;
}

}  // namespace vem::core::agent_tasks
