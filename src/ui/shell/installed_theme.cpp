#include "ui/shell/installed_theme.h"

namespace vem::ui::shell {

bool InstalledTheme::make_current(ThemeId id) {
  const Theme& theme = theme_of(id);
  set_current(theme);
  if (installed_ == id) return false;
  installed_ = id;
  install(theme);
  return true;
}

}  // namespace vem::ui::shell
