#pragma once

// Reading environment variables through a function, so that callers that
// must not see the process's own environment (tests) pass their own.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vem::core::os {

// Reads one environment variable; nullopt when it is not set.
using EnvLookup = std::function<std::optional<std::string>(std::string_view name)>;

// The process's own environment.
std::optional<std::string> process_environment(std::string_view name);

}  // namespace vem::core::os
