#include "core/runtime/sweep_steps.h"

#include <cerrno>

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>

#include "core/os/unique_fd.h"
#include "core/runtime/fs_at.h"
#include "core/unicode/utf8.h"

namespace vem::core::runtime::sweep::detail {

using std::filesystem::file_type;
using std::filesystem::path;

std::optional<std::uint64_t> seconds_of(const struct stat& meta) {
  if (meta.st_mtim.tv_sec < 0) return std::nullopt;
  return static_cast<std::uint64_t>(meta.st_mtim.tv_sec);
}

std::optional<std::uint64_t> mtime_at(int dir, const char* name) {
  struct stat meta {};
  if (::fstatat(dir, name, &meta, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
  return seconds_of(meta);
}

Finding keep(int dir, const char* name, path entry, FindingKind kind, FindingState state,
             std::string reason) {
  Finding finding;
  finding.path = std::move(entry);
  finding.kind = kind;
  finding.state = state;
  finding.reason = std::move(reason);
  finding.created = mtime_at(dir, name);
  return finding;
}

FindingState refused_state(const std::string& reason) {
  return reason.starts_with("it belongs to user") ? FindingState::Foreign : FindingState::Ambiguous;
}

void mark_stale(Finding& finding, std::string reason) {
  finding.state = FindingState::Stale;
  finding.action = FindingAction::Remove;
  finding.reason = std::move(reason);
}

std::optional<std::chrono::nanoseconds> elapsed_since(const struct timespec& moment) {
  const auto then = std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(
          std::chrono::seconds(moment.tv_sec) + std::chrono::nanoseconds(moment.tv_nsec)));
  const auto now = std::chrono::system_clock::now();
  if (then > now) return std::nullopt;
  return std::chrono::duration_cast<std::chrono::nanoseconds>(now - then);
}

bool lower_hex(std::string_view text) {
  for (const char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

Count resource_dir_ok_at(int dir, ResourceKind kind) {
  std::uint64_t count = 0;
  std::optional<CoreError> failure;
  const auto listing = for_each_entry(dir, [&](const char* name, unsigned char d_type) {
    if (++count > kMaxResourceEntries) {
      failure = CoreError::Other{"a resource directory has too many entries"};
      return false;
    }
    const auto type = entry_type(dir, name, d_type);
    if (!type) {
      failure = type.error();
      return false;
    }
    if (!unicode::is_valid_utf8(name) || !kind.allows(name, *type)) {
      failure = CoreError::Other{
          fmt::format("a {} directory contains an entry vemi does not make", kind.prefix())};
      return false;
    }
    return true;
  });
  if (!listing) return fail(listing.error());
  if (failure) return fail(*failure);
  return count;
}

Count structure_at(int dir) {
  std::uint64_t count = 0;
  std::optional<CoreError> failure;
  const auto listing = for_each_entry(dir, [&](const char* name, unsigned char d_type) {
    if (++count > kMaxInstanceEntries) {
      failure = CoreError::Other{"more entries than vemi makes"};
      return false;
    }
    if (!unicode::is_valid_utf8(name)) {
      failure = CoreError::Other{"an entry name is not UTF-8"};
      return false;
    }
    const auto type = entry_type(dir, name, d_type);
    if (!type) {
      failure = type.error();
      return false;
    }
    const std::string_view entry(name);
    if (*type == file_type::symlink) {
      failure = CoreError::Other{"it contains a symbolic link"};
      return false;
    }
    if (*type == file_type::regular &&
        (entry == "lock" || entry == "owner.json" || entry == "owner.json.tmp")) {
      return true;
    }
    if (*type == file_type::directory) {
      if (const auto kind = ResourceKind::of_dir_name(entry)) {
        const os::UniqueFd folder = open_dir_at(dir, name);
        if (!folder.valid()) {
          failure = CoreError::from_errno(errno);
          return false;
        }
        if (const Count inner = resource_dir_ok_at(folder.get(), *kind); !inner) {
          failure = inner.error();
          return false;
        }
        return true;
      }
    }
    failure = CoreError::Other{"it contains an entry vemi does not make"};
    return false;
  });
  if (!listing) return fail(listing.error());
  if (failure) return fail(*failure);
  return count;
}

}  // namespace vem::core::runtime::sweep::detail
