#pragma once

// Whole-file reads and writes on the system's own calls, so that every failure
// keeps its error number. The per-user file rules are built on these.

#include <filesystem>
#include <string>
#include <string_view>

#include "core/error/core_error.h"

namespace vem::core::config {

// The whole content of a regular file; CoreError::Io with the system's error
// number on failure. Anything else in the file's place (a FIFO, a device, a
// directory) fails with "not a regular file" at once and is never waited on.
Result<std::string> read_whole_file(const std::filesystem::path& path);

// Fails with "not a regular file" unless the open descriptor is one.
Status require_regular_file(int fd);

// True for the failure of a read whose file does not exist.
bool is_missing_file(const CoreError& error);

enum class CreateMode : unsigned char {
  // Created or truncated, with ordinary permissions (0666 less the umask);
  // a symbolic link in the file's place is not followed and fails.
  Ordinary,
  // Created new with owner-only permissions; fails when the name exists.
  PrivateNew,
};

// Writes all of `bytes` to the file, flushes it to the storage device and closes
// it. Interrupted and partial writes are continued; a write that makes no progress
// fails with "failed to write whole buffer". A file that fails is left as it is.
Status write_flushed(const std::filesystem::path& path, std::string_view bytes, CreateMode mode);

}  // namespace vem::core::config
