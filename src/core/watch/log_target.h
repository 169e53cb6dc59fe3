#pragma once

// The log target every file of this module writes its records under.

#include <string_view>

namespace vem::core::watch {

inline constexpr std::string_view kLogTarget = "vem_core::watch";

}  // namespace vem::core::watch
