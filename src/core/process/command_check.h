#pragma once

// Checks of what goes into a child's argument vector and environment. The
// system takes these as C strings, so a NUL byte would silently cut a value,
// and a name with "=" would set a different variable: both are refused.

#include <span>
#include <string>
#include <string_view>

#include "core/error/core_error.h"

namespace vem::core::process {

Status check_arguments(std::string_view tool, std::span<const std::string> args);
Status check_variable_name(std::string_view name);
// The error names the variable, never its value (which may be a secret).
Status check_variable(std::string_view name, std::string_view value);

}  // namespace vem::core::process
