// The common rules of the per-user files: temporary names, corrupt copies, the
// load of a file's text and the plain and private saves.

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/config/config_store.h"
#include "core/config/file_io.h"
#include "core/config/log_target.h"
#include "core/log/log.h"
#include "core/workspace/stale_temp_files.h"

namespace vem::core::config {
namespace {

namespace fs = std::filesystem;

std::atomic<std::uint64_t> temp_counter{0};

std::int64_t stamp_seconds_now() {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since).count();
  return seconds < 0 ? 0 : seconds;
}

bool exists_unfollowed(const fs::path& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0;
}

// The corrupt-copy name with the given number of earlier copies of the same second.
fs::path copy_name(const fs::path& file, std::int64_t seconds, int earlier) {
  std::string name = fmt::format("{}.corrupt-{}", file.filename().string(), seconds);
  if (earlier > 0) name += fmt::format("-{}", earlier);
  return file.parent_path() / name;
}

// Renames without replacing what is already at `to`: false with errno EEXIST
// when the name is taken. A file system that cannot refuse atomically gets a
// look first, which only another process in the same second can race.
bool rename_keeping(const fs::path& from, const fs::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return false;
  if (exists_unfollowed(to)) {
    errno = EEXIST;
    return false;
  }
  return ::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

std::size_t ConfigStore::remove_stale_temp_files() const {
  return workspace::remove_stale_temp_files(dir_);
}

fs::path ConfigStore::tmp_path(std::string_view name) const {
  const std::uint64_t counter = temp_counter.fetch_add(1, std::memory_order_relaxed);
  return dir_ / fmt::format(".{}.{}.{}.tmp", name, ::getpid(), counter);
}

void ConfigStore::preserve_invalid(std::string_view name, const CoreError& error) const {
  const fs::path file = path_of(name);
  const std::int64_t seconds = stamp_seconds_now();
  // A bound on the copies of one second, so that a directory that answers
  // strangely cannot keep this loop going.
  constexpr int kMostCopiesPerSecond = 1000;
  int earlier = 0;
  while (earlier < kMostCopiesPerSecond && exists_unfollowed(copy_name(file, seconds, earlier))) {
    ++earlier;
  }
  while (earlier < kMostCopiesPerSecond) {
    const fs::path backup = copy_name(file, seconds, earlier);
    log::warn(kLogTarget, "config file is invalid; preserved a copy",
              {log::field("file", file.string()), log::field("error", error),
               log::field("backup", backup.string())});
    if (rename_keeping(file, backup) || errno != EEXIST) return;
    ++earlier;  // another process took the name in the meantime
  }
}

std::optional<std::string> ConfigStore::read_for_load(std::string_view name) const {
  const fs::path file = path_of(name);
  Result<std::string> text = read_whole_file(file);
  if (text) return std::move(*text);
  if (!is_missing_file(text.error())) {
    log::warn(kLogTarget, "cannot read config; using defaults",
              {log::field("file", file.string()), log::field("error", text.error())});
  }
  return std::nullopt;
}

Status ConfigStore::create_dir() const {
  // An empty directory is the working directory, which exists.
  if (dir_.empty()) return {};
  std::error_code ec;
  fs::create_directories(dir_, ec);
  if (ec) return fail(CoreError::from_error_code(ec));
  return {};
}

Status ConfigStore::write_text(std::string_view name, const Result<std::string>& text,
                               SaveKind kind) const {
  if (Status created = create_dir(); !created) return created;
  if (!text) {
    return fail(
        CoreError::Other{fmt::format("cannot serialize {}: {}", name, text.error().to_string())});
  }

  const fs::path temp = tmp_path(name);
  if (kind == SaveKind::Private) ::unlink(temp.c_str());
  const CreateMode mode = kind == SaveKind::Private ? CreateMode::PrivateNew : CreateMode::Ordinary;
  if (Status written = write_flushed(temp, *text, mode); !written) return written;

  if (::rename(temp.c_str(), path_of(name).c_str()) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    return fail(CoreError::from_errno(error));
  }
  return {};
}

Status ConfigStore::save_private_text(std::string_view name, std::string_view text) const {
  return write_text(name, Result<std::string>(std::string(text)), SaveKind::Private);
}

}  // namespace vem::core::config
