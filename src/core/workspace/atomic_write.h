#pragma once

// The one way the system replaces a file: a reader always sees the complete
// old or the complete new content, never a mix.

#include <filesystem>
#include <string_view>

#include "core/error/core_error.h"

namespace vem::core::workspace {

// Writes the bytes to a new temporary sibling ".{name}.vemi-{8 hex}.tmp"
// (created exclusively, mode 0666 before the umask), flushes it to the disk,
// gives it the permission bits of the file it replaces, and renames it over
// `path`. On failure the target is untouched and the temporary file removed.
// A path without a parent (empty, or the file-system root) is
// CoreError::InvalidArgument. The containing folder is not flushed.
Status atomic_write(const std::filesystem::path& path, std::string_view bytes);

}  // namespace vem::core::workspace
