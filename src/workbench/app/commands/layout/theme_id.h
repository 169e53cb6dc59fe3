#pragma once

// The four colour themes with their keys in the "theme" setting (default
// "high-contrast-dark").

#include <cstdint>
#include <optional>
#include <string_view>

namespace vem::workbench {

enum class ThemeId : std::uint8_t { HighContrastDark = 0, Dark = 1, Light = 2, SlopIt = 3 };

std::string_view theme_key(ThemeId theme);
// The theme whose key equals the text without white space at its ends.
std::optional<ThemeId> theme_from_key(std::string_view text);

}  // namespace vem::workbench
