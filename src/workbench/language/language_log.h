#pragma once

// The log targets of the language session: its own records and those of the
// requests beside it (registrations among them).

#include <string_view>

namespace vem::workbench::language {

inline constexpr std::string_view kLanguageLog = "vem_workbench::session::language";
inline constexpr std::string_view kLanguageExtrasLog = "vem_workbench::session::lang_extras";
inline constexpr std::string_view kLanguageTokensLog = "vem_workbench::session::lang_tokens";

}  // namespace vem::workbench::language
