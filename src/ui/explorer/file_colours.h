#pragma once

// The colour of a file's icon and its optional badge, by its name, read from
// the active theme at the moment of the call so both follow a change of
// theme at once.

#include <optional>
#include <string_view>

#include <imgui.h>

namespace vem::ui::explorer {

struct FileBadge {
  std::string_view text;  // one or two characters
  ImU32 colour = 0;
};

ImU32 file_color(std::string_view name);
std::optional<FileBadge> file_badge(std::string_view name);

// Each RGBA component times `factor`, to the nearest whole number: half
// strength (0.5) for ignored and cut entries, the badge fill (0.22).
ImU32 scaled(ImU32 colour, float factor);

}  // namespace vem::ui::explorer
