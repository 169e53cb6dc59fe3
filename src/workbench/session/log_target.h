#pragma once

// The log target every file of this module writes its records under.

#include <string_view>

namespace vem::workbench::session {

inline constexpr std::string_view kLogTarget = "vem_workbench::session";

}  // namespace vem::workbench::session
