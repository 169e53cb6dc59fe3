#pragma once

// The captured result of a finished collecting tool run.

#include <optional>
#include <string>

namespace vem::core::process {

struct ToolOutput {
  std::string stdout_bytes;
  std::string stderr_bytes;
  // The exit code; absent when a signal ended the child.
  std::optional<int> code;

  bool success() const { return code == 0; }
  // Standard output as text, invalid UTF-8 replaced by U+FFFD.
  std::string stdout_lossy() const;
  // Standard error as text, invalid UTF-8 replaced by U+FFFD, trimmed of
  // white space at both ends.
  std::string stderr_lossy() const;
};

}  // namespace vem::core::process
