#pragma once

// The colour and the optional badge of a file, by its name alone. Both give
// the number of an entry of the theme table (its file-type colours 161 to 180,
// and a few of its hues for badges no file type covers), not a colour value:
// the painter looks the number up in the active theme when it draws, so
// badges and icons follow a change of theme at once.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vem::workbench::explorer {

using ThemeColor = std::uint16_t;

// The colour of any file the tables below do not name.
inline constexpr ThemeColor kPlainFileColor = 161;

struct Badge {
  std::string_view text;  // one or two characters
  ThemeColor color = kPlainFileColor;

  friend bool operator==(const Badge&, const Badge&) = default;
};

// The text after the last ".", ASCII letters lower-cased; nothing when the
// name has no dot, or its only dot is its first or its last character.
std::optional<std::string> file_extension(std::string_view name);

// The colour a plain file icon is tinted with.
ThemeColor file_color(std::string_view name);

// The badge drawn in place of the icon, if the name has one.
std::optional<Badge> file_badge(std::string_view name);

}  // namespace vem::workbench::explorer
