#pragma once

// What a file looked like when its line index was built: a later size or
// modification time that differs means the index's offsets no longer fit.

#include <cstdint>
#include <filesystem>
#include <optional>

namespace vem::workbench::large {

struct FileStamp {
  std::uint64_t size = 0;
  std::int64_t modified_ns = 0;  // modification time, nanoseconds since the epoch

  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The file's stamp now, links followed; none when it cannot be read.
std::optional<FileStamp> stamp_of(const std::filesystem::path& path);

}  // namespace vem::workbench::large
