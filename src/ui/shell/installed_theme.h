#pragma once

// The theme a window's ImGui context was styled with, kept by the window's
// root view. Each frame the root view makes its window's theme current (the
// windows share the UI thread, each may show another theme); only a change
// restyles the context.

#include <optional>

#include "ui/shell/theme.h"

namespace vem::ui::shell {

class InstalledTheme {
 public:
  // Makes the theme current on this thread and, when it is not the one
  // installed in the current ImGui context, installs it there. True when it
  // was installed: the frame being built still has the old style, so the
  // caller hands the terminals the new palette, drops the frame ("the theme
  // changed") and asks for a repaint.
  bool make_current(ThemeId id);
  std::optional<ThemeId> installed() const { return installed_; }

 private:
  std::optional<ThemeId> installed_;
};

}  // namespace vem::ui::shell
