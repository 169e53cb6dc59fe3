#include "core/runtime/marker.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/error/error_text.h"
#include "core/json/fields.h"
#include "core/json/read.h"
#include "core/json/write.h"
#include "core/runtime/fs_at.h"
#include "core/unicode/utf8.h"

namespace vem::core::runtime {
namespace {

constexpr std::size_t kMaxMarkerBytes = 4096;

std::unexpected<CoreError> marker_refused(std::string reason) {
  return fail(CoreError::Other{std::move(reason)});
}

std::unexpected<CoreError> marker_unreadable(int error) {
  return marker_refused("ownership marker unreadable: " + error_text(error));
}

bool lower_hex_id(std::string_view text) {
  if (text.size() != 32) return false;
  for (const char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

}  // namespace

template <json::RecordOf<Marker> Self, typename Visit>
void fields(Self& self, Visit&& visit) {
  visit("app", self.app, json::Key::Required);
  visit("format", self.format, json::Key::Required);
  visit("instance", self.instance, json::Key::Required);
  visit("process", self.process, json::Key::Required);
  visit("uid", self.uid, json::Key::OmitEmpty);
  visit("machine", self.machine, json::Key::OmitEmpty);
  visit("created", self.created, json::Key::Required);
  visit("version", self.version, json::Key::Required);
}

json::Value to_json(const Marker& marker) {
  return json::write_fields(marker);
}

Status read_json(const json::Node& node, Marker& out) {
  return json::read_fields(node, out, "Marker");
}

Result<std::string> marker_text(const Marker& marker) {
  return json::write(to_json(marker));
}

Result<Marker> Marker::read(const std::filesystem::path& dir) {
  const os::UniqueFd folder(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder.valid()) {
    if (errno == ENOENT) return marker_refused("no ownership marker");
    return marker_unreadable(errno);
  }
  return read_at(folder.get(), dir.filename().native());
}

Result<Marker> Marker::read_at(int dir, std::string_view dir_name) {
  struct stat meta {};
  if (::fstatat(dir, "owner.json", &meta, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return marker_refused("no ownership marker");
    return marker_unreadable(errno);
  }
  if (!S_ISREG(meta.st_mode)) {
    return marker_refused("the ownership marker is not a regular file");
  }
  if (static_cast<std::uint64_t>(meta.st_size) > kMaxMarkerBytes) {
    return marker_refused("the ownership marker is too large");
  }

  // Opened without following a link and without blocking, should the file
  // have been swapped for a link or a FIFO since it was looked at.
  const os::UniqueFd file(
      ::openat(dir, "owner.json", O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!file.valid()) return marker_unreadable(errno);
  if (::fstat(file.get(), &meta) != 0 || !S_ISREG(meta.st_mode)) {
    return marker_refused("the ownership marker is not a regular file");
  }
  std::string bytes;
  char buffer[kMaxMarkerBytes + 1];
  while (bytes.size() <= kMaxMarkerBytes) {
    const ssize_t n = ::read(file.get(), buffer, kMaxMarkerBytes + 1 - bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return marker_unreadable(errno);
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  if (bytes.size() > kMaxMarkerBytes) {
    return marker_refused("the ownership marker is too large");
  }

  // The parser's own message is of no use to the reader of a reason.
  Result<Marker> parsed = json::read<Marker>(bytes);
  if (!parsed) return marker_refused("the ownership marker is not vemi's");
  Marker marker = std::move(*parsed);

  if (marker.app != "vemi" || marker.format != 1) {
    return marker_refused("the ownership marker is not vemi's (format)");
  }
  if (!lower_hex_id(marker.instance)) {
    return marker_refused("the ownership marker names no valid instance");
  }
  const std::string_view name = unicode::is_valid_utf8(dir_name) ? dir_name : std::string_view();
  if (name.size() != 16 || name != std::string_view(marker.instance).substr(0, 16)) {
    return marker_refused("the ownership marker names another instance");
  }
  if (marker.uid && *marker.uid != geteuid()) {
    return marker_refused("the ownership marker names another user");
  }
  return marker;
}

}  // namespace vem::core::runtime
