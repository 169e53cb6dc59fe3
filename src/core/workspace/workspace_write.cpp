// Writes of Workspace: the content on disk is checked against the version the
// caller last saw, the real target must stay inside the root, and the file is
// replaced whole.

#include <cerrno>

#include <fmt/format.h>
#include <sys/stat.h>

#include "core/encoding/file_text.h"
#include "core/encoding/unencodable_error.h"
#include "core/workspace/atomic_write.h"
#include "core/workspace/canonical_path.h"
#include "core/workspace/file_bytes.h"
#include "core/workspace/workspace.h"

namespace vem::core::workspace {
namespace {

namespace fs = std::filesystem;

template <class... Fs>
struct Overloaded : Fs... {
  using Fs::operator()...;
};

Status check_mode(const WriteMode& mode, const std::optional<std::string>& current,
                  std::string_view relative) {
  return std::visit(Overloaded{
                        [&](const IfUnchanged& expected) -> Status {
                          if (current && content_hash(*current) != expected.hash) {
                            return fail(CoreError::ChangedOnDisk{});
                          }
                          return {};
                        },
                        [&](const ExistingUnchanged& expected) -> Status {
                          if (!current) return fail(CoreError::NotFound{std::string(relative)});
                          if (content_hash(*current) != expected.hash)
                            return fail(CoreError::ChangedOnDisk{});
                          return {};
                        },
                        [&](const CreateNew&) -> Status {
                          if (current) return fail(CoreError::ChangedOnDisk{});
                          return {};
                        },
                        [](const Overwrite&) -> Status { return {}; },
                    },
                    mode);
}

}  // namespace

Result<fs::path> Workspace::write_target(const fs::path& root, const fs::path& resolved,
                                         std::string_view relative) {
  fs::path target;
  struct stat status {};
  if (::lstat(resolved.c_str(), &status) == 0) {
    // Whatever is there, links included: the write replaces what it points to.
    Result<fs::path> canonical = canonical_path(resolved);
    if (!canonical) return fail(std::move(canonical.error()));
    target = std::move(*canonical);
  } else if (errno == ENOENT) {
    const fs::path name = resolved.filename();
    if (!resolved.has_parent_path() || name.empty() || name == "." || name == "..") {
      return fail(CoreError::InvalidArgument{std::string(relative)});
    }
    Result<fs::path> parent = canonical_path(resolved.parent_path());
    if (!parent) return fail(std::move(parent.error()));
    target = *parent / name;
  } else {
    return fail(CoreError::from_errno(errno));
  }
  if (!is_within(root, target)) {
    return fail(
        CoreError::AccessDenied{fmt::format("{} resolves outside the workspace", relative)});
  }
  return target;
}

Result<FileVersion> Workspace::write_text(std::string_view relative, std::string_view text,
                                          encoding::TextEncoding encoding, bool write_bom,
                                          const WriteMode& mode) const {
  auto bytes = encoding::encode_file(text, encoding, write_bom);
  if (!bytes) return fail(encoding::unencodable_error(bytes.error()));
  return write_bytes(relative, *bytes, mode);
}

Result<FileVersion> Workspace::write_bytes(std::string_view relative, std::string_view bytes,
                                           const WriteMode& mode) const {
  Result<fs::path> path = resolve(relative);
  if (!path) return fail(std::move(path.error()));
  Result<fs::path> target = write_target(root_, *path, relative);
  if (!target) return fail(std::move(target.error()));
  Result<std::optional<std::string>> current = read_if_exists(*target);
  if (!current) return fail(std::move(current.error()));
  // Not atomic with the replacement below: a change in between goes unseen.
  if (Status allowed = check_mode(mode, *current, relative); !allowed) {
    return fail(std::move(allowed.error()));
  }
  if (Status written = atomic_write(*target, bytes); !written) {
    return fail(std::move(written.error()));
  }
  struct stat status {};
  if (::stat(target->c_str(), &status) != 0) return fail(CoreError::from_errno(errno));
  return version_of(bytes, status.st_mtim);
}

}  // namespace vem::core::workspace
