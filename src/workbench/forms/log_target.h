#pragma once

// The log target every file of this module writes its records under.

#include <string_view>

namespace vem::workbench::forms {

inline constexpr std::string_view kLogTarget = "vem_workbench::forms";

}  // namespace vem::workbench::forms
