#pragma once

// The log target every file of this module writes its records under.

#include <string_view>

namespace vem::core::config {

inline constexpr std::string_view kLogTarget = "vem_core::config";

}  // namespace vem::core::config
