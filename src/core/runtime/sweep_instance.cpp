#include "core/runtime/sweep_instance.h"

#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/error/error_text.h"
#include "core/runtime/fs_at.h"
#include "core/runtime/marker.h"
#include "core/runtime/process_identity.h"
#include "core/runtime/sweep_steps.h"
#include "core/unicode/utf8.h"

namespace vem::core::runtime::sweep::detail {

using std::filesystem::path;

Examined classify_instance(int root, const char* name, const path& entry, const Options& options) {
  Examined result;
  const std::string_view id(name);
  if (id.size() != 16 || !lower_hex(id)) {
    result.finding = keep(root, name, entry, FindingKind::Unknown, FindingState::Ambiguous,
                          "not an vemi instance directory");
    return result;
  }
  const auto instance_finding = [&](FindingKind kind, FindingState state, std::string reason) {
    return keep(root, name, entry, kind, state, std::move(reason));
  };

  struct stat meta {};
  if (::fstatat(root, name, &meta, AT_SYMLINK_NOFOLLOW) != 0) {
    result.finding =
        instance_finding(FindingKind::Instance, FindingState::Ambiguous, error_text(errno));
    return result;
  }
  if (!S_ISDIR(meta.st_mode)) {
    result.finding = instance_finding(FindingKind::Unknown, FindingState::Ambiguous,
                                      "not a directory (or a symbolic link)");
    return result;
  }
  if (const auto usable = private_meta(meta); !usable) {
    const std::string reason = reason_text(usable.error());
    result.finding = instance_finding(FindingKind::Instance, refused_state(reason), reason);
    return result;
  }
  if (options.own && id == *options.own) {
    result.finding =
        instance_finding(FindingKind::Instance, FindingState::Own, "this process's instance");
    result.finding.owner = fmt::format("this process (pid {})", ::getpid());
    return result;
  }

  // From here on the directory is used only through this descriptor, and is
  // tested again as opened, in case it was swapped since it was looked at.
  result.dir = open_dir_at(root, name);
  if (!result.dir.valid() || ::fstat(result.dir.get(), &meta) != 0) {
    result.finding =
        instance_finding(FindingKind::Instance, FindingState::Ambiguous, error_text(errno));
    return result;
  }
  if (const auto usable = private_meta(meta); !usable) {
    const std::string reason = reason_text(usable.error());
    result.finding = instance_finding(FindingKind::Instance, refused_state(reason), reason);
    return result;
  }
  const int dir = result.dir.get();
  Finding& finding = result.finding =
      instance_finding(FindingKind::Instance, FindingState::Ambiguous, std::string());

  const Count entries = structure_at(dir);
  if (!entries) {
    finding.reason = reason_text(entries.error());
    return result;
  }
  finding.entries = *entries;

  const std::optional<std::chrono::nanoseconds> age = elapsed_since(meta.st_mtim);
  const bool old = age && *age >= options.min_age;
  if (!old) {
    struct stat marker {};
    if (::fstatat(dir, "owner.json", &marker, AT_SYMLINK_NOFOLLOW) != 0) {
      finding.reason = "no marker yet; it may be being created";
      return result;
    }
  }

  bool has_lock = true;
  struct stat lock_meta {};
  if (::fstatat(dir, "lock", &lock_meta, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno != ENOENT) {
      finding.reason = "lock: " + error_text(errno);
      return result;
    }
    has_lock = false;
  }
  if (has_lock) {
    if (!S_ISREG(lock_meta.st_mode)) {
      finding.reason = "the lock is not a regular file";
      return result;
    }
    os::FileLock lock{
        os::UniqueFd(::openat(dir, "lock", O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC))};
    if (!lock.file().valid()) {
      finding.reason = "lock: " + error_text(errno);
      return result;
    }
    if (::fstat(lock.file().get(), &lock_meta) != 0 || !S_ISREG(lock_meta.st_mode)) {
      finding.reason = "the lock is not a regular file";
      return result;
    }
    if (Status locked = lock.try_exclusive(); !locked) {
      if (locked.error().os_error() == EWOULDBLOCK) {
        finding.state = FindingState::Active;
        finding.reason = "its lock is held: the owner runs";
        if (const auto marker = Marker::read_at(dir, id)) {
          finding.owner = owner_text(*marker);
          finding.created = marker->created;
        }
      } else {
        finding.reason = "lock: " + locked.error().to_string();
      }
      return result;
    }
    result.held = std::move(lock);
  }

  const auto marker = Marker::read_at(dir, id);
  if (!marker) {
    if (finding.entries == (has_lock ? 1u : 0u) && old) {
      mark_stale(finding, "no marker and no content; its lock is free");
    } else {
      const std::string reason = reason_text(marker.error());
      finding.reason = old ? reason : reason + "; it may be being created";
    }
    return result;
  }
  finding.owner = owner_text(*marker);
  finding.created = marker->created;
  const std::string lock_text = has_lock ? "its lock is free" : "it has no lock file";
  const Liveness liveness = marker->process.liveness_on(marker->machine);
  switch (liveness.state) {
    case Liveness::State::Running:
      finding.state = has_lock ? FindingState::Ambiguous : FindingState::Active;
      finding.reason = lock_text + ", but its owner process still runs";
      break;
    case Liveness::State::Gone:
      mark_stale(finding, lock_text + " and " + liveness.reason);
      break;
    case Liveness::State::CannotTell:
      finding.reason = lock_text + ", but " + liveness.reason;
      break;
  }
  return result;
}

std::string remove_instance(int root, const char* name, int dir) {
  if (const Count entries = structure_at(dir); !entries) {
    return "not removed: " + reason_text(entries.error());
  }

  std::vector<std::string> folders;
  const Status listing = for_each_entry(dir, [&](const char* entry, unsigned char) {
    if (unicode::is_valid_utf8(entry) && ResourceKind::of_dir_name(entry))
      folders.emplace_back(entry);
    return true;
  });
  if (!listing) return "not removed: " + reason_text(listing.error());
  for (const std::string& folder : folders) {
    if (const auto removed = remove_resource_dir_at(dir, folder.c_str()); !removed) {
      return "not removed: " + reason_text(removed.error());
    }
  }
  for (const char* file : {"owner.json.tmp", "owner.json", "lock"}) {
    if (::unlinkat(dir, file, 0) != 0 && errno != ENOENT) {
      return "not removed: " + error_text(errno);
    }
  }
  if (::unlinkat(root, name, AT_REMOVEDIR) != 0 && errno != ENOENT) {
    return "not removed: " + error_text(errno);
  }
  return "removed";
}

}  // namespace vem::core::runtime::sweep::detail
