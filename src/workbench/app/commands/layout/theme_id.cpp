#include "workbench/app/commands/layout/theme_id.h"

#include <array>

#include "core/unicode/trim.h"

namespace vem::workbench {
namespace {

constexpr std::array<std::string_view, 4> kThemeKeys = {"high-contrast-dark", "dark", "light",
                                                        "slop-it"};

}  // namespace

std::string_view theme_key(ThemeId theme) {
  return kThemeKeys[static_cast<std::size_t>(theme)];
}

std::optional<ThemeId> theme_from_key(std::string_view text) {
  const std::string_view key = core::unicode::trim_white_space(text);
  for (std::size_t i = 0; i < kThemeKeys.size(); ++i) {
    if (kThemeKeys[i] == key) {
      return static_cast<ThemeId>(i);
    }
  }
  return std::nullopt;
}

}  // namespace vem::workbench
