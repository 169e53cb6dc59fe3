#pragma once

// Whole-file reads with the error type of the services library.

#include <filesystem>
#include <optional>
#include <string>

#include "core/error/core_error.h"

namespace vem::core::workspace {

// The whole content of the file at `path`, symbolic links followed; nothing
// when no file is there. Any other failure is CoreError::Io.
Result<std::optional<std::string>> read_if_exists(const std::filesystem::path& path);

}  // namespace vem::core::workspace
