#include "workbench/app/commands/command_title.h"

namespace vem::workbench {

std::string_view without_trailing_ellipsis(std::string_view title) {
  constexpr std::string_view kEllipsis = "\u2026";
  while (title.ends_with(kEllipsis)) {
    title.remove_suffix(kEllipsis.size());
  }
  return title;
}

}  // namespace vem::workbench
