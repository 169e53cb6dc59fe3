#include "core/workspace/atomic_write.h"

#include <cerrno>

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/os/fd_io.h"
#include "core/os/file_lock.h"
#include "core/workspace/canonical_path.h"
#include "core/workspace/random_uuid.h"

namespace vem::core::workspace {
namespace {

namespace fs = std::filesystem;

// Steps after the temporary file exists; the caller removes it when they fail.
Status fill_and_replace(os::FileLock& file, const fs::path& temporary, const fs::path& path,
                        std::string_view bytes) {
  if (Status status = os::write_all(file.fd(), bytes); !status) return status;
  if (Status status = os::flush_to_disk(file.fd()); !status) return status;
  struct stat target {};
  if (::stat(path.c_str(), &target) == 0) {
    if (::fchmod(file.fd(), target.st_mode & 07777) != 0) {
      return fail(CoreError::from_errno(errno));
    }
  }
  if (Status status = file.close(); !status) return status;
  if (::rename(temporary.c_str(), path.c_str()) != 0) return fail(CoreError::from_errno(errno));
  return {};
}

}  // namespace

Status atomic_write(const fs::path& path, std::string_view bytes) {
  if (path.empty() || !path.has_relative_path()) {
    return fail(CoreError::InvalidArgument{path_text(path)});
  }
  std::string name = path_text(path.filename());
  if (name == "." || name == "..") name.clear();
  const std::string tag = random_uuid_v4().substr(0, 8);
  const fs::path temporary = path.parent_path() / fmt::format(".{}.vemi-{}.tmp", name, tag);

  os::UniqueFd fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  if (!fd) return fail(CoreError::from_errno(errno));
  // Held until the file is complete: the sweep of abandoned temporary files
  // leaves a locked one alone. A file system without locks still works; the
  // sweep's age rule then keeps a file being written.
  os::FileLock file(std::move(fd));
  (void)file.try_exclusive();
  Status status = fill_and_replace(file, temporary, path, bytes);
  if (!status) ::unlink(temporary.c_str());
  return status;
}

}  // namespace vem::core::workspace
