#include "core/workspace/stale_temp_files.h"

#include <cerrno>
#include <ctime>
#include <string>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/error/core_error.h"
#include "core/log/log.h"
#include "core/os/file_lock.h"
#include "core/os/unique_fd.h"
#include "core/workspace/canonical_path.h"

namespace vem::core::workspace {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kTarget = "vem_core::workspace";

bool all_of(std::string_view text, bool (*accept)(char)) {
  if (text.empty()) return false;
  for (char c : text) {
    if (!accept(c)) return false;
  }
  return true;
}
bool is_digit(char c) {
  return c >= '0' && c <= '9';
}
bool is_lower_hex(char c) {
  return is_digit(c) || (c >= 'a' && c <= 'f');
}

// The file is taken for abandoned only while this process holds its lock, so
// a writer that opens it meanwhile cannot lose it.
bool remove_if_abandoned(int dir_fd, const std::string& name, std::chrono::seconds min_age) {
  os::UniqueFd file(::openat(dir_fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!file) return false;
  struct stat status {};
  if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
  const std::time_t now = std::time(nullptr);
  if (now - status.st_mtim.tv_sec < min_age.count()) return false;
  os::FileLock lock(std::move(file));
  if (!lock.try_exclusive()) return false;
  if (::unlinkat(dir_fd, name.c_str(), 0) != 0) {
    log::warn(kTarget, "cannot remove a stale temporary file",
              {log::field("file", name), log::field("error", CoreError::from_errno(errno))});
    return false;
  }
  return true;
}

}  // namespace

bool is_own_temp_name(std::string_view name) {
  if (!name.starts_with('.') || !name.ends_with(".tmp")) return false;
  std::string_view inner = name.substr(1, name.size() - 1 - 4);
  // ".<name>.vemi-<8 hex>.tmp"
  if (const std::size_t dash = inner.rfind(".vemi-"); dash != std::string_view::npos) {
    const std::string_view tag = inner.substr(dash + 6);
    if (tag.size() == 8 && all_of(tag, is_lower_hex)) return true;
  }
  // ".<name>.<pid>.<counter>.tmp", with a non-empty name
  const std::size_t last = inner.rfind('.');
  if (last == std::string_view::npos || !all_of(inner.substr(last + 1), is_digit)) return false;
  const std::string_view rest = inner.substr(0, last);
  const std::size_t middle = rest.rfind('.');
  return middle != std::string_view::npos && middle > 0 &&
         all_of(rest.substr(middle + 1), is_digit);
}

std::size_t remove_stale_temp_files(const fs::path& dir, std::chrono::seconds min_age) {
  os::UniqueFd dir_fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir_fd) return 0;  // no folder yet: nothing was ever left in it
  DIR* listing = ::fdopendir(::dup(dir_fd.get()));
  if (listing == nullptr) return 0;
  std::size_t removed = 0;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string name = entry->d_name;
    if (!is_own_temp_name(name)) continue;
    if (remove_if_abandoned(dir_fd.get(), name, min_age)) ++removed;
  }
  ::closedir(listing);
  if (removed > 0) {
    log::info(kTarget, "removed stale temporary files",
              {log::field("dir", path_text(dir)), log::field("count", removed)});
  }
  return removed;
}

}  // namespace vem::core::workspace
