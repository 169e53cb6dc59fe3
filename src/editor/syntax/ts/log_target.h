#pragma once

// The log target every file of this module writes its records under.

#include <string_view>

namespace vem::editor::syntax::ts {

inline constexpr std::string_view kLogTarget = "vem_editor::syntax";

}  // namespace vem::editor::syntax::ts
