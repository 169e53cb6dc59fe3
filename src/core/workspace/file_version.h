#pragma once

// The stamp of a file's content by which a window notices changes made on disk
// by other programs and refuses to overwrite them unseen.

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace vem::core::workspace {

struct FileVersion {
  // Milliseconds since the Unix epoch, truncated; absent before the epoch.
  std::optional<std::uint64_t> modified_ms;
  std::string hash;  // content_hash of the bytes
  std::uint64_t len = 0;

  friend bool operator==(const FileVersion&, const FileVersion&) = default;
};

// The 64-bit FNV-1a hash of the bytes as 16 lower-case hex digits, "-", and
// the byte count: "cbf29ce484222325-0" for no bytes. Equal texts count as
// equal content.
std::string content_hash(std::string_view bytes);

// The version of these bytes with this modification time (absent: none known).
FileVersion version_of(std::string_view bytes, std::optional<timespec> modified);

}  // namespace vem::core::workspace
