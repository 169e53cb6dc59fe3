// Reads of Workspace: bounded in size, binary content recognised, every read
// stamped with the version of the bytes it saw.

#include <cerrno>

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>

#include "core/encoding/file_text.h"
#include "core/os/fd_io.h"
#include "core/unicode/utf8.h"
#include "core/workspace/confined_open.h"
#include "core/workspace/file_bytes.h"
#include "core/workspace/workspace.h"

namespace vem::core::workspace {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

struct RawFile {
  std::string bytes;
  FileVersion version;
};

// The kind and size tests every text read makes on the status taken first.
Status check_readable(const struct stat& status, std::string_view relative) {
  if (!S_ISREG(status.st_mode)) {
    return fail(CoreError::InvalidArgument{fmt::format("{} is not a file", relative)});
  }
  const auto size = static_cast<std::uint64_t>(status.st_size);
  if (size > kSizeLimit) return fail(CoreError::TooLarge{size, kSizeLimit});
  return {};
}

Result<RawFile> read_opened(int fd, const struct stat& status) {
  Result<std::string> bytes = os::read_all(fd);
  if (!bytes) return fail(std::move(bytes.error()));
  FileVersion version = version_of(*bytes, status.st_mtim);
  return RawFile{std::move(*bytes), std::move(version)};
}

// Resolves, takes the status (links followed), checks kind and size, then reads.
Result<RawFile> read_bounded(const Workspace& workspace, std::string_view relative) {
  Result<std::filesystem::path> path = workspace.resolve(relative);
  if (!path) return fail(std::move(path.error()));
  struct stat status {};
  if (::stat(path->c_str(), &status) != 0) return fail(CoreError::from_errno(errno));
  if (Status readable = check_readable(status, relative); !readable) {
    return fail(std::move(readable.error()));
  }
  os::UniqueFd fd(::open(path->c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!fd) return fail(CoreError::from_errno(errno));
  return read_opened(fd.get(), status);
}

bool looks_binary(std::string_view bytes) {
  return bytes.substr(0, kBinaryWindow).find('\0') != std::string_view::npos;
}

// The UTF-8 text of a raw read: mark removed, then the binary and UTF-8 tests.
Result<FileContent> utf8_content(std::string_view relative, RawFile raw) {
  FileContent content;
  content.path = std::string(relative);
  std::string_view text = raw.bytes;
  if (text.starts_with(kUtf8Bom)) {
    text.remove_prefix(kUtf8Bom.size());
    content.bom = true;
  }
  if (looks_binary(text)) return fail(CoreError::Binary{});
  if (!unicode::is_valid_utf8(text)) return fail(CoreError::NotUtf8{});
  content.text = std::string(text);
  content.version = std::move(raw.version);
  return content;
}

}  // namespace

Result<FileText> Workspace::read_text(std::string_view relative,
                                      std::optional<encoding::TextEncoding> requested) const {
  using encoding::TextEncoding;
  Result<RawFile> raw = read_bounded(*this, relative);
  if (!raw) return fail(std::move(raw.error()));
  // UTF-16 text is full of zero bytes: its mark or the request exempts it.
  const std::string_view bytes = raw->bytes;
  const bool utf16 = requested == TextEncoding::Utf16Le || requested == TextEncoding::Utf16Be ||
                     bytes.starts_with(TextEncoding(TextEncoding::Utf16Le).bom()) ||
                     bytes.starts_with(TextEncoding(TextEncoding::Utf16Be).bom());
  if (!utf16 && looks_binary(bytes)) return fail(CoreError::Binary{});
  auto decoded = encoding::decode_file(bytes, requested);
  if (!decoded) {
    if (!requested) return fail(CoreError::NotUtf8{});
    return fail(CoreError::Other{fmt::format("{} is not valid {}", relative, requested->label())});
  }
  return FileText{std::move(decoded->text), decoded->encoding, decoded->bom, decoded->fallback,
                  std::move(raw->version)};
}

Result<FileContent> Workspace::read_file(std::string_view relative) const {
  Result<RawFile> raw = read_bounded(*this, relative);
  if (!raw) return fail(std::move(raw.error()));
  return utf8_content(relative, std::move(*raw));
}

Result<FileContent> Workspace::read_confined(std::string_view relative) const {
  Result<std::filesystem::path> path = resolve(relative);
  if (!path) return fail(std::move(path.error()));
  Result<os::UniqueFd> fd = open_confined(root_, *path, relative);
  if (!fd) return fail(std::move(fd.error()));
  // The status of the open file itself: no name is looked up twice.
  struct stat status {};
  if (::fstat(fd->get(), &status) != 0) return fail(CoreError::from_errno(errno));
  if (Status readable = check_readable(status, relative); !readable) {
    return fail(std::move(readable.error()));
  }
  Result<RawFile> raw = read_opened(fd->get(), status);
  if (!raw) return fail(std::move(raw.error()));
  return utf8_content(relative, std::move(*raw));
}

Result<std::optional<FileVersion>> Workspace::file_version(std::string_view relative) const {
  Result<std::filesystem::path> path = resolve(relative);
  if (!path) return fail(std::move(path.error()));
  Result<std::optional<std::string>> bytes = read_if_exists(*path);
  if (!bytes) return fail(std::move(bytes.error()));
  if (!*bytes) return std::optional<FileVersion>();
  // Taken after the read, so a change during it shows as a newer time.
  struct stat status {};
  if (::stat(path->c_str(), &status) != 0) return fail(CoreError::from_errno(errno));
  return std::optional<FileVersion>(version_of(**bytes, status.st_mtim));
}

}  // namespace vem::core::workspace
