#include "core/workspace/file_version.h"

#include <fmt/format.h>

namespace vem::core::workspace {

std::string content_hash(std::string_view bytes) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (const char byte : bytes) {
    hash ^= static_cast<unsigned char>(byte);
    hash *= 0x100000001b3ULL;
  }
  return fmt::format("{:016x}-{}", hash, bytes.size());
}

FileVersion version_of(std::string_view bytes, std::optional<timespec> modified) {
  FileVersion version;
  if (modified && modified->tv_sec >= 0) {
    version.modified_ms = static_cast<std::uint64_t>(modified->tv_sec) * 1000 +
                          static_cast<std::uint64_t>(modified->tv_nsec) / 1'000'000;
  }
  version.hash = content_hash(bytes);
  version.len = bytes.size();
  return version;
}

}  // namespace vem::core::workspace
