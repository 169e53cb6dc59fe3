#include "ui/explorer/file_colours.h"

#include <algorithm>

#include "ui/widgets/widgets.h"
#include "workbench/explorer/file_badges.h"

namespace vem::ui::explorer {

ImU32 file_color(std::string_view name) {
  return widgets::colour(workbench::explorer::file_color(name));
}

std::optional<FileBadge> file_badge(std::string_view name) {
  const auto badge = workbench::explorer::file_badge(name);
  if (!badge) return std::nullopt;
  return FileBadge{badge->text, widgets::colour(badge->color)};
}

ImU32 scaled(ImU32 colour, float factor) {
  ImU32 out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const float component = static_cast<float>((colour >> shift) & 0xffu);
    const auto value = static_cast<ImU32>(std::clamp(component * factor + 0.5f, 0.0f, 255.0f));
    out |= value << shift;
  }
  return out;
}

}  // namespace vem::ui::explorer
