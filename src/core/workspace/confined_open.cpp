#include "core/workspace/confined_open.h"

#include <cerrno>

#include <fcntl.h>
#include <fmt/format.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "core/workspace/canonical_path.h"

namespace vem::core::workspace {
namespace {

namespace fs = std::filesystem;

// Non-blocking, so that a pipe cannot stall the reader; the caller tests the kind.
constexpr int kReadFlags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;

CoreError outside(std::string_view relative) {
  return CoreError::AccessDenied{fmt::format("{} resolves outside the workspace", relative)};
}

// The path below the root, "." for the root itself.
fs::path below(const fs::path& root, const fs::path& path) {
  fs::path relative = path.lexically_relative(root);
  return relative.empty() ? fs::path(".") : relative;
}

int open_beneath(int root_fd, const fs::path& relative) {
  open_how how{};
  how.flags = kReadFlags;
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
  return static_cast<int>(::syscall(SYS_openat2, root_fd, relative.c_str(), &how, sizeof how));
}

// The canonical target of `resolved`, refused when it lies outside the root.
Result<fs::path> canonical_inside(const fs::path& root, const fs::path& resolved,
                                  std::string_view relative) {
  Result<fs::path> canonical = canonical_path(resolved);
  if (!canonical) return canonical;
  if (!is_within(root, *canonical)) return fail(outside(relative));
  return canonical;
}

}  // namespace

Result<os::UniqueFd> open_confined(const fs::path& root, const fs::path& resolved,
                                   std::string_view relative) {
  os::UniqueFd root_fd(::open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!root_fd) return fail(CoreError::from_errno(errno));

  os::UniqueFd fd(open_beneath(root_fd.get(), below(root, resolved)));
  if (fd) return fd;
  if (errno == ENOSYS) return open_confined_by_realpath(root, resolved, relative);
  if (errno != EXDEV) return fail(CoreError::from_errno(errno));

  // An absolute link may still name a file inside the root: open it by its
  // canonical path, again beneath the root, so a link swapped in meanwhile is
  // refused as well.
  Result<fs::path> canonical = canonical_inside(root, resolved, relative);
  if (!canonical) return fail(std::move(canonical.error()));
  fd = os::UniqueFd(open_beneath(root_fd.get(), below(root, *canonical)));
  if (fd) return fd;
  if (errno == EXDEV) return fail(outside(relative));
  return fail(CoreError::from_errno(errno));
}

Result<os::UniqueFd> open_confined_by_realpath(const fs::path& root, const fs::path& resolved,
                                               std::string_view relative) {
  Result<fs::path> canonical = canonical_inside(root, resolved, relative);
  if (!canonical) return fail(std::move(canonical.error()));
  os::UniqueFd fd(::open(canonical->c_str(), kReadFlags | O_NOFOLLOW));
  if (!fd) return fail(CoreError::from_errno(errno));
  return fd;
}

}  // namespace vem::core::workspace
